// Alternative contrasts, the fallback and the summary values.
#include "analysis/series_summary.h"

#include <gtest/gtest.h>

#include <cmath>

#include "analysis/contrast.h"
#include "support/analysis_test_support.h"

namespace standwave {
namespace {

// Half a unit in the seventh decimal, the most that rounding the expected figures can move them.
constexpr double k7Digits = 5e-8;

// Runs with the default rule. The table is changed in place: kAlt and aAlt are written into its
// slots, which the tests read afterwards.
SeriesSummary summarize(PeriodTable& table, double guideLengthCm = 10) {
  SeriesSummary summary;
  summarizeSeries(table, guideLengthCm, summary);
  return summary;
}

TEST(SeriesSummary, WorkedExample) {
  PeriodTable table = tableOf({{5, 1}, {6, 0.5}, {4, 1}}, 10);
  const SeriesSummary s = summarize(table);
  // Columns are k, a, kAlt, aAlt. Period 1 takes M = (5 + 6) / 2 = 5.5, so kAlt = 4.5 / 6.5. The
  // last period has no next maximum: it pairs period 2's maximum 6 with P = (1 + 0.5) / 2 = 0.75,
  // so kAlt = 5.25 / 6.75.
  const double expected[3][4] = {{0.6666667, -0.3703391, 0.6923077, -0.3867184},
                                 {0.8461538, -0.4738095, 0.8181818, -0.4592199},
                                 {0.6, -0.3246127, 0.7777778, -0.4372405}};
  for (int i = 1; i <= 3; ++i) {
    const PeriodRecord& p = slot(table, i);
    EXPECT_NEAR(p.k, expected[i - 1][0], k7Digits) << i;
    EXPECT_NEAR(p.a, expected[i - 1][1], k7Digits) << i;
    EXPECT_NEAR(p.kAlt, expected[i - 1][2], k7Digits) << i;
    EXPECT_NEAR(p.aAlt, expected[i - 1][3], k7Digits) << i;
  }
  EXPECT_FALSE(s.altAbandoned);
  EXPECT_NEAR(s.meanK, 0.7042735, k7Digits);
  EXPECT_NEAR(s.meanA, -0.3895871, k7Digits);
  EXPECT_NEAR(s.aOfMeanK, -0.3941556, k7Digits);
  // Negative because the deviation is divided by the mean, which is below 0 here.
  EXPECT_NEAR(s.devA, -0.1601990, k7Digits);
  EXPECT_NEAR(s.meanKAlt, 0.7627558, k7Digits);
  EXPECT_NEAR(s.meanAAlt, -0.4277263, k7Digits);
  EXPECT_NEAR(s.aOfMeanKAlt, -0.4287762, k7Digits);
  EXPECT_NEAR(s.devAAlt, -0.0709649, k7Digits);
}

TEST(SeriesSummary, OrderOfOperationsIsFixed) {
  PeriodTable table = tableOf({{5, 1}, {6, 0.5}, {4, 1}}, 10);
  const SeriesSummary s = summarize(table);
  // The comparisons are exact, so the two logarithms are added as the code adds them; ln 0.284
  // taken at once could differ in the last bit.
  const double logOf0284 = std::log(0.142) + std::log(2.0);
  EXPECT_EQ(s.aOfMeanK, ((logOf0284 - std::log(s.meanK)) * 4.34) / 10);
  // A period's attenuation divides the factor by the length first, while the mean's multiplies
  // first and divides last.
  EXPECT_EQ(slot(table, 2).aAlt, (4.34 / 10) * (logOf0284 - std::log(slot(table, 2).kAlt)));
  const double sumA = (slot(table, 1).a + slot(table, 2).a) + slot(table, 3).a;
  EXPECT_EQ(s.meanA, sumA / 3);
  double squares = 0;
  for (int i = 1; i <= 3; ++i) squares += (s.meanA - slot(table, i).a) * (s.meanA - slot(table, i).a);
  EXPECT_EQ(s.devA, std::sqrt(squares / 3) / s.meanA);
}

// Equality can be exact because kAlt is a copy of k and then goes through the same operations in
// the same order.
void expectFallback(PeriodTable& table, const SeriesSummary& s) {
  EXPECT_TRUE(s.altAbandoned);
  for (int i = 1; i <= table.periodCount; ++i) {
    EXPECT_EQ(slot(table, i).kAlt, slot(table, i).k) << i;
    EXPECT_EQ(slot(table, i).aAlt, slot(table, i).a) << i;
  }
  EXPECT_EQ(s.meanKAlt, s.meanK);
  EXPECT_EQ(s.meanAAlt, s.meanA);
  EXPECT_EQ(s.aOfMeanKAlt, s.aOfMeanK);
  EXPECT_EQ(s.devAAlt, s.devA);
}

// In the first table M = 2 lies below imin 2.5, so period 1 fails. In the last one only period 3
// fails, with 2 against P = 2.5.
TEST(SeriesSummary, FallbackAtFirstAndAtLastPeriod) {
  PeriodTable first = tableOf({{3, 2.5}, {1, 0.5}, {4, 1}}, 10);
  expectFallback(first, summarize(first));
  EXPECT_NEAR(slot(first, 1).k, 0.0909091, k7Digits);

  PeriodTable last = tableOf({{10, 4}, {2, 1}, {5, 1}}, 10);
  const SeriesSummary s = summarize(last);
  expectFallback(last, s);
  // The valid 0.2 formed for period 1 is overwritten too: the fallback replaces the whole series.
  EXPECT_NEAR(slot(last, 1).kAlt, 0.4285714, k7Digits);
  EXPECT_NEAR(slot(last, 3).kAlt, 0.6666667, k7Digits);
}

TEST(SeriesSummary, AlternativeContrastOfExactlyZeroOrOneFails) {
  // M = (4 + 2) / 2 = 3 equals imin 3 of period 1: kAlt[1] = 0.
  PeriodTable zero = tableOf({{4, 3}, {2, 1}, {5, 1}}, 10);
  EXPECT_TRUE(summarize(zero).altAbandoned);
  // kAlt[1] and kAlt[2] pass; P = (1 + -1) / 2 = 0 makes kAlt[3] = 1.
  PeriodTable one = tableOf({{10, 1}, {-3, -1}, {-0.5, -0.25}}, 10);
  // With fewer than three periods the series would be abandoned anyway, and the limit at 1 would
  // go untested.
  ASSERT_EQ(one.periodCount, 3);
  EXPECT_TRUE(summarize(one).altAbandoned);
}

TEST(SeriesSummary, OneAndTwoPeriodsAbandonTheAlternativeSeries) {
  PeriodTable one = tableOf({{5, 1}}, 10);
  const SeriesSummary s1 = summarize(one);
  expectFallback(one, s1);
  EXPECT_EQ(s1.meanK, slot(one, 1).k);
  EXPECT_EQ(s1.devA, 0.0);

  PeriodTable two = tableOf({{5, 1}, {6, 0.5}}, 10);
  expectFallback(two, summarize(two));
}

TEST(SeriesSummary, IdenticalPeriodsGiveAnUnsignedZeroDeviation) {
  PeriodTable table = tableOf({{5, 1}, {5, 1}}, 10);
  const SeriesSummary s = summarize(table);
  EXPECT_EQ(s.meanA, slot(table, 1).a);
  EXPECT_NEAR(s.meanA, -0.3703391, k7Digits);
  EXPECT_EQ(s.devA, 0.0);
  // A zero divided by a negative mean is -0 in IEEE arithmetic, and EXPECT_EQ takes -0 and 0 as
  // equal, so the sign needs its own check.
  EXPECT_FALSE(std::signbit(s.devA));
}

TEST(SeriesSummary, Faults) {
  EXPECT_EQ(faultCodeOf([] {
              PeriodTable none;
              summarize(none);
            }),
            200);
  // k = 0.284 gives a = 0 exactly for every period: the mean attenuation is 0.
  EXPECT_EQ(faultCodeOf([] {
              PeriodTable table = tableOf({{1.284, 0.716}}, 10);
              // Set by hand, since rounding in the computed contrast could leave a mean just off 0
              // and the division would pass.
              slot(table, 1).k = 0.284;
              slot(table, 1).a = 0.0;
              summarize(table);
            }),
            200);
  // M + imin = 0 in an alternative contrast.
  EXPECT_EQ(faultCodeOf([] {
              // M = (-1 + 2) / 2 = 0.5 against imin -0.5: the division faults before the fallback
              // can be chosen.
              PeriodTable table = tableOf({{-1, -0.5}, {2, 1}, {4, 1}}, 10);
              summarize(table);
            }),
            200);
  // An attenuation sum beyond the range.
  EXPECT_EQ(faultCodeOf([] {
              PeriodTable table = tableOf({{5, 1}, {6, 0.5}, {4, 1}}, 10);
              // Only a is replaced, so the contrasts still form and the fault comes from adding up
              // a.
              for (int i = 1; i <= 3; ++i) slot(table, i).a = 1e38;
              summarize(table);
            }),
            205);
}

}  // namespace
}  // namespace standwave
