// Checked arithmetic of the real type.
#include "common/real.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

namespace standwave {

// Does arithmetic that ends in a Fault at the caller's Location instead of a NaN or an overflow,
// and writes numbers as text. The arithmetic functions pass their results through checkedResult,
// after testing operands whose fault needs a code of its own. fixedText falls back on exponentText
// for values too large for it, and the text functions raise no faults.
Real checkedResult(Real value, Location where) {
  // NaN must be tested first: it compares false with everything and would pass both limits below.
  if (std::isnan(value)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  const Real magnitude = std::fabs(value);
  if (magnitude >= kRealLimit) raiseFault(ErrorCode::kRealOverflow, where);
  if (magnitude < kRealTiny) return 0.0;  // also turns -0 into +0
  return value;
}

Real realAdd(Real left, Real right, Location where) { return checkedResult(left + right, where); }

Real realSubtract(Real left, Real right, Location where) { return checkedResult(left - right, where); }

Real realMultiply(Real left, Real right, Location where) { return checkedResult(left * right, where); }

Real realDivide(Real dividend, Real divisor, Location where) {
  // Tested before dividing, since the quotient would be infinite or NaN and be reported as
  // overflow or an invalid operation.
  if (divisor == 0.0) raiseFault(ErrorCode::kDivisionByZero, where);
  return checkedResult(dividend / divisor, where);
}

Real realLn(Real value, Location where) {
  // Written as a negation so that NaN is refused along with zero and negative values.
  if (!(value > 0.0)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  return checkedResult(std::log(value), where);
}

Real realSqrt(Real value, Location where) {
  if (value < 0.0 || std::isnan(value)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  return checkedResult(std::sqrt(value), where);
}

std::string exponentText(Real value, int digits) {
  if (value == 0.0 || !std::isfinite(value)) return "0";
  digits = std::clamp(digits, 1, 17);
  // Below the normal range the units' divisions lose their digits: lift first.
  const bool lifted = std::fabs(value) < 1e-290;
  const Real magnitude = lifted ? std::fabs(value) * 1e300 : std::fabs(value);
  int power = lifted ? -300 : 0;
  Real unit = 1.0;
  // Ends with unit as the largest power of ten not above the magnitude: 1234 gives unit 1000 and
  // power 3.
  while (unit * 10.0 <= magnitude && power < 400) {
    unit *= 10.0;
    ++power;
  }
  while (unit > magnitude && power > -400) {
    unit /= 10.0;
    --power;
  }
  long long top = 1;
  for (int i = 1; i < digits; ++i) top *= 10;
  // The mantissa lies in [1, 10); a rounding up to 10 carries into the power.
  long long scaled = std::llround(std::clamp(magnitude / unit, 1.0, 10.0) * static_cast<Real>(top));
  // With 6 digits, 9.9999996 scales to 1000000, which becomes 100000 with the power raised by one:
  // 1.00000e+01.
  if (scaled >= top * 10) {
    scaled /= 10;
    ++power;
  }
  const std::string mantissa = std::to_string(std::max(scaled, top));
  std::string text = value < 0.0 ? "-" : "";
  text += mantissa.front();
  if (digits > 1) text.append(".").append(mantissa, 1);
  const int exponent = power < 0 ? -power : power;
  text.append(power < 0 ? "e-" : "e+").append(exponent < 10 ? "0" : "").append(std::to_string(exponent));
  return text;
}

std::string fixedText(Real value, int decimals, Real exponentFrom) {
  long long scale = 1;
  for (int i = 0; i < decimals; ++i) scale *= 10;
  const Real magnitudeOf = std::fabs(value);
  // The negated comparisons also send NaN to exponentText. The 1e15 bound keeps the scaled value
  // well within long long.
  if (!(magnitudeOf < exponentFrom) || !(magnitudeOf * static_cast<Real>(scale) < 1e15)) return exponentText(value, 6);
  // The sign is taken after rounding, so -0.001 with 2 decimals gives "0.00" without a minus.
  const long long scaled = std::llround(value * static_cast<Real>(scale));
  const long long magnitude = scaled < 0 ? -scaled : scaled;
  std::string text(scaled < 0 ? "-" : "");
  text.append(std::to_string(magnitude / scale));
  if (decimals > 0) {
    std::string fraction = std::to_string(magnitude % scale);
    // Restores the zeros the remainder loses: 3.05 with 2 decimals scales to 305, whose remainder
    // 5 must read "05".
    fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
    text.append(".").append(fraction);
  }
  return text;
}

std::string printedSignificant(Real value, int digits) {
  std::array<char, 40> text{};  // "-d.dddddddddddddddde-308" at most
  const int size = std::snprintf(text.data(), text.size(), "%.*g", digits, value);
  // snprintf returns a negative number on failure and the full length when the text is cut, so the
  // size is held within the buffer.
  return {text.data(), static_cast<std::size_t>(std::clamp(size, 0, static_cast<int>(text.size()) - 1))};
}

}  // namespace standwave
