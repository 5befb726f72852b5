// Number text forms.
#include "output/number_format.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

#include "output/decimal_digits.h"

namespace standwave {

std::string formatReal(Real value, int width) {
  const int digitCount = std::min(11, std::max(2, width - 6));
  std::array<char, 11> digits{};
  digits.fill('0');
  int exponent = 0;
  const bool negative = value < 0.0;
  if (value != 0.0) {
    const RoundedDigits rounded = roundedDecimal(std::fabs(value), digitCount);
    std::copy_n(rounded.digits.begin(), digitCount, digits.begin());
    exponent = rounded.exponent;
  }
  // Sign, d.ddd, E, the exponent's sign and 2 or 3 digits: at most 18 characters.
  std::array<char, 24> form{};
  std::size_t length = 0;
  form[length++] = negative ? '-' : ' ';
  form[length++] = digits[0];
  form[length++] = '.';
  for (int i = 1; i < digitCount; ++i) form[length++] = digits[static_cast<std::size_t>(i)];
  form[length++] = 'E';
  form[length++] = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) form[length++] = static_cast<char>('0' + magnitude / 100);
  form[length++] = static_cast<char>('0' + magnitude / 10 % 10);
  form[length++] = static_cast<char>('0' + magnitude % 10);
  const std::size_t fill =
      static_cast<std::size_t>(std::max(width, 0)) > length ? static_cast<std::size_t>(width) - length : 0;
  std::string text(fill, ' ');
  text.append(form.data(), length);
  return text;
}

std::string formatInteger(int value) { return std::to_string(value); }

}  // namespace standwave
