// Period extraction on small series with known periods.
#include "analysis/period_extraction.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/analysis_test_support.h"

namespace standwave {
namespace {

using Periods = std::vector<std::pair<double, double>>;

// The periods retained in the table after extraction.
Periods extracted(const std::vector<double>& readings, int distance, int& faultCode) {
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  faultCode = faultCodeOf([&] { extractPeriods(series, distance, 10.0, table); });
  Periods periods;
  for (int i = 1; i <= table.periodCount; ++i) periods.emplace_back(slot(table, i).imax, slot(table, i).imin);
  return periods;
}

TEST(PeriodExtraction, KnownSeries) {
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    Periods periods;
  } cases[] = {
      {"rising, 2", {1, 3, 5, 4, 4.5, 2, 1, 3, 6, 2, 1, 0.5, 2}, 2, {{5, 1}, {6, 0.5}}},
      {"rising, 1", {1, 3, 5, 4, 4.5, 2, 1, 3, 6, 2, 1, 0.5, 2}, 1, {{5, 4}, {4.5, 1}, {6, 0.5}}},
      {"rising, 3", {1, 3, 5, 4, 4.5, 2, 1, 3, 6, 2, 1, 0.5, 2}, 3, {{6, 0.5}}},
      {"falling, 2", {8, 6, 6, 3, 4, 3.5, 2, 5, 9, 7, 4, 6}, 2, {{9, 2}}},
      {"falling, 1", {8, 6, 6, 3, 4, 3.5, 2, 5, 9, 7, 4, 6}, 1, {{4, 3}, {9, 2}}},
      {"falling, 3", {8, 6, 6, 3, 4, 3.5, 2, 5, 9, 7, 4, 6}, 3, {}},
      {"equal neighbours counted", {1, 5, 4, 4, 6, 1, 2}, 2, {{5, 4}}},
      {"one extreme, rising", {2, 6, 0.5, 5, 3, 1, 4}, 2, {{6, 1}}},
      {"one extreme, falling", {9, 2, 8, 7, 3, 4, 5, 6, 1}, 3, {{6, 2}}},
      {"valleys above 10", {12, 11, 13, 12, 14, 15, 11.5, 16, 15}, 1, {{13, 11}, {15, 12}, {16, 11.5}}},
      {"last reading ends nothing", {1, 5, 2, 6, 1}, 1, {{5, 2}}},
      {"equal start", {3, 3, 3, 1, 5, 2, 6}, 1, {{5, 1}}},
  };
  for (const auto& c : cases) {
    int faultCode = 0;
    const Periods retained = extracted(c.readings, c.distance, faultCode);
    EXPECT_EQ(retained, c.periods) << c.name;
    EXPECT_EQ(faultCode, 0) << c.name;
  }
}

// Every extreme recorded is a reading: negative peaks are kept as they are,
// and their periods end the run at the mean like any run without a period.
TEST(PeriodExtraction, NegativePeaksAreReadingsAndTheirPeriodsAreDropped) {
  const std::vector<double> readings = {-5, -3, -4, -6, -2, -7, -1, -3};
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  EXPECT_EQ(faultCodeOf([&] { extractPeriods(series, 1, 10.0, table); }), 0);
  EXPECT_EQ(table.periodCount, 0);  // (max - min) / (max + min) is negative for both
  ASSERT_EQ(table.rejectedCount, 2);
  // Read where -3, -6 and then -2, -7 stand, not at a starting value of 0.
  EXPECT_EQ(table.rejected[0].maxAt, 2);
  EXPECT_EQ(table.rejected[0].minAt, 4);
  EXPECT_EQ(table.rejected[1].maxAt, 5);
  EXPECT_EQ(table.rejected[1].minAt, 6);
}

// A falling start in mV: valleys far above 10 are the readings' own minima,
// so every contrast is that of the pattern and every attenuation positive.
TEST(PeriodExtraction, FallingStartInMillivoltsGivesPositiveAttenuations) {
  std::vector<double> readings;
  for (int i = 0; i < 200; ++i) readings.push_back(100.0 + 20.0 * std::cos(0.2 * static_cast<double>(i)));
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  ASSERT_EQ(faultCodeOf([&] { extractPeriods(series, 3, 20.0, table); }), 0);
  ASSERT_GE(table.periodCount, 5);
  for (int i = 1; i <= table.periodCount; ++i) {
    EXPECT_GE(slot(table, i).imin, 80.0) << i;
    EXPECT_NEAR(slot(table, i).k, 0.2, 0.01) << i;
    EXPECT_GT(slot(table, i).a, 0.0) << i;
  }
}

// Where each retained and each rejected period was read: (maxAt, minAt) pairs.
using Places = std::vector<std::pair<int, int>>;

// Extracts into `table`; returns the fault's error number, 0 for none.
int extractInto(const std::vector<double>& readings, int distance, PeriodTable& table) {
  const SampleSeries series = seriesFrom(readings);
  return faultCodeOf([&] { extractPeriods(series, distance, 10.0, table); });
}

TEST(PeriodExtraction, RecordsTheSamplesWherePeriodsWereRead) {
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    Places retained;
    Places rejected;
  } cases[] = {
      {"rising, 2", {1, 3, 5, 4, 4.5, 2, 1, 3, 6, 2, 1, 0.5, 2}, 2, {{3, 7}, {9, 12}}, {}},
      {"falling, 2", {8, 6, 6, 3, 4, 3.5, 2, 5, 9, 7, 4, 6}, 2, {{9, 7}}, {}},
      {"valleys above 10", {12, 11, 13, 12, 14}, 1, {{3, 2}}, {}},
      {"peaks below zero rejected", {-5, -3, -4, -6, -2, -7, -1, -3}, 1, {}, {{2, 4}, {5, 6}}},
      {"a contrast of 1 rejected", {1, 3, 0, 4, 1, 2}, 1, {{4, 5}}, {{2, 3}}},
  };
  for (const auto& c : cases) {
    PeriodTable table;
    EXPECT_EQ(extractInto(c.readings, c.distance, table), 0) << c.name;
    Places retained;
    for (int i = 1; i <= table.periodCount; ++i) retained.emplace_back(slot(table, i).maxAt, slot(table, i).minAt);
    Places rejected;
    for (int i = 0; i < table.rejectedCount; ++i)
      rejected.emplace_back(table.rejected[static_cast<std::size_t>(i)].maxAt,
                            table.rejected[static_cast<std::size_t>(i)].minAt);
    EXPECT_EQ(retained, c.retained) << c.name;
    EXPECT_EQ(rejected, c.rejected) << c.name;
  }
}

