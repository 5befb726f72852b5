// The uncertainty of a mean: the t table, the sample deviation and the interval.
#include "analysis/uncertainty.h"

#include <gtest/gtest.h>

#include <boost/math/distributions/students_t.hpp>
#include <cmath>
#include <vector>

#include "support/analysis_test_support.h"

namespace standwave {
namespace {

// Checks the 97.5 % points of Student's t against Boost and known values, then the statistics
// built on them. studentQuantile975 accepts fractional degrees of freedom, while studentT975 is
// tried with whole counts. meanUncertainty turns a list of values into deviation, standard error
// and half width, and attenuationUncertainty does the same for both series of a period table.
TEST(Uncertainty, StudentQuantilesAreBoostsTruncatedToWholeDegreesOfFreedom) {
  using Distribution = boost::math::students_t_distribution<double>;
  // The table is Boost.Math's (tools/make_student_t.cpp); another build's
  // Boost may round its last bit otherwise.
  for (int f = 1; f <= 1000; ++f)
    EXPECT_NEAR(studentQuantile975(f), boost::math::quantile(Distribution(f), 0.975), 4e-15 * studentQuantile975(f))
        << f;
  // Beyond the table, the expansion.
  for (const double f : {1001.0, 1500.0, 1e4, 1e6, 1e9})
    EXPECT_NEAR(studentQuantile975(f), boost::math::quantile(Distribution(f), 0.975), 1e-12) << f;
  // A fraction is cut off, not rounded: 6.9 reads as 6, whose larger quantile gives the wider
  // interval. Anything between 0 and 1 counts as 1.
  EXPECT_EQ(studentQuantile975(6.9), studentQuantile975(6));
  EXPECT_EQ(studentQuantile975(0.5), studentQuantile975(1));
  // Both 0 and infinity give the normal distribution's 97.5 % point, the limit t falls towards as
  // the degrees grow.
  EXPECT_EQ(studentQuantile975(0), 1.959963984540054);
  EXPECT_EQ(studentQuantile975(INFINITY), 1.959963984540054);
}

TEST(Uncertainty, StudentQuantilesForTheDegreesOfFreedomARunCanHave) {
  EXPECT_NEAR(studentT975(1), 12.7062047362, 1e-9);
  EXPECT_NEAR(studentT975(6), 2.4469118511, 1e-9);
  EXPECT_NEAR(studentT975(29), 2.0452, 0.00005);
  // Unlike studentQuantile975, this function gives 0 for no degrees of freedom.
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
  // The standard error is s / sqrt(n) = sqrt(10) / sqrt(5) = sqrt(2).
  EXPECT_DOUBLE_EQ(u.standardError, std::sqrt(2.0));
  EXPECT_DOUBLE_EQ(u.halfWidth, studentT975(4) * std::sqrt(2.0));
  EXPECT_TRUE(u.hasInterval);
}

TEST(Uncertainty, OneValueHasNoIntervalAndEqualValuesAZeroOne) {
  const std::vector<Real> one = {0.25};
  const MeanUncertainty single = meanUncertainty(one);
  EXPECT_EQ(single.count, 1);
  EXPECT_EQ(single.mean, 0.25);
  // The half width is 0 for a single value and for equal values alike, so only hasInterval tells
  // an unknown spread from a spread of zero.
  EXPECT_FALSE(single.hasInterval);
  EXPECT_EQ(single.halfWidth, 0.0);
  const std::vector<Real> equal = {0.25, 0.25, 0.25};
  const MeanUncertainty flat = meanUncertainty(equal);
  EXPECT_TRUE(flat.hasInterval);
  EXPECT_EQ(flat.halfWidth, 0.0);
  const std::vector<Real> huge = {1e300, -1e300};
  // The squared deviations, about 1e600, overflow a double, so no finite interval exists.
  EXPECT_FALSE(meanUncertainty(huge).hasInterval);
}

TEST(Uncertainty, BothSeriesOfATable) {
  PeriodTable table = tableOf({{5, 1}, {6, 0.5}, {4, 1}}, 10.0);
  // Doubling is exact in binary floating point, so mean and deviation of aAlt must come out at
  // twice those of a.
  for (int i = 1; i <= 3; ++i) slot(table, i).aAlt = 2.0 * slot(table, i).a;
  const AttenuationUncertainty u = attenuationUncertainty(table);
  EXPECT_EQ(u.a.count, 3);
  EXPECT_NEAR(u.a.mean, -0.3895871, 1e-7);  // the mean a of the report
  EXPECT_DOUBLE_EQ(u.aAlt.mean, 2.0 * u.a.mean);
  EXPECT_DOUBLE_EQ(u.aAlt.standardDeviation, 2.0 * u.a.standardDeviation);
  EXPECT_DOUBLE_EQ(u.a.halfWidth, studentT975(2) * u.a.standardError);
}

}  // namespace
}  // namespace standwave
