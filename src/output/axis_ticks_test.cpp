// Nice ticks: 1, 2 or 5 x 10^k apart, covering the range, in plain decimals.
#include "output/axis_ticks.h"

#include <gtest/gtest.h>

#include <string>

namespace standwave {
namespace {

std::string allTicks(double low, double high, int wanted) {
  const AxisTicks ticks = ticksAround(low, high, wanted);
  std::string text;
  for (long long t = ticks.first; t <= ticks.last; ++t) text.append(text.empty() ? "" : " ").append(tickText(ticks, t));
  return text;
}

TEST(AxisTicks, AreOneTwoOrFiveTimesAPowerOfTenAndCoverTheRange) {
  const struct {
    double low;
    double high;
    const char* ticks;
  } cases[] = {
      // The ranges a summary showed with ticks at 0.1878, 0.118, 0.04827, -0.0215.
      {-0.0215, 0.1878, "-0.05 0 0.05 0.1 0.15 0.2"},
      {0.0999, 0.1003, "0.0999 0.1 0.1001 0.1002 0.1003"},
      {0.0, 7.0, "0 2 4 6 8"},
      {-3.0, -1.0, "-3 -2.5 -2 -1.5 -1"},
      {120.0, 480.0, "100 200 300 400 500"},
      {0.25, 0.25, "0.1 0.15 0.2 0.25 0.3 0.35 0.4"},
      {0.0, 0.0, "-0.6 -0.4 -0.2 0 0.2 0.4 0.6"},
      {1.5e-5, 2.5e-5, "0.000014 0.000016 0.000018 0.00002 0.000022 0.000024 0.000026"},
  };
  for (const auto& c : cases) EXPECT_EQ(allTicks(c.low, c.high, 5), c.ticks) << c.low << " " << c.high;
}

// The run's chart: ticks inside the range, whole numbers for sample numbers,
// an exponent where the plain digits would run long.
TEST(AxisTicks, WithinTheRangeInTheCompactText) {
  const struct {
    double low;
    double high;
    bool wholeNumbers;
    const char* ticks;
  } cases[] = {
      {0.03, 0.47, false, "0.1 0.2 0.3 0.4"},
      {1.0, 5.0, true, "1 2 3 4 5"},
      {-2.5e20, 2.5e20, false, "-2E+20 -1E+20 0 1E+20 2E+20"},
      {1e-6, 5e-6, false, "1E-6 2E-6 3E-6 4E-6 5E-6"},
  };
  for (const auto& c : cases) {
    const AxisTicks ticks = ticksWithin(c.low, c.high, 4, c.wholeNumbers);
    std::string text;
    for (long long t = ticks.first; t <= ticks.last; ++t)
      text.append(text.empty() ? "" : " ").append(compactTickText(ticks, t));
    EXPECT_EQ(text, c.ticks) << c.low << " " << c.high;
  }
}

}  // namespace
}  // namespace standwave
