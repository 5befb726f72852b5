// The JSON document of a run: the answers, the readings, the periods and the
// summaries, for programs that read the results instead of a person.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/findings.h"
#include "analysis/guide_wavelength.h"
#include "analysis/load_impedance.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_table.h"
#include "analysis/theory_comparison.h"
#include "analysis/uncertainty.h"
#include "common/measurement.h"
#include "output/number_format.h"
#include "output/text_sink.h"

namespace standwave {

// Everything the JSON and CSV files are written from. The optional parts are
// written whenever they hold a value.
struct ExportInput {
  const Measurement& measurement;
  const PeriodTable& table;
  const SeriesSummary& summary;
  int extremumDistance = 0;  // as answered; the extraction uses at least 1
  Real guideLengthCm = 0.0;
  std::string measurementName{};
  std::string reportName{};
  std::string plotName{};
  std::optional<std::vector<Finding>> warnings{};
  AttenuationUncertainty uncertainty{};  // of each series, written where it has an interval
  DistanceSuggestion suggestion{};       // written when one was found
  // The step between readings in mm; 0 for none. With a step each period
  // also gets its positions (sample 1 at 0 mm) and the guide wavelength its
  // estimates that have a spacing.
  Real stepMm = 0.0;
  GuideWavelength wavelength{};
  ContrastRule rule{};             // the detector's law and the load the contrasts were formed by
  Real lengthUncertaintyCm = 0.0;  // the guide length's standard uncertainty, as given
  Real loadUncertainty = 0.0;      // the load reflection's standard uncertainty, as given
  // The readings as the walk took them when they were smoothed; null when
  // they were not. A window asked gives the document its "smoothing" member.
  const SampleSeries* smoothed = nullptr;
  int smoothWindow = 0;      // as asked (--smooth, or suggested); 0 when not asked
  int smoothWindowUsed = 1;  // as the filter used it
  // With --distance auto: the distance was the suggestion's, and the window
  // too unless --smooth gave one.
  bool suggested = false;
  const TheoryComparison* theory = nullptr;  // with a guide given: the member "theory"
  bool windowSuggested = false;
  std::optional<PatternFit> fit{};  // the fit of the whole pattern, written as "fit" when there is one
  std::string unit{};               // --unit: the readings' unit, the member "unit"; empty for none
  // With --short-minimum and a pattern read: the load's impedance in "fit".
  const PatternMinimum* pattern = nullptr;
  const LoadImpedance* impedance = nullptr;
  ImpedanceSettings impedanceSettings{};
};

// The members of each period, in order: the number, the sample numbers of its
// maximum and minimum, imax, imin, k, a, kAlt, aAlt, and with a step the
// positions in mm. The CSV file's columns are the same.
std::vector<std::string_view> periodColumns(const ExportInput& input);

// The periods as the JSON holds them, one object per period.
nlohmann::ordered_json periodsJson(const ExportInput& input);

// The whole document.
nlohmann::ordered_json exportJson(const ExportInput& input);

// A value as JSON text: reals by realText, text by toValidUtf8, objects and
// arrays indented by two blanks per level.
std::string jsonText(const nlohmann::ordered_json& value);

// Writes the document and a final LF. A failed write raises its error number.
void writeJson(TextSink& sink, const ExportInput& input);

}  // namespace standwave
