// Google Benchmark cases for the program's own work: the number form, the
// number read, the line skip, a whole run in memory, a suggested distance, and
// the shipped example run in memory as the web page runs it, without and with
// the chart.
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>

#include "analysis/distance_suggestion.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_extraction.h"
#include "analysis/recording_checks.h"
#include "analysis/smoothing.h"
#include "control/memory_files.h"
#include "control/memory_run.h"
#include "control/run.h"
#include "input/text_rules.h"
#include "output/number_format.h"

namespace standwave {
namespace {

void FormatReal(benchmark::State& state) {
  double value = 0.17889941268;
  for (auto _ : state) {
    benchmark::DoNotOptimize(formatReal(value, 18));
    value = std::nextafter(value, 1.0);
  }
}
BENCHMARK(FormatReal);

void ReadReal(benchmark::State& state) {
  const std::string text = "117.123456\r\n";
  for (auto _ : state) {
    TextSource source = sourceFromMemory(text);
    benchmark::DoNotOptimize(readReal(source, {0, 0}));
  }
}
BENCHMARK(ReadReal);

void SkipLongLine(benchmark::State& state) {
  const std::string line = std::string(1 << 20, 'h') + "\r\n";
  for (auto _ : state) {
    TextSource source = sourceFromMemory(line);
    skipLine(source);
    benchmark::DoNotOptimize(source.pos);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(line.size()));
}
BENCHMARK(SkipLongLine);

// 797 readings with a period of 26 samples: 30 periods, the largest valid input.
std::string largestMeasurement() {
  std::string text = "largest valid input\r\n0\r\n";
  for (int i = 0; i < 797; ++i) {
    text += std::to_string(100 - 30 * std::cos(2 * 3.14159265358979 * i / 26));
    text += "\r\n";
  }
  return text;
}

void WholeRunInMemory(benchmark::State& state) {
  const std::string measurement = largestMeasurement();
  const std::string answers = "5\r\n20\r\nm\r\nr\r\np\r\n";
  for (auto _ : state) {
    MemoryFiles files;
    files.contents["m"] = measurement;
    std::string prompts;
    Console console{sourceFromMemory(answers), sinkToMemory(prompts)};
    RunState run;
    static_cast<void>(runToEnd(console, memoryFiles(files), run, {}));
    if (run.result.table.periodCount != 30) state.SkipWithError("the input no longer gives 30 periods");
    benchmark::DoNotOptimize(files.contents.at("r").size());
  }
}
BENCHMARK(WholeRunInMemory);

// 797 readings of the given period (in samples) with a little uneven noise:
// the longest periods cost the most distances to try.
void SuggestDistance(benchmark::State& state) {
  const double period = static_cast<double>(state.range(0));
  SampleSeries series;
  series.n = 797;
  for (int i = 1; i <= series.n; ++i)
    series.x[static_cast<std::size_t>(i)] =
        100 - 30 * std::cos(2 * 3.14159265358979 * i / period) + 0.5 * std::sin(i * 12.9898);
  for (auto _ : state) {
    const DistanceSuggestion suggestion = suggestExtremumDistance(series);
    if (!suggestion.found) state.SkipWithError("no distance suggested");
    benchmark::DoNotOptimize(suggestion.distance);
  }
}
BENCHMARK(SuggestDistance)->Arg(26)->Arg(80)->Unit(benchmark::kMicrosecond);

// 797 readings of a 40-sample period with noise of about 3 % of their mean.
SampleSeries noisySeries() {
  SampleSeries series;
  series.n = 797;
  for (int i = 1; i <= series.n; ++i)
    series.x[static_cast<std::size_t>(i)] =
        100 - 20 * std::cos(2 * 3.14159265358979 * i / 40.0) + 5.0 * std::sin(i * 12.9898 + std::sin(i * 78.233));
  return series;
}

// --smooth: the filter over 797 readings, windows of 9 and 27.
void SmoothReadings(benchmark::State& state) {
  const SampleSeries series = noisySeries();
  SampleSeries smoothed;
  for (auto _ : state) {
    benchmark::DoNotOptimize(smoothReadings(series, static_cast<int>(state.range(0)), smoothed));
    benchmark::DoNotOptimize(smoothed.x[400]);
  }
}
BENCHMARK(SmoothReadings)->Arg(9)->Arg(27)->Unit(benchmark::kMicrosecond);

// The checks every run makes of the recording itself (clipped, drifts, law,
// noise), on the largest valid input; bench/compare.sh times the whole run.
void RecordingChecks(benchmark::State& state) {
  SampleSeries series;
  series.n = 797;
  for (int i = 1; i <= series.n; ++i)
    series.x[static_cast<std::size_t>(i)] = 100 - 30 * std::cos(2 * 3.14159265358979 * i / 26);
  PeriodTable table;
  extractPeriods(series, 5, 20.0, table, {});
  for (auto _ : state) {
    std::vector<Finding> findings;
    reviewRecording({series, table, 1.0, 1}, findings);
    benchmark::DoNotOptimize(findings.size());
  }
}
BENCHMARK(RecordingChecks)->Unit(benchmark::kMicrosecond);

// --suggest and --distance auto on noisy readings: the windows tried.
void SuggestCut(benchmark::State& state) {
  const SampleSeries series = noisySeries();
  for (auto _ : state) {
    const DistanceSuggestion suggestion = suggestCut(series);
    if (!suggestion.found) state.SkipWithError("no distance suggested");
    benchmark::DoNotOptimize(suggestion.window);
  }
}
BENCHMARK(SuggestCut)->Unit(benchmark::kMicrosecond);

// The fit of the whole pattern on 797 readings (the largest valid input, with
// a little noise), from the dominant period the suggestion finds.
void FitPattern(benchmark::State& state) {
  SampleSeries series;
  series.n = 797;
  for (int i = 1; i <= series.n; ++i)
    series.x[static_cast<std::size_t>(i)] =
        100 - 30 * std::cos(2 * 3.14159265358979 * i / 26) + 0.5 * std::sin(i * 12.9898);
  const Real period = dominantPeriodOf(series);
  for (auto _ : state) {
    const PatternFit fit = fitPattern({.series = series, .guideLengthCm = 20, .startPeriod = period});
    if (!fit.converged) state.SkipWithError("the fit did not converge");
    benchmark::DoNotOptimize(fit.attenuation.value);
  }
}
BENCHMARK(FitPattern)->Unit(benchmark::kMicrosecond);

// The browser test sets the module's chart time against this one's.
void ExampleInMemory(benchmark::State& state) {
  std::ifstream in(std::string(STANDWAVE_SOURCE_DIR) + "/examples/waveguide.txt", std::ios::binary);
  std::ostringstream measurement;
  measurement << in.rdbuf();
  MemoryRequest request{"10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", "waveguide.txt", measurement.str()};
  if (state.range(0) != 0) nameOf(request.outputNames, FileKind::kChart) = "chart.svg";
  for (auto _ : state) {
    const MemoryResult result = runInMemory(request);
    if (result.periodCount != 7) state.SkipWithError("the example no longer gives 7 periods");
    benchmark::DoNotOptimize(result.files.size());
  }
}
BENCHMARK(ExampleInMemory)->ArgName("chart")->Arg(0)->Arg(1);

}  // namespace
}  // namespace standwave

BENCHMARK_MAIN();
