// The analysis of a whole run: what it computes on every run, what only
// when asked, and what it learns of readings without a usable period.
#include "analysis/run_result.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "support/analysis_test_support.h"

namespace standwave {
namespace {

// `cycles` cycles of a standing wave's ripple over `n` readings.
std::vector<double> ripple(int n, double cycles) {
  std::vector<double> readings;
  for (int i = 0; i < n; ++i)
    readings.push_back(2.0 + std::cos(2.0 * std::numbers::pi * cycles * static_cast<double>(i) / (n - 1)));
  return readings;
}

RunResult runOf(const std::vector<double>& readings, int distance) {
  RunResult run;
  run.measurement.series = seriesFrom(readings);
  run.extremumDistance = static_cast<std::int16_t>(distance);
  run.guideLengthCm = 20.0;
  return run;
}

TEST(RunResult, APlainRunLeavesTheSuggestionAndFitUntilAsked) {
  RunResult run = runOf(ripple(400, 8.0), 10);
  run.settings.stepMm = 0.5;
  ASSERT_EQ(faultCodeOf([&] { analyseRun(run); }), 0);
  EXPECT_EQ(run.table.periodCount, 7);
  EXPECT_FALSE(run.suggestion.has_value());
  EXPECT_FALSE(run.fit.has_value());
  EXPECT_TRUE(run.uncertainty.a.hasInterval);
  EXPECT_EQ(run.uncertainty.a.halfWidth, attenuationUncertainty(run.table).a.halfWidth);
  EXPECT_GT(run.wavelength.fromMinima.spacings, 0);
  EXPECT_TRUE(run.walk.found);
  const DistanceSuggestion& asked = suggestionOf(run);
  EXPECT_TRUE(asked.found);
  EXPECT_EQ(&suggestionOf(run), &asked);  // computed once and kept
  ensureFit(run);
  ASSERT_TRUE(run.fit.has_value());
  EXPECT_TRUE(run.fit->converged);
}

// Readings without a period, or with more than a run holds: the fault, and
// what the analysis learned of the readings for its explanation.
TEST(RunResult, DiagnosesReadingsWithoutAUsablePeriod) {
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    int code;
    ReadingsDiagnosis expected;
  } cases[] = {
      {"level", {3, 3, 3, 3}, 2, 200, {.readingsLoaded = 4, .extremumDistance = 2, .readingsLevel = true}},
      {"rising", {1, 2, 3, 4, 5}, 1, 200, {.readingsLoaded = 5, .extremumDistance = 1, .readingsMonotonic = true}},
      {"too long a distance",
       ripple(400, 8.0),
       60,
       200,
       {.readingsLoaded = 400, .extremumDistance = 60, .suggestedDistance = -1}},
      {"forty cycles",
       ripple(797, 40.0),
       1,
       201,
       {.extremumDistance = 1, .suggestedDistance = -1, .cyclesInReadings = 40}},
  };
  for (const auto& c : cases) {
    RunResult run = runOf(c.readings, c.distance);
    EXPECT_EQ(faultCodeOf([&] { analyseRun(run); }), c.code) << c.name;
    const ReadingsDiagnosis& got = run.diagnosis;
    EXPECT_EQ(got.readingsLoaded, c.expected.readingsLoaded) << c.name;
    EXPECT_EQ(got.extremumDistance, c.expected.extremumDistance) << c.name;
    EXPECT_EQ(got.readingsLevel, c.expected.readingsLevel) << c.name;
    EXPECT_EQ(got.readingsMonotonic, c.expected.readingsMonotonic) << c.name;
    EXPECT_EQ(got.cyclesInReadings, c.expected.cyclesInReadings) << c.name;
    // -1: some distance the suggestion found, which the explanation names.
    if (c.expected.suggestedDistance < 0)
      EXPECT_GT(got.suggestedDistance, 0) << c.name;
    else
      EXPECT_EQ(got.suggestedDistance, 0) << c.name;
  }
}

TEST(RunResult, AutomaticDistanceTakesTheSuggestionOrSaysWhyNot) {
  RunResult run = runOf(ripple(400, 8.0), 0);
  run.settings.distanceAuto = true;
  ASSERT_EQ(faultCodeOf([&] { analyseRun(run); }), 0);
  ASSERT_TRUE(run.suggestion.has_value());
  EXPECT_EQ(run.extremumDistance, run.suggestion->distance);
  EXPECT_TRUE(run.suggested);
  EXPECT_EQ(run.windowSuggested, true);
  EXPECT_EQ(run.table.periodCount, 7);

  RunResult flat = runOf({5, 5, 5, 5, 5}, 0);
  flat.settings.distanceAuto = true;
  EXPECT_EQ(faultCodeOf([&] { analyseRun(flat); }), 1);
  EXPECT_FALSE(flat.diagnosis.noiseDrowns);
}

}  // namespace
}  // namespace standwave
