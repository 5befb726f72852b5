// The uncertainty of a mean: the t table, the sample deviation and the interval.
#include "analysis/uncertainty.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "support/analysis_test_support.h"

namespace standwave {
namespace {

TEST(Uncertainty, StudentQuantilesForTheDegreesOfFreedomARunCanHave) {
  // Boost.Math's quantiles to nine decimals, the table's to four.
  EXPECT_EQ(studentT975(1), 12.706204736);
  EXPECT_EQ(studentT975(6), 2.446911851);
  EXPECT_NEAR(studentT975(29), 2.0452, 0.00005);
  EXPECT_EQ(studentT975(0), 0.0);
  for (int f = 2; f <= 40; ++f) EXPECT_LT(studentT975(f), studentT975(f - 1)) << f;
  EXPECT_GT(studentT975(40), 1.96);
}

TEST(Uncertainty, SampleDeviationStandardErrorAndInterval) {
  // Mean 5, squares 16 + 4 + 0 + 4 + 16 = 40 over n - 1 = 4: s = sqrt(10).
  const std::vector<Real> values = {1, 3, 5, 7, 9};
  const MeanUncertainty u = meanUncertainty(values);
  EXPECT_EQ(u.count, 5);
  EXPECT_DOUBLE_EQ(u.mean, 5.0);
  EXPECT_DOUBLE_EQ(u.standardDeviation, std::sqrt(10.0));
  EXPECT_DOUBLE_EQ(u.standardError, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(u.halfWidth, 2.776445105 * std::sqrt(2.0));
  EXPECT_TRUE(u.hasInterval);
}

TEST(Uncertainty, OneValueHasNoIntervalAndEqualValuesAZeroOne) {
  const std::vector<Real> one = {0.25};
  const MeanUncertainty single = meanUncertainty(one);
  EXPECT_EQ(single.count, 1);
  EXPECT_EQ(single.mean, 0.25);
  EXPECT_FALSE(single.hasInterval);
  EXPECT_EQ(single.halfWidth, 0.0);
  const std::vector<Real> equal = {0.25, 0.25, 0.25};
  const MeanUncertainty flat = meanUncertainty(equal);
  EXPECT_TRUE(flat.hasInterval);
  EXPECT_EQ(flat.halfWidth, 0.0);
  const std::vector<Real> huge = {1e300, -1e300};
  EXPECT_FALSE(meanUncertainty(huge).hasInterval);
}

TEST(Uncertainty, BothSeriesOfATable) {
  PeriodTable table = tableOf({{5, 1}, {6, 0.5}, {4, 1}}, 10.0);
  for (int i = 1; i <= 3; ++i) slot(table, i).aAlt = 2.0 * slot(table, i).a;
  const AttenuationUncertainty u = attenuationUncertainty(table);
  EXPECT_EQ(u.a.count, 3);
  EXPECT_NEAR(u.a.mean, -0.3895871, 1e-7);  // the mean a of the report
  EXPECT_DOUBLE_EQ(u.aAlt.mean, 2.0 * u.a.mean);
  EXPECT_DOUBLE_EQ(u.aAlt.standardDeviation, 2.0 * u.a.standardDeviation);
  EXPECT_DOUBLE_EQ(u.a.halfWidth, 4.30265273 * u.a.standardError);
}

}  // namespace
}  // namespace standwave
