// Number text grammar and conversion.
#include "input/number_text.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <string>

namespace standwave {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

int hexValue(char c) {
  if (isDigit(c)) return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// Takes an optional sign off the front; true when it was "-".
bool takeSign(std::string_view& text) {
  if (text.empty() || (text.front() != '+' && text.front() != '-')) return false;
  const bool negative = text.front() == '-';
  text.remove_prefix(1);
  return negative;
}

std::string_view takeDigits(std::string_view& text) {
  std::size_t count = 0;
  while (count < text.size() && isDigit(text[count])) ++count;
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

}  // namespace

std::optional<std::int16_t> parseIntegerText(std::string_view text) {
  const bool negative = takeSign(text);
  int base = 10;
  if (!text.empty() && text.front() == '$') {
    base = 16;
    text.remove_prefix(1);
  }
  if (text.empty()) return std::nullopt;
  // Accumulate with a ceiling so that long runs of digits cannot overflow.
  constexpr long kCeiling = 1L << 20;
  long magnitude = 0;
  for (const char c : text) {
    const int digit = base == 16 ? hexValue(c) : (isDigit(c) ? c - '0' : -1);
    if (digit < 0) return std::nullopt;
    magnitude = magnitude * base + digit;
    if (magnitude > kCeiling) magnitude = kCeiling;
  }
  const long value = negative ? -magnitude : magnitude;
  if (value < -32768 || value > 32767) return std::nullopt;
  return static_cast<std::int16_t>(value);
}

std::optional<Real> parseRealText(std::string_view text) {
  const bool negative = takeSign(text);
  const std::string_view whole = takeDigits(text);
  std::string_view fraction;
  bool point = false;
  if (!text.empty() && text.front() == '.') {
    point = true;
    text.remove_prefix(1);
    fraction = takeDigits(text);
  }
  if (whole.empty() && !point) return std::nullopt;
  int exponent = 0;
  if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
    text.remove_prefix(1);
    const bool negativeExponent = takeSign(text);
    const std::string_view digits = takeDigits(text);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
      exponent = exponent * 10 + (c - '0');
      if (exponent > 63) return std::nullopt;
    }
    if (negativeExponent) exponent = -exponent;
  }
  if (!text.empty()) return std::nullopt;

  // A number's run is at most 64 characters, so its normal form fits a fixed
  // buffer: no allocation per reading. strtod is correctly rounded in the C locale.
  if (whole.size() + fraction.size() > kLongestRealText) return std::nullopt;
  std::array<char, kLongestRealText + 16> normal{};
  std::size_t used = 0;
  const auto append = [&](std::string_view part) {
    part.copy(normal.data() + used, part.size());
    used += part.size();
  };
  append(whole.empty() ? std::string_view("0") : whole);
  append(".");
  append(fraction.empty() ? std::string_view("0") : fraction);
  // The exponent lies in -63..63: a sign and at most two digits.
  const int magnitude = exponent < 0 ? -exponent : exponent;
  normal[used++] = 'e';
  if (exponent < 0) normal[used++] = '-';
  if (magnitude >= 10) normal[used++] = static_cast<char>('0' + magnitude / 10);
  normal[used++] = static_cast<char>('0' + magnitude % 10);
  normal[used] = '\0';
  char* end = nullptr;
  const double value = std::strtod(normal.data(), &end);
  // A value beyond a double is as much out of range as one beyond 2^127.
  if (end != normal.data() + used || !std::isfinite(value)) return std::nullopt;
  if (value >= kRealLimit) return std::nullopt;
  if (value < kRealTiny) return 0.0;
  return negative ? -value : value;
}

}  // namespace standwave
