// The run driver: the console dialogue and the order of the phases.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/contrast.h"
#include "analysis/distance_suggestion.h"
#include "analysis/findings.h"
#include "analysis/guide_theory.h"
#include "analysis/load_impedance.h"
#include "analysis/run_result.h"
#include "common/fault.h"
#include "common/file_system.h"
#include "common/real.h"
#include "common/sites.h"
#include "control/command_line.h"
#include "control/fault_explanation.h"
#include "control/name_field.h"
#include "input/measurement_reader.h"
#include "input/text_source.h"
#include "output/csv_dialect.h"
#include "output/text_sink.h"
#include "platform/file_interface.h"

namespace standwave {

struct Console {
  TextSource input;
  TextSink output;
};

// Everything a run produces, filled phase by phase and never cleared: the
// analysis's result and what the dialogue learned on the way.
struct RunState {
  RunResult result;       // the answers, the measurement and what the analysis made of them
  std::string nameField;  // the name typed at the last file-name prompt
  // The run's own files, which no output may replace.
  FileIdentity measurementFile;
  FileIdentity reportFile;
  FileIdentity plotFile;
  // What standard output and standard error lead to (set before the run;
  // empty for a console that is no file: memory, a terminal, a pipe).
  FileIdentity standardOutputFile;
  FileIdentity standardErrorFile;
  // For the line that repeats the answers after a fault, by Answer: which
  // were taken (not at the end of input; their values are above) and which of
  // those were typed at their prompt rather than given as options.
  std::array<bool, kAnswerCount> taken{};
  std::array<bool, kAnswerCount> typed{};
  int inputEndedAt = -1;  // the first Answer at which standard input ended; -1 for none
};

// How the run reaches its files: the file system in the program, memory in
// tests and fuzzing, each behind a FileInterface. Each operation raises a
// Fault when it fails.
struct RunFiles {
  // Opens, reads and closes the measurement file; returns which file it was.
  std::function<FileIdentity(const std::string& name, Measurement& measurement)> loadMeasurement;
  // Creates an output file empty, emptying one that exists, and tells which
  // file it created; a name that leads to one of `guarded` raises 5 at the
  // create site and leaves that file as it was.
  std::function<std::unique_ptr<WritableFile>(const std::string& name, const site::OutputSites& sites,
                                              std::span<const GuardedFile> guarded, FileIdentity& created)>
      createOutput;
  // Puts a file written whole in place: syncs it to its device and closes it
  // (a batch closes it and syncs its files at the end).
  std::function<void(WritableFile& file, const site::OutputSites& sites)> closeOutput;
  // Which file `name` leads to now (an editor may have saved a new one under
  // the measurement file's name); empty when none.
  std::function<FileIdentity(const std::string& name)> identify;
};

// The run's files through `files`: the measurement file read from there, each
// output created in its place, then synced and closed.
RunFiles filesOver(FileInterface& files);

// The files of the file system, by name.
RunFiles fileSystemFiles();

// What the command line adds to the dialogue.
struct RunOptions {
  // The name of each output named by an option (control/outputs.h): when
  // not empty, it is written there after the plot file, in the table's order.
  OutputNames outputNames{};
  // Answers given beforehand, by Answer: each is read by the rules of a typed
  // one from its own bytes and a line end, and its prompt is not written.
  std::array<std::optional<std::string>, kAnswerCount> answers;
  Real stepMm = 0.0;               // mm between readings, for the chart; 0 when not known
  ContrastRule rule{};             // the detector's law and the load's reflection (--detector, --load-reflection)
  Real lengthUncertaintyCm = 0.0;  // the guide length's standard uncertainty, cm
  Real loadUncertainty = 0.0;      // the load reflection's standard uncertainty
  int smoothWindow = 0;            // --smooth N (odd): the walk goes over the readings smoothed; 0 when not given
  GuideSettings guide{};           // --guide and the rest: with a guide, the run is set against its theory
  // --distance auto: the distance, and the window unless --smooth gives one,
  // are those the readings suggest; the distance is then not asked.
  bool distanceAuto = false;
  CsvDialect csvDialect{};        // --csv-dialect: how the CSV file separates cells and writes decimals
  std::string unit{};             // --unit: the readings' unit, on the chart's axis and in the JSON file
  bool impedanceAsked = false;    // --short-minimum: the load's impedance from the short's minimum
  ImpedanceSettings impedance{};  // its position, the axis and the reference impedance (0: none given)
  bool fitAtEnd = false;          // the front end shows the fit: it is computed once the files are written
};

// The options that shape the analysis, as the result keeps them.
AnalysisSettings analysisSettings(const RunOptions& options);

// The options of `line` that shape every run's analysis: the law, the load and their uncertainties,
// the smoothing window, the guide and the impedance's; and the readings' unit.
void takeModelOptions(const CommandLine& line, RunOptions& options);

// The one run every front end makes (the console, the batch, the page): the
// whole dialogue, from the first prompt to the last file closed, and the fit
// after it with fitAtEnd. Every fault leaves the files as the phase it struck
// allows; the chart, the JSON and the CSV file and the Smith chart, when asked
// for, are written in that order, each only once the files before it are
// complete. Returns nothing when the run
// completed, else the fault that ended it (running out of memory as 203,
// at the memory site); the state holds what the run had learned either way.
// Only what a front end does with the two differs.
std::optional<Fault> runToEnd(Console& console, const RunFiles& files, RunState& state, const RunOptions& options);

// What the run had learned when a fault ended it, for the explanation.
FaultCircumstances circumstancesOf(const RunState& state);

// After a complete run, the line a person at a terminal is shown: "standwave: "
// the period count, the mean attenuation with its 95 % interval and the files
// written, then LF.
std::string completionLine(const RunState& state, const RunOptions& options);

// The finding's sentence in the user's language.
std::string findingText(const Finding& finding);

// One "standwave: warning: TEXT" line (LF) per finding, or with a file
// named (as a batch names each) "standwave: NAME: warning: TEXT" with the
// name shown escaped, in the user's language; empty for none.
std::string warningLines(const std::vector<Finding>& findings, std::string_view fileName = {});

// The one line --suggest prints: the distance, the dominant period in samples
// (one decimal), the smoothing window (1 for none) and what they are; or that
// the readings show no period, or that their noise drowns it.
std::string suggestionLine(const DistanceSuggestion& suggestion);

}  // namespace standwave