TEST(PeriodExtraction, NoScanForEqualOrTooFewReadings) {
  for (const auto& readings : {std::vector<double>{}, {4}, {4, 4}, {4, 4, 4, 4}}) {
    PeriodTable table;
    EXPECT_EQ(extractInto(readings, 1, table), 0);
    EXPECT_EQ(table.periodCount, 0);
    EXPECT_EQ(table.rejectedCount, 0);
  }
}

TEST(PeriodExtraction, DistanceBelowOneActsAsOne) {
  const std::vector<double> readings = {1, 3, 5, 4, 4.5, 2, 1, 3, 6, 2, 1, 0.5, 2};
  int faultCode = 0;
  const Periods atOne = extracted(readings, 1, faultCode);
  ASSERT_EQ(atOne.size(), 3U);
  for (const int distance : {0, -1, -32768}) EXPECT_EQ(extracted(readings, distance, faultCode), atOne);
}

// 1, then `periods` times (3, valley), then a final climb: every valley ends a period.
std::vector<double> sawtooth(int periods, double lastValley) {
  std::vector<double> readings = {1};
  for (int i = 1; i <= periods; ++i) {
    readings.push_back(3);
    readings.push_back(i == periods ? lastValley : 1);
  }
  readings.push_back(3);
  return readings;
}

TEST(PeriodExtraction, CapacityOfThirtyPeriods) {
  for (const int count : {29, 30}) {
    int faultCode = 0;
    EXPECT_EQ(extracted(sawtooth(count, 1), 1, faultCode).size(), static_cast<std::size_t>(count));
    EXPECT_EQ(faultCode, 0);
  }
  int faultCode = 0;
  extracted(sawtooth(31, 1), 1, faultCode);
  EXPECT_EQ(faultCode, 201);  // a 31st period that would be retained
  const Periods kept = extracted(sawtooth(31, 0), 1, faultCode);
  EXPECT_EQ(faultCode, 0);  // a 31st period with contrast 1 is dropped and the run goes on
  EXPECT_EQ(kept.size(), 30U);
}

TEST(PeriodExtraction, AThirtyFirstPeriodStillRaisesItsOwnFaults) {
  std::vector<double> readings = sawtooth(30, 1);
  readings.push_back(-3);  // the 31st period (3, -3): imax + imin = 0
  readings.push_back(3);
  int faultCode = 0;
  extracted(readings, 1, faultCode);
  EXPECT_EQ(faultCode, 200);
}

// Where the walk starts and which way it goes, and that a visitor that
// stops ends the walk at the period it was handed.
TEST(PeriodExtraction, WalkStartsAtTheFirstChangeAndStopsWhenTold) {
  const struct {
    std::vector<double> readings;
    bool found;
    int at;
    bool rising;
  } cases[] = {
      {{3, 3, 3}, false, 3, false},      {{3}, false, 1, false},  {{2, 2, 5, 1}, true, 2, true},
      {{7, 7, 7, 4, 6}, true, 3, false}, {{1, 2}, true, 1, true},
  };
  for (const auto& c : cases) {
    const WalkStart start = walkStart(seriesFrom(c.readings));
    EXPECT_EQ(start.found, c.found) << c.readings.size();
    EXPECT_EQ(start.at, c.at) << c.readings.size();
    EXPECT_EQ(start.rising, c.rising) << c.readings.size();
  }
  const SampleSeries series = seriesFrom({1, 5, 2, 6, 1, 7, 0, 3});
  std::vector<int> minima;
  const bool ended = forEachCut(series, walkStart(series), 1, [&](const PeriodRecord& found) {
    minima.push_back(found.minAt);
    return minima.size() < 2;
  });
  EXPECT_FALSE(ended);
  EXPECT_EQ(minima, (std::vector<int>{3, 5}));
  minima.clear();
  EXPECT_TRUE(forEachCut(series, walkStart(series), 1, [&](const PeriodRecord& found) {
    minima.push_back(found.minAt);
    return true;
  }));
  EXPECT_EQ(minima, (std::vector<int>{3, 5, 7}));
}

}  // namespace
}  // namespace standwave
