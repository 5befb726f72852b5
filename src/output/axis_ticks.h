// Nice ticks for a chart's value axis: 1, 2 or 5 times a power of ten apart.
#pragma once

#include <string>

namespace standwave {

// The ticks of an axis: number x step for every number from first to last,
// step = mantissa x 10^exponent.
struct AxisTicks {
  double step = 1.0;
  long long mantissa = 1;
  int exponent = 0;
  long long first = 0;
  long long last = -1;
};

// About `wanted` ticks at least over [low, high], the first at or below low
// and the last at or above high, so that the axis runs from tick to tick.
// A range of no width is widened to one around it.
AxisTicks ticksAround(double low, double high, int wanted);

// The value of tick `number`.
inline double tickValue(const AxisTicks& ticks, long long number) { return static_cast<double>(number) * ticks.step; }

// The text of tick `number`, in plain decimals with as few digits as the step
// needs ("0.05", "120", "-0.2"); a tick at zero is "0".
std::string tickText(const AxisTicks& ticks, long long number);

}  // namespace standwave
