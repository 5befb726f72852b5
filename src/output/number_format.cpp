// Number text forms.
#include "output/number_format.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace standwave {

namespace {

// Enough fractional digits that to_chars prints a double's exact decimal
// expansion (at most 767 significant digits), so no digit is pre-rounded.
constexpr int kExactPrecision = 770;

}  // namespace

std::string formatReal(Real value, int width) {
  const int digitCount = std::min(11, std::max(2, width - 6));
  std::string digits(static_cast<std::size_t>(digitCount), '0');
  int exponent = 0;
  const bool negative = value < 0.0;
  if (value != 0.0) {
    std::array<char, kExactPrecision + 32> exact{};
    const auto result = std::to_chars(exact.data(), exact.data() + exact.size(), std::fabs(value),
                                      std::chars_format::scientific, kExactPrecision);
    // exact holds d.ddd...de±XX: first digit, point, then the fractional digits.
    const char* const mark = std::find(exact.data(), result.ptr, 'e');
    const char* exponentText = mark + 1;
    if (*exponentText == '+') ++exponentText;
    std::from_chars(exponentText, result.ptr, exponent);
    digits[0] = exact[0];
    for (int i = 1; i < digitCount; ++i) digits[static_cast<std::size_t>(i)] = exact[static_cast<std::size_t>(i) + 1];
    if (exact[static_cast<std::size_t>(digitCount) + 1] >= '5') {
      int i = digitCount - 1;
      while (i >= 0 && digits[static_cast<std::size_t>(i)] == '9') digits[static_cast<std::size_t>(i--)] = '0';
      if (i >= 0) {
        ++digits[static_cast<std::size_t>(i)];
      } else {
        digits[0] = '1';
        ++exponent;
      }
    }
  }
  std::string text;
  text.reserve(static_cast<std::size_t>(std::max(width, digitCount + 8)));
  text.push_back(negative ? '-' : ' ');
  text.push_back(digits[0]);
  text.push_back('.');
  text.append(digits, 1);
  text.push_back('E');
  text.push_back(exponent < 0 ? '-' : '+');
  const int magnitude = std::abs(exponent);
  if (magnitude < 10) text.push_back('0');
  text.append(std::to_string(magnitude));
  const std::size_t length = text.size();
  if (static_cast<std::size_t>(width) > length) text.insert(0, static_cast<std::size_t>(width) - length, ' ');
  return text;
}

std::string formatInteger(int value) { return std::to_string(value); }

}  // namespace standwave
