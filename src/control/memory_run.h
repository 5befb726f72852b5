// A whole run in memory, as the web page drives it: the answers and the
// measurement file in, the console's bytes, the explanation and the files
// written out, exactly as the console program would give them.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "analysis/contrast.h"
#include "analysis/distance_suggestion.h"
#include "analysis/findings.h"
#include "analysis/guide_theory.h"
#include "analysis/load_impedance.h"
#include "analysis/pattern_fit.h"
#include "analysis/uncertainty.h"
#include "control/command_line.h"

namespace standwave {

struct MemoryRequest {
  std::string answers;          // the bytes typed at the five prompts, line ends included
  std::string measurementName;  // the one file there is; any other name is not found
  std::string measurement;      // its bytes
  double stepMm = 0.0;          // mm between readings (as with --step); 0 for none
  int smoothWindow = 0;         // the walk's window (as with --smooth); 0 for none
  GuideSettings guide{};        // as with --guide, --frequency, --wall, --wall-conductivity
  std::string unit{};           // the readings' unit (as with --unit); empty for none
  // As with --detector, --load-reflection, --length-uncertainty and --load-uncertainty.
  ContrastRule rule{};
  double lengthUncertaintyCm = 0.0;
  double loadUncertainty = 0.0;
  bool impedanceAsked = false;  // as with --short-minimum (with --axis-toward, --impedance)
  ImpedanceSettings impedance{};
  // As with --distance auto: the suggested distance (and window, unless
  // smoothWindow is given); the answers then start with the guide length.
  bool distanceAuto = false;
  // Where each output named by an option goes (as with --chart, --json,
  // --csv, --smith); empty for none.
  OutputNames outputNames{};
};

struct WrittenFile {
  std::string name;
  std::string bytes;
};

struct MemoryResult {
  int exitCode = 0;
  std::string console;        // standard output: the prompts, then any termination message
  std::string explanation;    // the line standard error gets at a fault, else empty
  std::string standardError;  // all that standard error gets: the warning lines of a complete run, or the explanation
  std::vector<WrittenFile> files;  // the output files created, in the order written: report, plot, chart, JSON, CSV,
                                   // Smith chart
  // After a fault with a chart asked for and readings read: the chart of the
  // readings alone, the reading where the fault was found marked; no file of
  // the run (the program writes no chart then). Empty otherwise.
  std::string faultChart;
  int periodCount = 0;
  // After a complete run, what standard error gets as "standwave: warning:"
  // lines, each with its code; empty after a fault.
  std::vector<Finding> warnings;
  AttenuationUncertainty uncertainty;  // of the mean a and aAlt, after a complete run
  // The suggested distance and window where the run computed them: after a
  // complete run that wrote an output beyond the report and plot file or took
  // --distance auto, and after a run that found no period (its explanation
  // names the distance); not found otherwise.
  DistanceSuggestion suggestion;
  // The fit of the whole pattern, computed where an output shows it (the
  // chart, the JSON or the CSV file); empty otherwise and after a fault.
  std::optional<PatternFit> fit;
};

// Runs the dialogue on the request; never throws (a failed allocation gives 203).
MemoryResult runInMemory(const MemoryRequest& request);

}  // namespace standwave
