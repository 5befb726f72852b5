// A run's result as one value: what the analysis made of one measurement,
// which every output reads and none recomputes.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "analysis/contrast.h"
#include "analysis/distance_suggestion.h"
#include "analysis/findings.h"
#include "analysis/guide_theory.h"
#include "analysis/guide_wavelength.h"
#include "analysis/load_impedance.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_extraction.h"
#include "analysis/period_table.h"
#include "analysis/theory_comparison.h"
#include "analysis/uncertainty.h"
#include "common/measurement.h"
#include "common/real.h"

namespace standwave {

// What shapes the analysis besides the two answers: the options a run is given.
struct AnalysisSettings {
  ContrastRule rule{};             // the detector's law and the load's reflection
  Real lengthUncertaintyCm = 0.0;  // the guide length's standard uncertainty, cm
  Real loadUncertainty = 0.0;      // the load reflection's standard uncertainty
  Real stepMm = 0.0;               // mm between readings; 0 when not known
  int smoothWindow = 0;            // the walk's window (odd); 0 when none was asked
  bool distanceAuto = false;       // the distance, and the window unless one is asked, are the suggestion's
  GuideSettings guide{};           // with a guide: the run is set against its TE10 theory
  bool impedanceAsked = false;     // the load's impedance from the short's minimum
  ImpedanceSettings impedance{};   // its position, the axis and the reference impedance (0: none given)
  std::string unit{};              // the readings' unit; empty for none
};

// What a run that found no period, or more than 30, learns from its readings
// for its explanation: what they offer instead. Each is empty or 0 where it
// does not apply.
struct ReadingsDiagnosis {
  int readingsLoaded = -1;         // -1 where it does not apply
  int extremumDistance = 0;        // the distance answered
  int rejectedCandidates = 0;      // candidates dropped for their contrast
  int suggestedDistance = 0;       // the distance the readings suggest; 0 for none
  int suggestedWindow = 1;         // and the smoothing window it is for; 1 for none
  bool noiseDrowns = false;        // the readings' noise drowns their ripple: no distance cuts them
  bool readingsLevel = false;      // no two successive readings differ: nothing rises or falls
  bool readingsMonotonic = false;  // the readings only rise or only fall: no distance finds a period
  int secondNumberLines = 0;       // reading lines that hold a second number after the first
  // For more than 30 periods: the cycles of the pattern the readings hold and
  // how many readings hold 30 of them (0 where the readings show no period).
  int cyclesInReadings = 0;
  int readingsPerPart = 0;
};

// Everything the analysis of one run gives, filled phase by phase. The
// parts an output alone needs are computed only when one asks for them:
// the suggestion (suggestionOf) and the fit (ensureFit).
struct RunResult {
  // The readings the walk went over, when smoothWindowUsed > 1; held only
  // then. First, so that a run that does not smooth never touches its 6 KB:
  // the flag that says it is empty comes after it, beside what every run
  // writes, and the pages a run touches lie together.
  std::optional<SampleSeries> smoothed;
  AnalysisSettings settings;
  std::int16_t extremumDistance = 0;  // as answered, or the suggestion's
  int distanceUsed = 1;               // the distance the walk went by (walkDistance)
  Real guideLengthCm = 0.0;
  std::string measurementName;  // the measurement file as named at its prompt
  std::string reportName;       // the report as named at its prompt; empty before
  std::string plotName;         // the plot file as named at its prompt; empty before
  Measurement measurement;
  int smoothWindow = 0;          // the window asked (--smooth, or suggested); 0 when none was
  int smoothWindowUsed = 1;      // the window the filter used; 1 when the readings were not smoothed
  bool suggested = false;        // the distance was the suggestion's (--distance auto)
  bool windowSuggested = false;  // and so was the window (no --smooth given)
  WalkStart walk;                // where the walk started on the readings it went over
  PeriodTable table;
  SeriesSummary summary;
  AttenuationUncertainty uncertainty;            // of the mean a and aAlt
  GuideWavelength wavelength;                    // from the periods' extremes, with a step; empty without
  std::vector<Finding> findings;                 // what the complete analysis calls for checking, in order
  std::optional<DistanceSuggestion> suggestion;  // once asked (suggestionOf)
  std::optional<TheoryComparison> theory;        // with a guide given: the measurement against its TE10 theory
  std::optional<PatternFit> fit;                 // once asked (ensureFit)
  // With the impedance asked: what it was read from, and the impedance (none
  // when the readings gave no pattern to read it from).
  PatternMinimum pattern;
  std::optional<LoadImpedance> impedance;
  ReadingsDiagnosis diagnosis;  // filled when the run found no period, or more than 30
};

// The readings the walk went over: the smoothed ones when they were smoothed.
inline const SampleSeries& walkedSeries(const RunResult& result) {
  return result.smoothWindowUsed > 1 ? *result.smoothed : result.measurement.series;
}

// The suggested distance and window for the readings, computed the first
// time it is asked for and kept.
const DistanceSuggestion& suggestionOf(RunResult& result);

// Analyses the measurement with the two answers and the settings set in
// `result`: the suggestion taken with distanceAuto, the readings smoothed
// when a window is asked or suggested, the periods, their summary and
// uncertainty, the guide wavelength, the findings, and with a guide or the
// impedance asked their results. A fault is raised as it is found; one of no
// period or of more than 30 first fills the diagnosis from the readings.
void analyseRun(RunResult& result);

// Fits the whole pattern once, for the outputs that show the fit, from the
// suggestion's period, and adds its findings to the run's.
void ensureFit(RunResult& result);

}  // namespace standwave
