// The suggested extremum distance on the shipped examples, read as a run reads them.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/period_extraction.h"
#include "input/measurement_reader.h"

namespace standwave {
namespace {

using Periods = std::vector<std::pair<double, double>>;  // (imax, imin) of each period retained

// Checks that the distance suggested for each shipped example yields the very same periods as
// distance 10. Each file is loaded once and its series is extracted twice, through a helper that
// starts from a fresh table and copies the extrema of slots 1 to periodCount into a plain vector,
// so two results compare with one ==.
Periods extracted(const SampleSeries& series, int distance, double guideLengthCm) {
  PeriodTable table;
  extractPeriods(series, distance, guideLengthCm, table);
  Periods periods;
  for (int i = 1; i <= table.periodCount; ++i) periods.emplace_back(slot(table, i).imax, slot(table, i).imin);
  return periods;
}

TEST(DistanceSuggestion, ExamplesGiveThePeriodsOfDistanceTen) {
  const struct {
    const char* file;
    double guideLengthCm;
    std::size_t periods;
  } examples[] = {{"waveguide.txt", 20.0, 7}, {"falling_start.txt", 12.0, 5}};
  for (const auto& example : examples) {
    Measurement measurement;
    loadMeasurementFile(systemFiles(), std::string(STANDWAVE_SOURCE_DIR) + "/examples/" + example.file, measurement);
    const DistanceSuggestion suggestion = suggestExtremumDistance(measurement.series);
    // Without a suggestion there is no distance to extract with, so this leaves the test at once.
    ASSERT_TRUE(suggestion.found) << example.file;
    const Periods byTen = extracted(measurement.series, 10, example.guideLengthCm);
    EXPECT_EQ(byTen.size(), example.periods) << example.file;
    // The doubles are compared exactly, with no tolerance, and in order.
    EXPECT_EQ(extracted(measurement.series, suggestion.distance, example.guideLengthCm), byTen)
        << example.file << ": distance " << suggestion.distance << ", period " << suggestion.dominantPeriod;
  }
}

}  // namespace
}  // namespace standwave
