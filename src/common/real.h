// The system's real type: values carried in double, kept to the range of a
// six-byte real (magnitudes 2^-128 to 2^127), with checked arithmetic.
#pragma once

#include <limits>
#include <string>

#include "common/fault.h"

namespace standwave {

using Real = double;

// Smallest nonzero magnitude a result may keep; anything below becomes 0.
inline constexpr Real kRealTiny = 0x1p-128;
// Magnitudes at or above this are outside the range.
inline constexpr Real kRealLimit = 0x1p127;

// Brings an arithmetic result into the real type: NaN raises 207, infinity or
// a magnitude of at least 2^127 raises 205, a magnitude below 2^-128 becomes 0,
// and a zero loses its sign.
Real checkedResult(Real value, Location where);

Real realAdd(Real left, Real right, Location where);
Real realSubtract(Real left, Real right, Location where);
Real realMultiply(Real left, Real right, Location where);
// A divisor of exactly 0 (0/0 included) raises 200 before anything is divided.
Real realDivide(Real dividend, Real divisor, Location where);
// Natural logarithm; an argument of 0 or less raises 207.
Real realLn(Real value, Location where);
// Square root; a negative argument raises 207.
Real realSqrt(Real value, Location where);

// `value` to `digits` (1 to 17) significant digits in exponent form, such as
// "-1.50000e+32", from exact products and integer arithmetic so that every
// system writes the same text; any finite value gives sensible text, zero and
// a non-finite value give "0". For the number texts' magnitudes beyond their
// fixed forms.
std::string exponentText(Real value, int digits);

// `value` with `decimals` (0 to 17) decimals, rounded half away from zero from
// integer arithmetic so that every system writes the same text; a value that
// rounds to zero has no sign. In exponentText's form with 6 digits where the
// magnitude reaches `exponentFrom`, where the scaled value reaches 1e15 (which
// the integers could not hold to the unit) and where it is not finite.
std::string fixedText(Real value, int decimals, Real exponentFrom = std::numeric_limits<Real>::infinity());

// The C library's "%.*g" form with `digits` (1 to 17) significant digits, as
// a person reads a value in a warning.
std::string printedSignificant(Real value, int digits);

}  // namespace standwave
