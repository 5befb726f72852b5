// Number text forms.
#include "output/number_format.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "output/decimal_digits.h"

namespace standwave {

namespace {

// formatReal's text without the blanks in front: at most 18 characters.
RealField exponentForm(Real value, int width) {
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
  // Sign, d.ddd, E, the exponent's sign and 2 or 3 digits.
  RealField form;
  std::size_t& length = form.length;
  form.text[length++] = negative ? '-' : ' ';
  form.text[length++] = digits[0];
  form.text[length++] = '.';
  for (int i = 1; i < digitCount; ++i) form.text[length++] = digits[static_cast<std::size_t>(i)];
  form.text[length++] = 'E';
  form.text[length++] = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  if (magnitude >= 100) form.text[length++] = static_cast<char>('0' + magnitude / 100);
  form.text[length++] = static_cast<char>('0' + magnitude / 10 % 10);
  form.text[length++] = static_cast<char>('0' + magnitude % 10);
  return form;
}

// The blanks that fill a text of `length` up to `width`.
std::size_t fillFor(int width, std::size_t length) {
  return static_cast<std::size_t>(std::max(width, 0)) > length ? static_cast<std::size_t>(width) - length : 0;
}

}  // namespace

std::string formatReal(Real value, int width) {
  const RealField form = exponentForm(value, width);
  std::string text(fillFor(width, form.length), ' ');
  text.append(form.view());
  return text;
}

RealField formatRealField(Real value, int width) {
  const RealField form = exponentForm(value, std::min(width, kWidestRealField));
  const std::size_t fill = fillFor(std::min(width, kWidestRealField), form.length);
  RealField field;
  std::fill_n(field.text.begin(), fill, ' ');
  std::copy_n(form.text.begin(), form.length, field.text.begin() + static_cast<std::ptrdiff_t>(fill));
  field.length = fill + form.length;
  return field;
}

std::string formatInteger(int value) { return std::to_string(value); }

CoordinateText coordinateText(double value) {
  // Clamped far off the canvas, within the integers and the text's 24 places.
  const long long hundredths = std::llround(std::clamp(value, -1e12, 1e12) * 100.0);
  const auto magnitude = static_cast<unsigned long long>(hundredths < 0 ? -hundredths : hundredths);
  unsigned long long whole = magnitude / 100;
  const unsigned long long part = magnitude % 100;
  // The digits of the whole part, last first, then turned around.
  std::array<char, 20> digits{};
  std::size_t count = 0;
  do {
    digits[count++] = static_cast<char>('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  CoordinateText out;
  if (hundredths < 0) out.text[out.size++] = '-';
  while (count > 0) out.text[out.size++] = digits[--count];
  if (part != 0) {
    out.text[out.size++] = '.';
    out.text[out.size++] = static_cast<char>('0' + part / 10);
    if (part % 10 != 0) out.text[out.size++] = static_cast<char>('0' + part % 10);
  }
  return out;
}

std::string trimmedReal(Real value, int width) {
  std::string text = formatReal(value, width);
  text.erase(0, text.find_first_not_of(' '));
  return text;
}

std::string realText(Real value) {
  assert(std::isfinite(value));
#if defined(__cpp_lib_to_chars) && __cpp_lib_to_chars >= 201611L
  std::array<char, 32> digits{};
  const std::to_chars_result end = std::to_chars(digits.data(), digits.data() + digits.size(), value);
  std::string text(digits.data(), end.ptr);
  if (text.find_first_of(".e") == std::string::npos) text.append(".0");
  return text;
#else
  return printfRealText(value);
#endif
}

std::string printfRealText(Real value) {
  assert(std::isfinite(value));
  std::array<char, 330> buffer{};  // the fixed form of the largest doubles has 309 digits
  const auto print = [&](const char* format, int precision) {
    const int length = std::snprintf(buffer.data(), buffer.size(), format, precision, value);
    return std::string(buffer.data(), static_cast<std::size_t>(std::max(length, 0)));
  };
  const auto readsBack = [&](const std::string& text) { return std::strtod(text.c_str(), nullptr) == value; };
  // The fewest correctly rounded significant digits that read back. Any text
  // of 15 digits or fewer that reads back is what rounding to 15 digits gives
  // (a double's neighbours lie closer than half a unit of the 15th digit), so
  // at most three tries find them: the page writes every reading this way at
  // each step of its slider.
  std::string exponent = print("%.*e", 14);
  const bool fifteen = readsBack(exponent);
  if (!fifteen) {
    exponent = print("%.*e", 15);
    if (!readsBack(exponent)) exponent = print("%.*e", 16);
  } else if (value != 0.0 && std::fabs(value) < DBL_MIN) {
    // A subnormal has fewer digits of its own: the first count that reads back.
    for (int precision = 0; precision < 14; ++precision) {
      std::string shorter = print("%.*e", precision);
      if (readsBack(shorter)) {
        exponent = std::move(shorter);
        break;
      }
    }
  }
  const std::size_t e = exponent.find('e');
  const int power = static_cast<int>(std::strtol(exponent.c_str() + e + 1, nullptr, 10));
  const bool negative = exponent[0] == '-';
  std::string digits = exponent.substr(negative ? 1 : 0, e - (negative ? 1 : 0));
  digits.erase(std::remove(digits.begin(), digits.end(), '.'), digits.end());
  const std::size_t last = digits.find_last_not_of('0');
  if (fifteen) digits.erase(last == std::string::npos ? 1 : last + 1);
  const int count = static_cast<int>(digits.size());
  const auto sized = [](int n) { return static_cast<std::size_t>(n); };
  std::string shortExponent(negative ? "-" : "");
  shortExponent.append(digits, 0, 1);
  if (count > 1) shortExponent.append(".").append(digits, 1);
  const int magnitude = power < 0 ? -power : power;
  shortExponent.append(power < 0 ? "e-" : "e+").append(magnitude < 10 ? "0" : "").append(std::to_string(magnitude));
  std::string fixed(negative ? "-" : "");
  if (power >= count - 1) {
    // An integer: its exact digits, as to_chars gives them (the nearest text);
    // below 2^53 those are the digits found and zeros.
    if (std::fabs(value) < 0x1p53) {
      fixed.append(digits).append(sized(power - count + 1), '0');
    } else {
      fixed = print("%.*f", 0);
    }
  } else if (power >= 0) {
    fixed.append(digits, 0, sized(power + 1)).append(".").append(digits, sized(power + 1));
  } else {
    fixed.append("0.").append(sized(-power - 1), '0').append(digits);
  }
  std::string text = fixed.size() <= shortExponent.size() ? fixed : shortExponent;
  if (text.find_first_of(".e") == std::string::npos) text.append(".0");
  return text;
}

std::string printedFixed(double value, int decimals) {
  std::array<char, 330> text{};  // the fixed form of the largest doubles has 309 digits
  const int size = std::snprintf(text.data(), text.size(), "%.*f", decimals, value);
  return {text.data(), static_cast<std::size_t>(std::clamp(size, 0, static_cast<int>(text.size()) - 1))};
}

}  // namespace standwave
