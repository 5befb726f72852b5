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

// takeDigits for the digits of the significand, which it also accumulates.
constexpr std::size_t kExactDigits = 15;  // 10^15 < 2^53
std::string_view takeSignificandDigits(std::string_view& text, RealTextParts& parts) {
  std::size_t count = 0;
  for (; count < text.size() && isDigit(text[count]); ++count) {
    const auto digit = static_cast<std::uint64_t>(text[count] - '0');
    if (parts.significand == 0 && digit == 0) continue;  // leading zeros add nothing
    if (++parts.significantDigits <= kExactDigits) parts.significand = parts.significand * 10 + digit;
  }
  const std::string_view digits = text.substr(0, count);
  text.remove_prefix(count);
  return digits;
}

// Powers of ten that a double holds exactly.
constexpr std::array<double, 23> kExactPowersOfTen = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};

// The value of whole.fraction x 10^exponent when its digits form an integer
// below 2^53 and the remaining power of ten is exact: then one multiplication
// or division of two exact doubles, rounded once, is the correctly rounded
// value. Nothing for other texts, which strtod converts.
std::optional<double> exactlyRepresentedQuotient(const RealTextParts& parts) {
  if (parts.significantDigits > kExactDigits) return std::nullopt;
  const int power = parts.exponent - static_cast<int>(parts.fraction.size());
  if (power < -22 || power > 22) return std::nullopt;
  const auto value = static_cast<double>(parts.significand);
  const double scale = kExactPowersOfTen[static_cast<std::size_t>(power < 0 ? -power : power)];
  return power < 0 ? value / scale : value * scale;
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

std::optional<RealTextParts> scanRealText(std::string_view text) {
  RealTextParts parts;
  parts.negative = takeSign(text);
  parts.whole = takeSignificandDigits(text, parts);
  bool point = false;
  if (!text.empty() && text.front() == '.') {
    point = true;
    text.remove_prefix(1);
    parts.fraction = takeSignificandDigits(text, parts);
  }
  if (parts.whole.empty() && !point) return std::nullopt;
  if (!text.empty() && (text.front() == 'E' || text.front() == 'e')) {
    text.remove_prefix(1);
    const bool negativeExponent = takeSign(text);
    const std::string_view digits = takeDigits(text);
    if (digits.empty()) return std::nullopt;
    for (const char c : digits) {
      parts.exponent = parts.exponent * 10 + (c - '0');
      if (parts.exponent > 63) return std::nullopt;
    }
    if (negativeExponent) parts.exponent = -parts.exponent;
  }
  if (!text.empty()) return std::nullopt;
  return parts;
}

namespace {

// The correctly rounded magnitude by strtod, which is correctly rounded in the
// C locale. A number's run is at most 64 characters, so its normal form fits a
// fixed buffer: no allocation per reading.
std::optional<double> strtodMagnitude(const RealTextParts& parts) {
  if (parts.whole.size() + parts.fraction.size() > kLongestRealText) return std::nullopt;
  std::array<char, kLongestRealText + 16> normal{};
  std::size_t used = 0;
  const auto append = [&](std::string_view part) {
    part.copy(normal.data() + used, part.size());
    used += part.size();
  };
  append(parts.whole.empty() ? std::string_view("0") : parts.whole);
  append(".");
  append(parts.fraction.empty() ? std::string_view("0") : parts.fraction);
  // The exponent lies in -63..63: a sign and at most two digits.
  const int magnitude = parts.exponent < 0 ? -parts.exponent : parts.exponent;
  normal[used++] = 'e';
  if (parts.exponent < 0) normal[used++] = '-';
  if (magnitude >= 10) normal[used++] = static_cast<char>('0' + magnitude / 10);
  normal[used++] = static_cast<char>('0' + magnitude % 10);
  normal[used] = '\0';
  char* end = nullptr;
  const double value = std::strtod(normal.data(), &end);
  // A value beyond a double is as much out of range as one beyond 2^127.
  if (end != normal.data() + used || !std::isfinite(value)) return std::nullopt;
  return value;
}

}  // namespace

std::optional<Real> realFromParts(const RealTextParts& parts) {
  std::optional<double> magnitude = exactlyRepresentedQuotient(parts);
  if (!magnitude) magnitude = strtodMagnitude(parts);
  if (!magnitude || *magnitude >= kRealLimit) return std::nullopt;
  if (*magnitude < kRealTiny) return 0.0;
  return parts.negative ? -*magnitude : *magnitude;
}

std::optional<Real> parseRealText(std::string_view text) {
  const std::optional<RealTextParts> parts = scanRealText(text);
  if (!parts) return std::nullopt;
  return realFromParts(*parts);
}

}  // namespace standwave
