// The guide wavelength from the positions of the extremes.
#include "analysis/guide_wavelength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/period_extraction.h"
#include "support/analysis_test_support.h"

namespace standwave {
namespace {

// Checks the spacing arithmetic on hand-written tables, then the whole path from readings through
// extractPeriods to the wavelength. The tables are filled through slot with numbers from 1, as the
// code under test reads them.
TEST(GuideWavelength, TwiceTheMeanSpacingOfMinimaAndOfMaxima) {
  PeriodTable table;
  table.periodCount = 3;
  const int minima[] = {10, 30, 52};
  const int maxima[] = {4, 20, 40};
  for (int i = 1; i <= 3; ++i) {
    slot(table, i).minAt = minima[i - 1];
    slot(table, i).maxAt = maxima[i - 1];
  }
  const GuideWavelength g = guideWavelength(table, 0.5);
  EXPECT_EQ(g.fromMinima.spacings, 2);
  EXPECT_DOUBLE_EQ(g.fromMinima.wavelength, 21.0);  // spacings 20 and 22 samples of 0.5 mm, doubled
  EXPECT_DOUBLE_EQ(g.fromMinima.standardDeviation, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(g.fromMaxima.wavelength, 18.0);  // 16 and 20 samples
  // The doubled spacings are 16 and 20 mm, so the squared deviations 4 + 4 over n - 1 = 1 give 8.
  EXPECT_DOUBLE_EQ(g.fromMaxima.standardDeviation, std::sqrt(8.0));
}

TEST(GuideWavelength, FewerThanTwoPeriodsGiveNoEstimate) {
  PeriodTable table;
  EXPECT_EQ(guideWavelength(table, 1.0).fromMinima.spacings, 0);
  table.periodCount = 1;
  slot(table, 1).minAt = 5;
  EXPECT_EQ(guideWavelength(table, 1.0).fromMaxima.spacings, 0);
}

TEST(GuideWavelength, AStandingWaveGivesItsOwnWavelength) {
  // A period of 25 samples at 2 mm a step: a guide wavelength of 100 mm.
  std::vector<double> readings;
  for (int i = 0; i < 200; ++i) readings.push_back(1.0 + 0.3 * std::sin(2.0 * 3.14159265358979 * i / 25.0));
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  extractPeriods(series, 5, 20.0, table);
  ASSERT_GE(table.periodCount, 6);
  const GuideWavelength g = guideWavelength(table, 2.0);
  // Positions are whole samples, so one sample of error moves a doubled spacing by 4 mm. In the
  // mean the inner positions cancel and only the first and last count, which allows the tighter 2
  // mm.
  EXPECT_NEAR(g.fromMinima.wavelength, 100.0, 2.0);
  EXPECT_NEAR(g.fromMaxima.wavelength, 100.0, 2.0);
  EXPECT_LT(g.fromMinima.standardDeviation, 3.0);
}

}  // namespace
}  // namespace standwave
