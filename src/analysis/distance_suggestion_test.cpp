// The suggested extremum distance on generated standing waves and on series with no pattern.
#include "analysis/distance_suggestion.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

#include "analysis/period_extraction.h"
#include "common/seeded_random.h"
#include "support/analysis_test_support.h"

namespace standwave {
namespace {

struct Wave {
  SampleSeries series;
  double period = 0.0;  // in samples
  int fullCycles = 0;
};

// A detector's reading along a lossy guide: |1 + g e^(j theta)| whose
// reflection g and level both fall along the series, plus uniform noise up to
// `noiseShare` of the ripple's amplitude at the start.
Wave standingWave(std::uint64_t& state, double scale, double noiseShare) {
  Wave wave;
  wave.period = uniform(state, 8.0, 80.0);
  const int least = static_cast<int>(std::ceil(2.5 * wave.period)) + 1;
  const int n = least + static_cast<int>(uniform(state, 0.0, static_cast<double>(kMaxSamples - least + 1)));
  const double reflection = uniform(state, 0.1, 0.3);
  const double rippleDecay = uniform(state, 0.0, 0.7);
  const double levelDecay = uniform(state, 0.0, 0.3);
  const double phase = uniform(state, 0.0, 2.0 * std::numbers::pi);
  const double noise = uniform(state, 0.0, noiseShare) * reflection * scale;
  for (int i = 1; i <= n; ++i) {
    const double along = static_cast<double>(i - 1) / static_cast<double>(n - 1);
    const double g = reflection * std::exp(-rippleDecay * along);
    const double theta = 2.0 * std::numbers::pi * static_cast<double>(i - 1) / wave.period + phase;
    const double field = std::hypot(1.0 + g * std::cos(theta), g * std::sin(theta));
    wave.series.x[static_cast<std::size_t>(i)] =
        scale * std::exp(-levelDecay * along) * field + noise * uniform(state, -1.0, 1.0);
  }
  wave.series.n = n;
  wave.fullCycles = static_cast<int>(static_cast<double>(n - 1) / wave.period);
  return wave;
}

// The periods the extraction's scans cut with this distance (no contrast test,
// so the count is the same whatever a falling scan's running minimum starts at).
int cuts(const SampleSeries& series, int distance) {
  int count = 0;
  forEachCut(series, walkStart(series), distance, [&count](const PeriodRecord&) { return ++count > 0; });
  return count;
}

// 200 waves of 8 to 80 samples a period, rising and falling starts, readings
// around 1 and around 100. The noisier batch shows the margin: there a quarter
// of the period cuts right in only about three cases of four.
TEST(DistanceSuggestion, CutsOnePeriodPerCycleOfGeneratedWaves) {
  constexpr int kCases = 200;
  const struct {
    double noiseShare;
    int leastHits;  // of kCases
  } batches[] = {{0.05, 190}, {0.10, 180}};
  for (const auto& batch : batches) {
    std::uint64_t state = 0x5EED5EED2026ULL;
    int hits = 0;
    int quarterHits = 0;
    int closePeriods = 0;
    int risingStarts = 0;
    for (int c = 0; c < kCases; ++c) {
      const Wave wave = standingWave(state, c % 2 == 0 ? 1.0 : 100.0, batch.noiseShare);
      const DistanceSuggestion suggestion = suggestExtremumDistance(wave.series);
      ASSERT_TRUE(suggestion.found) << "case " << c << ", period " << wave.period << ", n " << wave.series.n;
      if (std::fabs(suggestion.dominantPeriod - wave.period) <= 0.03 * wave.period) ++closePeriods;
      if (wave.series.x[1] < wave.series.x[2]) ++risingStarts;
      const int cut = cuts(wave.series, suggestion.distance);
      if (std::abs(cut - wave.fullCycles) <= 1)
        ++hits;
      else
        std::printf("  missed case %d: period %.1f, n %d, %d cycles; distance %d cut %d\n", c, wave.period,
                    wave.series.n, wave.fullCycles, suggestion.distance, cut);
      const int quarter = std::max(1, static_cast<int>(std::lround(suggestion.dominantPeriod / 4.0)));
      if (std::abs(cuts(wave.series, quarter) - wave.fullCycles) <= 1) ++quarterHits;
    }
    std::printf(
        "noise up to %.0f %% of the ripple: the suggested distance cut one period per cycle in %d of %d cases "
        "(%.1f %%), a quarter period in %d (%.1f %%); period within 3 %% in %d\n",
        100.0 * batch.noiseShare, hits, kCases, 100.0 * hits / kCases, quarterHits, 100.0 * quarterHits / kCases,
        closePeriods);
    EXPECT_GE(hits, batch.leastHits) << batch.noiseShare;
    EXPECT_GE(closePeriods, kCases * 95 / 100) << batch.noiseShare;
    // Both directions of the walk are in the cases.
    EXPECT_GT(risingStarts, kCases / 4);
    EXPECT_LT(risingStarts, kCases * 3 / 4);
  }
}

TEST(DistanceSuggestion, CleanSineGivesItsPeriod) {
  for (const double period : {8.0, 12.5, 31.4, 80.0}) {
    std::vector<double> readings;
    readings.reserve(600);
    for (int i = 0; i < 600; ++i) readings.push_back(2.0 + std::sin(2.0 * std::numbers::pi * i / period + 0.3));
    const DistanceSuggestion suggestion = suggestExtremumDistance(seriesFrom(readings));
    ASSERT_TRUE(suggestion.found) << period;
    EXPECT_NEAR(suggestion.dominantPeriod, period, 0.01 * period);
    int valleys = 0;  // a clean rising sine is cut at each of its valleys
    for (std::size_t i = 1; i + 1 < readings.size(); ++i)
      if (readings[i - 1] > readings[i] && readings[i] < readings[i + 1]) ++valleys;
    EXPECT_EQ(cuts(seriesFrom(readings), suggestion.distance), valleys) << period;
  }
}

TEST(DistanceSuggestion, NoPatternIsNotFound) {
  const auto sine = [](int count, double period) {
    std::vector<double> readings;
    readings.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) readings.push_back(5.0 + std::cos(2.0 * std::numbers::pi * i / period));
    return readings;
  };
  // 300 readings of f over -1..1.
  const auto shape = [](double (*f)(double)) {
    std::vector<double> readings;
    readings.reserve(300);
    for (int i = 0; i < 300; ++i) readings.push_back(f(-1.0 + i / 149.5));
    return readings;
  };
  std::vector<double> ramp;
  ramp.reserve(300);
  for (int i = 0; i < 300; ++i) ramp.push_back(0.01 * i);
  const struct {
    const char* name;
    std::vector<double> readings;
  } cases[] = {
      {"no readings", {}},  // keep one case a line
      {"one reading", {4.0}},
      {"two readings", {82.3603, 8217.94}},  // once a lag with no pair of readings: 0 / 0
      {"three readings", {1.0, 3.0, 2.0}},
      {"flat", std::vector<double>(200, 3.25)},
      {"a ramp", ramp},
      {"a parabola", shape([](double t) { return 3.0 + t * t; })},
      {"one bump", shape([](double t) { return 1.0 + std::exp(-8.0 * t * t); })},
      {"a step", shape([](double t) { return t < 0.2 ? 1.0 : 2.0; })},
      {"1.5 cycles", sine(90, 60.0)},
      {"1.9 cycles", sine(115, 60.0)},
  };
  for (const auto& c : cases) {
    const DistanceSuggestion suggestion = suggestExtremumDistance(seriesFrom(c.readings));
    EXPECT_FALSE(suggestion.found) << c.name;
    EXPECT_EQ(suggestion.distance, 1) << c.name;
    EXPECT_EQ(suggestion.dominantPeriod, 0.0) << c.name;
  }
  EXPECT_TRUE(suggestExtremumDistance(seriesFrom(sine(150, 60.0))).found);  // 2.5 cycles
}

}  // namespace
}  // namespace standwave
