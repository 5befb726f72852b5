// The exact decimal digits of a double, rounded half up, from integer
// arithmetic alone: the same digits on every platform and C library.
#pragma once

#include <array>

namespace standwave {

inline constexpr int kMaxRoundedDigits = 17;

struct RoundedDigits {
  std::array<char, kMaxRoundedDigits> digits{};  // '0'..'9', the first never '0'
  int exponent = 0;                              // the value is d.ddd x 10^exponent
};

// The first `count` (1..17) significant decimal digits of `magnitude`, a
// positive finite double, rounded half up on its exact binary value: a tail of
// exactly one half rounds up, and a carry past the first digit raises the
// exponent (9.95 to two digits is 1.0 x 10^1). Values outside that domain give
// unspecified digits.
RoundedDigits roundedDecimal(double magnitude, int count);

}  // namespace standwave
