// Nice ticks for the charts' value axes, 1, 2 or 5 times a power of ten apart,
// and their text.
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

// About `wanted` ticks inside [low, high]: the first at or above low, the last
// at or below high (the run's chart, whose axis runs from reading to reading).
// With `wholeNumbers` the step is 1 or more.
AxisTicks ticksWithin(double low, double high, int wanted, bool wholeNumbers);

// The value of tick `number`.
inline double tickValue(const AxisTicks& ticks, long long number) { return static_cast<double>(number) * ticks.step; }

// The text of tick `number`, in plain decimals with as few digits as the step
// needs ("0.05", "120", "-0.2"); a tick at zero is "0".
std::string tickText(const AxisTicks& ticks, long long number);

// tickText's text where the step's power of ten lies from 10^-4 to 10^5; past
// that the tick's multiple of the power with an exponent ("25E+20", "-5E-07").
std::string compactTickText(const AxisTicks& ticks, long long number);

}  // namespace standwave
