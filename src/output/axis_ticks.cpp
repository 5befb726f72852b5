// Nice ticks for a value axis, and their text.
#include "output/axis_ticks.h"

#include <cmath>
#include <cstdlib>

namespace standwave {

// Rounds the step up to the next 1, 2 or 5, then moves both ends outward to whole multiples of it.
// For 0 to 7 with 5 wanted, the rough step 1.4 becomes 2 and the ticks run from 0 to 4, that is 0
// to 8.
AxisTicks ticksAround(double low, double high, int wanted) {
  if (!(high > low)) {
    const double half = low != 0.0 ? std::fabs(low) * 0.5 : 0.5;
    low -= half;
    high += half;
  }
  AxisTicks ticks;
  const double rough = (high - low) / wanted;
  // The power of ten by steps of basic arithmetic, which every build rounds
  // alike (log10 and pow differ between C libraries in the last bit).
  int exponent = 0;
  double power = 1.0;
  while (rough >= power * 10.0) {
    power *= 10.0;
    ++exponent;
  }
  while (rough < power) {
    power /= 10.0;
    --exponent;
  }
  // A step a rounding away from 1, 2 or 5 is that step.
  const double fraction = rough / power * (1.0 - 1e-9);
  ticks.mantissa = fraction <= 1.0 ? 1 : fraction <= 2.0 ? 2 : fraction <= 5.0 ? 5 : 10;
  // 10 x 10^k is stored as 1 x 10^(k+1): the step stays the same, but tickText takes its decimals
  // from the exponent.
  if (ticks.mantissa == 10) {
    ticks.mantissa = 1;
    ++exponent;
    power *= 10.0;
  }
  ticks.exponent = exponent;
  ticks.step = static_cast<double>(ticks.mantissa) * power;
  // The 1e-9 keeps a quotient that rounding left just below a whole number, such as 998.9999999999
  // for 999, from adding a needless tick.
  ticks.first = static_cast<long long>(std::floor(low / ticks.step + 1e-9));
  ticks.last = static_cast<long long>(std::ceil(high / ticks.step - 1e-9));
  if (ticks.last <= ticks.first) ticks.last = ticks.first + 1;
  return ticks;
}

AxisTicks ticksWithin(double low, double high, int wanted, bool wholeNumbers) {
  AxisTicks ticks;
  const double rough = (high - low) / wanted;
  double power = 1.0;
  int exponent = 0;
  if (rough > 0.0) {
    while (rough >= power * 10.0) {
      power *= 10.0;
      ++exponent;
    }
    // For whole numbers the power stops at 1, so a rough step of 0.3 gives a step of 1.
    while (rough < power && !(wholeNumbers && exponent == 0)) {
      power /= 10.0;
      --exponent;
    }
  }
  const double fraction = rough / power;
  // Picks the nearest nice step, not the next larger one, so there can be more ticks than wanted.
  ticks.mantissa = fraction < 1.5 ? 1 : fraction < 3.5 ? 2 : fraction < 7.5 ? 5 : 10;
  if (ticks.mantissa == 10) {
    ticks.mantissa = 1;
    power *= 10.0;
    ++exponent;
  }
  ticks.exponent = exponent;
  ticks.step = static_cast<double>(ticks.mantissa) * power;
  ticks.first = static_cast<long long>(std::ceil(low / ticks.step - 1e-9));
  ticks.last = static_cast<long long>(std::floor(high / ticks.step + 1e-9));
  return ticks;
}

// Works on integers, so no binary rounding reaches the text.
std::string tickText(const AxisTicks& ticks, long long number) {
  const long long scaled = number * ticks.mantissa;
  if (scaled == 0) return "0";
  std::string digits = std::to_string(std::llabs(scaled));
  if (ticks.exponent >= 0) {
    digits.append(static_cast<std::size_t>(ticks.exponent), '0');
  } else {
    const auto places = static_cast<std::size_t>(-ticks.exponent);
    // Pads so that a digit stands before the point: 5 with two places becomes "005", then "0.05".
    if (digits.size() <= places) digits.insert(0, places + 1 - digits.size(), '0');
    digits.insert(digits.size() - places, 1, '.');
    while (digits.back() == '0') digits.pop_back();
    if (digits.back() == '.') digits.pop_back();
  }
  if (scaled < 0) digits.insert(0, 1, '-');
  return digits;
}

std::string compactTickText(const AxisTicks& ticks, long long number) {
  if (ticks.exponent < 6 && ticks.exponent > -5) return tickText(ticks, number);
  const long long scaled = number * ticks.mantissa;
  // Without this a tick at zero would read "0E+20".
  if (scaled == 0) return "0";
  return std::to_string(scaled) + "E" + (ticks.exponent < 0 ? "-" : "+") + std::to_string(std::abs(ticks.exponent));
}

}  // namespace standwave
