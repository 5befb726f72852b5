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

// Optional sign; digits with an optional "." and digits, or "." and digits;
// then optionally E/e, an optional sign and digits with a value in -63..63.
// A lone "." is 0. Converted with correct rounding; returns nothing for
// malformed text, a magnitude of 2^127 or more, or more than kLongestRealText
// digits (a number read never passes more than 64 characters). A magnitude
// below 2^-128 gives 0, and a zero never carries a sign.
inline constexpr std::size_t kLongestRealText = 100;
std::optional<Real> parseRealText(std::string_view text);

}  // namespace standwave
