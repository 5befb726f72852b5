// Period contrast, its validity interval, and the attenuation formula.
#include "analysis/contrast.h"

#include <gtest/gtest.h>

#include <cmath>

#include "support/analysis_test_support.h"

namespace standwave {

namespace {

TEST(Contrast, WorkedValues) {
  const PeriodTable table = tableOf({{5, 1}}, 10);
  EXPECT_EQ(table.periodCount, 1);
  EXPECT_NEAR(slot(table, 1).k, 0.6666667, 5e-8);
  EXPECT_NEAR(slot(table, 1).a, -0.3703391, 5e-8);
  EXPECT_NEAR(attenuationFromContrast(0.5, 10), -0.2454851, 5e-8);
  EXPECT_NEAR(attenuationFromContrast(0.5, -10), 0.2454851, 5e-8);
  EXPECT_NEAR(logOfReflection(), -1.2587810, 5e-8);
  EXPECT_EQ(attenuationFromContrast(0.284, 10), (4.34 / 10) * (logOfReflection() - std::log(0.284)));
}

TEST(Contrast, OutsideTheOpenIntervalIsDropped) {
  const struct {
    double imax, imin;
    bool accepted;
  } cases[] = {{3, 3, false},    {5, 0, false}, {4, -1, false}, {0.0, -6, false},
               {-1, -0.5, true}, {5, 1, true},  {1, 5, false},  {-5, -5, false}};
  for (const auto& c : cases) {
    PeriodTable table = tableOf({{5, 1}}, 10);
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

TEST(Contrast, ComputingTwiceChangesNothing) {
  PeriodTable table = tableOf({{5, 1}}, 10);
  const PeriodRecord before = slot(table, 1);
  computePeriodContrast(table, 10);
  EXPECT_EQ(table.periodCount, 1);
  EXPECT_EQ(slot(table, 1).k, before.k);
  EXPECT_EQ(slot(table, 1).a, before.a);
}

TEST(Contrast, Faults) {
  EXPECT_EQ(faultCodeOf([] { tableOf({{2, -2}}, 10); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{0, 0}}, 10); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{5, 1}}, 0); }), 200);
  EXPECT_EQ(faultCodeOf([] { tableOf({{1.5e38, 1e38}}, 10); }), 205);  // the sum overflows
  EXPECT_EQ(faultCodeOf([] { tableOf({{5, 1}}, 1e-38); }), 205);       // 4.34 / L overflows
}

}  // namespace
}  // namespace standwave
