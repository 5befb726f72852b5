// The grammar of number text: integers (decimal or $ hexadecimal) and reals.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "common/real.h"

namespace standwave {

// Optional sign, then decimal digits or "$" and hexadecimal digits. Returns
// nothing for malformed text or a value outside -32768..32767 (no wrap).
std::optional<std::int16_t> parseIntegerText(std::string_view text);

// A real text taken apart by scanRealText: its sign, the digits before and
// after the point, and the exponent. The views point into the text scanned.
// `significantDigits` counts the digits of whole and fraction after their
// leading zeros; `significand` is their integer when there are at most 15 of
// them (the first 15 otherwise), so that a short number needs no second pass.
struct RealTextParts {
  bool negative = false;
  std::string_view whole;
  std::string_view fraction;
  int exponent = 0;
  std::uint64_t significand = 0;
  std::size_t significantDigits = 0;
};

// The grammar: optional sign; digits with an optional "." and digits, or "."
// and digits; then optionally E/e, an optional sign and digits with a value in
// -63..63. A lone "." is well formed. Nothing for malformed text.
std::optional<RealTextParts> scanRealText(std::string_view text);

// The conversion of parts as scanRealText gives them, correctly rounded: an
// exact quotient of two doubles where that is correctly rounded, strtod
// otherwise. Nothing for a magnitude of 2^127 or more, or more than
// kLongestRealText digits (a number read never passes more than 64
// characters). A magnitude below 2^-128 gives 0, and a zero never carries a
// sign.
inline constexpr std::size_t kLongestRealText = 100;
std::optional<Real> realFromParts(const RealTextParts& parts);

// scanRealText, then realFromParts.
std::optional<Real> parseRealText(std::string_view text);

}  // namespace standwave
