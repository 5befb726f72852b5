// The JSON document of a run: the answers, the readings, the periods and the
// summaries, for programs that read the results instead of a person.
#pragma once

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/period_table.h"
#include "common/measurement.h"
#include "output/text_sink.h"

namespace standwave {

// One finding about the run: a stable kebab-case code and its English text.
struct ExportWarning {
  std::string code;
  std::string text;
};

// How far the mean attenuation of one series can be trusted.
struct SeriesUncertainty {
  Real standardDeviation = 0.0;  // sample standard deviation of a, dB/cm
  Real standardError = 0.0;      // dB/cm
  Real halfWidth95 = 0.0;        // half-width of the 95 % interval (Student's t), dB/cm
  int n = 0;
};

struct DistanceAdvice {
  int distance = 1;
  Real dominantPeriod = 0.0;  // in samples
};

// A guide wavelength: twice the mean spacing of successive extrema of one kind.
struct Wavelength {
  Real mm = 0.0;
  Real standardDeviationMm = 0.0;
};

// Where a period's maximum and minimum lie along the guide.
struct PeriodPosition {
  Real maxMm = 0.0;
  Real minMm = 0.0;
};

// What a step between readings adds: positions in mm and the guide wavelength.
struct StepResults {
  Real stepMm = 0.0;
  std::optional<Wavelength> fromMinima{};  // nothing with fewer than two minima
  std::optional<Wavelength> fromMaxima{};
  std::vector<PeriodPosition> positions{};  // one per period, in order
};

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
  std::optional<std::vector<ExportWarning>> warnings{};
  std::optional<SeriesUncertainty> uncertainty{};     // of the series of a
  std::optional<SeriesUncertainty> uncertaintyAlt{};  // of the series of aAlt
  std::optional<DistanceAdvice> suggestion{};
  std::optional<StepResults> step{};
};

// The members of each period, in order: the number, the sample numbers of its
// maximum and minimum, imax, imin, k, a, kAlt, aAlt, and with a step the
// positions in mm. The CSV file's columns are the same.
std::vector<std::string_view> periodColumns(const ExportInput& input);

// The periods as the JSON holds them, one object per period.
nlohmann::ordered_json periodsJson(const ExportInput& input);

// The whole document.
nlohmann::ordered_json exportJson(const ExportInput& input);

// The shortest text that reads back to the same double, with ".0" after an
// integral value so that it still reads as a real. The value is finite.
std::string realText(Real value);

// realText's text made with printf alone, for a C++ library without the
// floating-point to_chars (the web build's): the same fixed or exponent form,
// whichever is shorter (fixed on a tie), of the fewest digits that read back.
std::string printfRealText(Real value);

// A value as JSON text: reals by realText, text that is not valid UTF-8 with
// each invalid byte replaced by U+FFFD, objects and arrays indented by two
// blanks per level.
std::string jsonText(const nlohmann::ordered_json& value);

// Writes the document and a final LF. A failed write raises its error number.
void writeJson(TextSink& sink, const ExportInput& input);

}  // namespace standwave
