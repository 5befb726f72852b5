// Period contrast, its validity interval, and the attenuation formula.
#include "analysis/contrast.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>

#include "support/analysis_test_support.h"

namespace standwave {

namespace {

// One period with readings 5 and 1 has k = (5 - 1) / (5 + 1) = 2/3, and over a length of 10 that
// gives a = (4.34 / 10)(ln 0.284 - ln 0.6667) = -0.3703. A length of -10 turns only the sign.
TEST(Contrast, WorkedValues) {
  const PeriodTable table = tableOf({{5, 1}}, 10);
  EXPECT_EQ(table.periodCount, 1);
  EXPECT_NEAR(slot(table, 1).k, 0.6666667, 5e-8);
  EXPECT_NEAR(slot(table, 1).a, -0.3703391, 5e-8);
  EXPECT_NEAR(attenuationFromContrast(0.5, 10), -0.2454851, 5e-8);
  EXPECT_NEAR(attenuationFromContrast(0.5, -10), 0.2454851, 5e-8);
  EXPECT_NEAR(logOfReflection(), -1.2587810, 5e-8);
  // At k = 0.284 the logarithms nearly cancel, so the expected value repeats the formula instead
  // of claiming 0.
  EXPECT_EQ(attenuationFromContrast(0.284, 10), (4.34 / 10) * (logOfReflection() - std::log(0.284)));
}

TEST(Contrast, OutsideTheOpenIntervalIsDropped) {
  // Here k is (imax - imin) / (imax + imin): 5 and 0 give 1, 3 and 3 give 0, both ends being
  // excluded, while -1 and -0.5 give -0.5 / -1.5 = 1/3, so negative readings alone do not
  // disqualify a period.
  const struct {
    double imax, imin;
    bool accepted;
  } cases[] = {{3, 3, false},    {5, 0, false}, {4, -1, false}, {0.0, -6, false},
               {-1, -0.5, true}, {5, 1, true},  {1, 5, false},  {-5, -5, false}};
  for (const auto& c : cases) {
    PeriodTable table = tableOf({{5, 1}}, 10);
    // The second period is added by hand behind an accepted one, so the count afterwards tells
    // whether it was kept.
    ++table.periodCount;
    slot(table, 2).imax = c.imax;
    slot(table, 2).imin = c.imin;
    computePeriodContrast(table, 10);
    EXPECT_EQ(table.periodCount, c.accepted ? 2 : 1) << c.imax << " " << c.imin;
    if (!c.accepted) {
      EXPECT_EQ(slot(table, 2).k, 0.0);
      EXPECT_EQ(slot(table, 2).a, 0.0);
    }
  }
  EXPECT_NEAR(*acceptedContrast(-1, -0.5), 1.0 / 3.0, 1e-15);
}

TEST(Contrast, ALawTakesTheReadingsRootsAndALoadBecomesTheReference) {
  const ContrastRule square{.law = 2.0};
  EXPECT_EQ(*acceptedContrast(9.0, 4.0, square), 1.0 / 5.0);  // (3 - 2) / (3 + 2)
  EXPECT_NEAR(*acceptedContrast(8.0, 1.0, ContrastRule{.law = 3.0}), 1.0 / 3.0, 1e-15);
  EXPECT_EQ(*acceptedContrast(9.0, 4.0, ContrastRule{.law = 1.0}), 5.0 / 13.0);
  // A root of 0 or less does not exist: dropped as a contrast outside (0, 1) would be.
  for (const auto& [imax, imin] : {std::pair{4.0, 0.0}, std::pair{4.0, -1.0}, std::pair{-4.0, -1.0}})
    EXPECT_FALSE(acceptedContrast(imax, imin, square)) << imax << " " << imin;
  EXPECT_TRUE(acceptedContrast(-4.0, -1.0));

  const ContrastRule load{.loadReflection = 0.5};
  EXPECT_EQ(referenceReflection(load), 0.5);
  EXPECT_EQ(referenceReflection({}), 0.284);
  EXPECT_EQ(logOfReflection(load), std::log(0.5));
  // The contrast equals the load's reflection, so both logarithms are the same value and the
  // result is exactly 0.
  EXPECT_EQ(attenuationFromContrast(0.5, 10, load), 0.0);
  EXPECT_NEAR(attenuationFromContrast(0.25, 10, load), 0.434 * std::log(2.0), 1e-15);
  // The default keeps ln 0.142 + ln 2.0, which differs from ln 0.284 in the last bits.
  EXPECT_EQ(attenuationFromContrast(0.25, 10), attenuationFromContrast(0.25, 10, ContrastRule{.law = 1.0}));

  PeriodTable table;
  table.periodCount = 1;
  slot(table, 1).imax = 9.0;
  slot(table, 1).imin = 4.0;
  computePeriodContrast(table, 10, ContrastRule{.law = 2.0, .loadReflection = 0.5});
  EXPECT_EQ(slot(table, 1).imax, 9.0);  // the readings stay as recorded
  EXPECT_EQ(slot(table, 1).k, 0.2);
  // The roots 3 and 2 give k = 0.2, and ln 0.5 - ln 0.2 = ln 2.5.
  EXPECT_NEAR(slot(table, 1).a, 0.434 * std::log(2.5), 1e-15);
}

TEST(Contrast, ComputingTwiceChangesNothing) {
  PeriodTable table = tableOf({{5, 1}}, 10);
  // This has to be a copy, since the second computation writes to the same slot.
  const PeriodRecord before = slot(table, 1);
  computePeriodContrast(table, 10);
  EXPECT_EQ(table.periodCount, 1);
  EXPECT_EQ(slot(table, 1).k, before.k);
  EXPECT_EQ(slot(table, 1).a, before.a);
}

// A sum of extremes or a length of 0 would be a zero divisor and raises 200. Results too large
// raise 205, though 2.5e38 and 4.34e38 would both still fit a double.
TEST(Contrast, Faults) {
  EXPECT_EQ(faultCodeOf([] { tableOf({{2, -2}}, 10); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{0, 0}}, 10); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{5, 1}}, 0); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{1.5e38, 1e38}}, 10); }), 205);  // the sum overflows
  EXPECT_EQ(faultCodeOf([] { tableOf({{5, 1}}, 1e-38); }), 205);       // 4.34 / L overflows
}

}  // namespace
}  // namespace standwave
