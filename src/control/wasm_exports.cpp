// The WebAssembly module's interface for the page's script: one in-memory run
// per call, its result kept in a record the script reads and then frees.
#include <array>
#include <cmath>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "control/command_line.h"
#include "control/memory_run.h"

namespace {

std::string bytesOf(const char* data, int size) {
  return size > 0 ? std::string(data, static_cast<std::size_t>(size)) : std::string();
}

const standwave::WrittenFile* fileAt(const standwave::MemoryResult* result, int index) {
  if (result == nullptr || index < 0 || static_cast<std::size_t>(index) >= result->files.size()) return nullptr;
  return &result->files[static_cast<std::size_t>(index)];
}

// What the console program does with `--step TEXT` and `--smooth TEXT` (each
// left out when empty) and the guide's arguments and --unit (joined by NUL bytes) before
// its first prompt: takes them, or refuses the
// command line with exit status 64 and its message on standard error. Returns
// false when refused.
bool takeOptions(const std::string& step, const std::string& smooth, const std::string& guide,
                 standwave::MemoryRequest& request, standwave::MemoryResult& refused) {
  std::vector<const char*> arguments;
  if (!step.empty()) arguments.insert(arguments.end(), {"--step", step.c_str()});
  if (!smooth.empty()) arguments.insert(arguments.end(), {"--smooth", smooth.c_str()});
  for (std::size_t start = 0; start < guide.size();) {
    arguments.push_back(guide.c_str() + start);
    start = guide.find('\0', start);
    start = start == std::string::npos ? guide.size() : start + 1;
  }
  if (arguments.empty()) return true;
  const standwave::CommandLine line = standwave::parseCommandLine(arguments);
  if (line.action != standwave::Action::kRefuse) {
    request.stepMm = line.stepMm;
    request.smoothWindow = line.smoothWindow;
    request.guide = line.guide;
    request.unit = line.unit;
    request.rule = standwave::ContrastRule{line.detectorLaw, line.loadReflection};
    request.lengthUncertaintyCm = line.lengthUncertaintyCm;
    request.loadUncertainty = line.loadUncertainty;
    request.impedanceAsked = line.shortGiven;
    request.impedance = standwave::ImpedanceSettings{
        .shortMinimumMm = line.shortMinimumMm,
        .axis = line.axisTowardLoad ? standwave::AxisToward::kLoad : standwave::AxisToward::kGenerator,
        .referenceOhm = line.impedanceOhm};
    for (std::size_t kind = 0; kind < line.outputNames.size(); ++kind)
      if (!line.outputNames[kind].empty()) request.outputNames[kind] = line.outputNames[kind];
    request.distanceAuto = line.distanceAuto;
    return true;
  }
  refused.exitCode = standwave::kUsageExitCode;
  refused.explanation = "standwave: " + line.refusal + "\n";
  refused.standardError = refused.explanation;
  return false;
}

}  // namespace

