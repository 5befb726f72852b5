// Number text forms.
#include "output/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace standwave {

namespace {

// 17 significant digits, correctly rounded by printf, settle the rounding to
// at most 11 digits except when the digits after the rounding place lie at a
// tie or next to one; then the exact expansion decides. 770 fractional digits
// hold a double's whole decimal expansion (at most 767 significant digits).
constexpr int kShortPrecision = 16;
constexpr int kExactPrecision = 770;

// The significant digits and decimal exponent of a positive value, as printf
// writes them in the %.*e form: d.ddd...e±XX.
struct Expansion {
  std::array<char, kExactPrecision + 16> text;  // filled by expand, never read beyond what it wrote
  int digitCount = 0;                           // significant digits, at text[0] and text[2...]
  int exponent = 0;
  char digit(int index) const { return text[static_cast<std::size_t>(index == 0 ? 0 : index + 1)]; }
};

void expand(double magnitude, int precision, Expansion& out) {
  const int length = std::snprintf(out.text.data(), out.text.size(), "%.*e", precision, magnitude);
  out.digitCount = precision + 1;
  // The exponent follows the 'e' that stands right after the last digit.
  const char* exponentText = out.text.data() + precision + 3;
  const bool negative = *exponentText == '-';
  int exponent = 0;
  for (const char* c = exponentText + 1; c < out.text.data() + length; ++c) exponent = exponent * 10 + (*c - '0');
  out.exponent = negative ? -exponent : exponent;
}

// Whether the digits after the first `kept` lie within one unit of the last
// digit of a tie (4999...9, 5000...0 or 5000...1), where a 17-digit rounding
// cannot tell which side of the tie the exact value is on.
bool nearATie(const Expansion& expansion, int kept) {
  const int last = expansion.digitCount - 1;
  const char first = expansion.digit(kept);
  if (first == '4') {
    for (int i = kept + 1; i <= last; ++i)
      if (expansion.digit(i) != '9') return false;
    return true;
  }
  if (first != '5') return false;
  for (int i = kept + 1; i < last; ++i)
    if (expansion.digit(i) != '0') return false;
  return expansion.digit(last) <= '1';
}

}  // namespace

std::string formatReal(Real value, int width) {
  const int digitCount = std::min(11, std::max(2, width - 6));
  std::string digits(static_cast<std::size_t>(digitCount), '0');
  int exponent = 0;
  const bool negative = value < 0.0;
  if (value != 0.0) {
    Expansion expansion;
    expand(std::fabs(value), kShortPrecision, expansion);
    if (nearATie(expansion, digitCount)) expand(std::fabs(value), kExactPrecision, expansion);
    exponent = expansion.exponent;
    for (int i = 0; i < digitCount; ++i) digits[static_cast<std::size_t>(i)] = expansion.digit(i);
    if (expansion.digit(digitCount) >= '5') {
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
