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

}  // namespace
}  // namespace standwave