extern "C" {

// The run of `answers` on the measurement file `name` with its bytes; the chart,
// the JSON and the CSV file are written under `chart`, `json` and `csv` (each
// empty for none), with `step` and `smooth` as the texts of --step and
// --smooth (each empty for none) and `guide` further options and their
// values joined by NUL bytes (empty for none): those of --guide, --frequency,
// --wall, --wall-conductivity, --detector, --load-reflection,
// --length-uncertainty and --load-uncertainty, and --distance auto (the
// answers then hold no distance).
// Returns the result, or null when even that record could not be allocated.
standwave::MemoryResult* sw_run(const char* answers, int answersSize, const char* name, int nameSize, const char* data,
                                int dataSize, const char* chart, int chartSize, const char* step, int stepSize,
                                const char* json, int jsonSize, const char* csv, int csvSize, const char* smooth,
                                int smoothSize, const char* guide, int guideSize) {
  try {
    standwave::MemoryRequest request{bytesOf(answers, answersSize), bytesOf(name, nameSize), bytesOf(data, dataSize)};
    // The page's own fields; any other output is named in `guide` by its option.
    nameOf(request.outputNames, standwave::FileKind::kChart) = bytesOf(chart, chartSize);
    nameOf(request.outputNames, standwave::FileKind::kJson) = bytesOf(json, jsonSize);
    nameOf(request.outputNames, standwave::FileKind::kCsv) = bytesOf(csv, csvSize);
    standwave::MemoryResult refused;
    if (!takeOptions(bytesOf(step, stepSize), bytesOf(smooth, smoothSize), bytesOf(guide, guideSize), request, refused))
      return new standwave::MemoryResult(std::move(refused));
    return new standwave::MemoryResult(standwave::runInMemory(request));
  } catch (...) {
    return nullptr;
  }
}

void sw_free(standwave::MemoryResult* result) { delete result; }
int sw_exit_code(const standwave::MemoryResult* result) { return result->exitCode; }
int sw_period_count(const standwave::MemoryResult* result) { return result->periodCount; }
const char* sw_console(const standwave::MemoryResult* result) { return result->console.data(); }
int sw_console_size(const standwave::MemoryResult* result) { return static_cast<int>(result->console.size()); }
const char* sw_explanation(const standwave::MemoryResult* result) { return result->explanation.data(); }
int sw_explanation_size(const standwave::MemoryResult* result) { return static_cast<int>(result->explanation.size()); }
const char* sw_standard_error(const standwave::MemoryResult* result) { return result->standardError.data(); }
int sw_standard_error_size(const standwave::MemoryResult* result) {
  return static_cast<int>(result->standardError.size());
}
int sw_file_count(const standwave::MemoryResult* result) { return static_cast<int>(result->files.size()); }
const char* sw_file_name(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? file->name.data() : nullptr;
}
int sw_file_name_size(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? static_cast<int>(file->name.size()) : 0;
}
const char* sw_file_data(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? file->bytes.data() : nullptr;
}
int sw_file_size(const standwave::MemoryResult* result, int index) {
  const standwave::WrittenFile* file = fileAt(result, index);
  return file != nullptr ? static_cast<int>(file->bytes.size()) : 0;
}

// The run's numbers by index, so that one call reads each: 0 to 5 the
// uncertainty of the mean a (the count of periods, the mean, the standard
// deviation, the standard error, the 95 % half-width, 1 when there is an
// interval), 6 to 11 the same of the mean aAlt, 12 1 when a distance is
// suggested, 13 that distance, 14 the dominant period in samples, 15 the
// smoothing window that distance is for (1: none); NaN beyond.
double sw_figure(const standwave::MemoryResult* result, int index) {
  const auto series = [](const standwave::MeanUncertainty& u) {
    return std::array<double, 6>{
        static_cast<double>(u.count), u.mean, u.standardDeviation, u.standardError, u.halfWidth,
        u.hasInterval ? 1.0 : 0.0};
  };
  if (result == nullptr || index < 0) return std::nan("");
  const standwave::DistanceSuggestion& suggestion = result->suggestion;
  if (index < 6) return series(result->uncertainty.a)[static_cast<std::size_t>(index)];
  if (index < 12) return series(result->uncertainty.aAlt)[static_cast<std::size_t>(index - 6)];
  if (index == 12) return suggestion.found ? 1.0 : 0.0;
  if (index == 13) return suggestion.distance;
  if (index == 14) return suggestion.dominantPeriod;
  if (index == 15) return suggestion.window;
  // The fit: 16 whether it was computed and converged (NaN, 0 or 1), then its
  // attenuation, combined standard uncertainty, expanded interval, |G|, VSWR,
  // guide wavelength in samples and in mm.
  if (index >= 16 && index <= 24) {
    if (!result->fit) return std::nan("");
    const standwave::PatternFit& fit = *result->fit;
    if (index == 16) return fit.converged ? 1.0 : 0.0;
    if (!fit.converged) return std::nan("");
    const std::array<double, 8> figures{fit.attenuation.value,
                                        fit.attenuation.standardUncertainty,
                                        fit.attenuation.low,
                                        fit.attenuation.high,
                                        fit.reflection.value,
                                        fit.vswr.value,
                                        fit.guideWavelengthSamples.value,
                                        fit.guideWavelengthMm.value};
    return figures[static_cast<std::size_t>(index - 17)];
  }
  return std::nan("");
}

// The chart of the readings alone after a fault (see MemoryResult); empty for none.
const char* sw_fault_chart(const standwave::MemoryResult* result) { return result->faultChart.data(); }
int sw_fault_chart_size(const standwave::MemoryResult* result) { return static_cast<int>(result->faultChart.size()); }

// The code (part 0) or the text (part 1) of the run's warning `index`, ended by
// a NUL; null beyond the last.
const char* sw_warning(const standwave::MemoryResult* result, int index, int part) {
  if (result == nullptr || index < 0 || static_cast<std::size_t>(index) >= result->warnings.size()) return nullptr;
  const standwave::Finding& warning = result->warnings[static_cast<std::size_t>(index)];
  return part == 0 ? warning.code.c_str() : warning.text.c_str();
}

}  // extern "C"
