// Number text grammar: integers, $ hexadecimal, reals and their limits.
#include "input/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <random>
#include <string>

namespace standwave {
namespace {

// An empty `value` means that the text must be refused. It is an int, wider than the parser's 16
// bits, so a wrapped result could not pass for the expected number.
struct IntegerCase {
  const char* text;
  std::optional<int> value;
};

// The sign is applied before the range check, so "-$8000" gives -32768 while "$8000" is 32768 and
// refused. "65537" would be 1 if it wrapped to 16 bits. The run of nines stops at the ceiling of
// 2^20, still out of range, while leading zeros keep the magnitude at 0 until the 5.
TEST(ParseIntegerText, Grammar) {
  const IntegerCase cases[] = {
      {"0", 0},
      {"7", 7},
      {"+7", 7},
      {"-15", -15},
      {"32767", 32767},
      {"-32768", -32768},
      {"32768", {}},
      {"-32769", {}},
      {"65537", {}},
      {"$7FFF", 32767},
      {"$7fff", 32767},
      {"-$8000", -32768},
      {"$8000", {}},
      {"$FFFF", {}},
      {"+$a", 10},
      {"$", {}},
      {"", {}},
      {"+", {}},
      {"-", {}},
      {"1.0", {}},
      {"12a", {}},
      {"$G", {}},
      {"1 ", {}},
      {"--1", {}},
      {"0000000000000000000000000000005", 5},
      {"99999999999999999999999999999999", {}},
  };
  for (const auto& c : cases) {
    const auto parsed = parseIntegerText(c.text);
    // This asks whether a value is expected, not whether it is nonzero: the case "0" takes this
    // branch too.
    if (c.value) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      EXPECT_EQ(*parsed, *c.value) << c.text;
    } else {
      EXPECT_FALSE(parsed.has_value()) << c.text;
    }
  }
}

struct RealCase {
  const char* text;
  std::optional<double> value;
};

// Refusals come from two stages. "0e64" fails in the scan, whose exponent limit holds even for a
// zero, while "1e63" scans well and is refused by realFromParts for its magnitude. "1e0000038"
// passes because the exponent's value is limited, not its count of digits.
TEST(ParseRealText, Grammar) {
  const RealCase cases[] = {
      {"0", 0.0},
      {"12.5", 12.5},
      {"-12.5", -12.5},
      {"+.5", 0.5},
      {".", 0.0},
      {"-.", 0.0},
      {"5.", 5.0},
      {"1e3", 1000.0},
      {"1E+3", 1000.0},
      {"2.5e-1", 0.25},
      {".E5", 0.0},
      {"1e38", 1e38},
      {"1e-38", 1e-38},
      {"1e0000038", 1e38},
      {"0e63", 0.0},
      {"0e-63", 0.0},
      {"0e64", {}},
      {"0e-64", {}},
      {"1e63", {}},
      {"1e-63", 0.0},
      {"12,5", {}},
      {"12.5mV", {}},
      {"e5", {}},
      {"1e", {}},
      {"1e+", {}},
      {"", {}},
      {"+", {}},
      {"1..2", {}},
      {"inf", {}},
      {"nan", {}},
      {"0x10", {}},
      {"1.5.", {}},
      {"1.7014118346046923e38", {}},  // 2^127
      {"1.7014118347e38", {}},
      {"1.7014118346e38", 1.7014118346e38},
      {"-1.7014118346046923e38", {}},
      {"2.9e-39", 0.0},  // below 2^-128: becomes 0
      {"3e-39", 3e-39},
  };
  for (const auto& c : cases) {
    const auto parsed = parseRealText(c.text);
    if (c.value) {
      ASSERT_TRUE(parsed.has_value()) << c.text;
      // The comparison is exact, but -0.0 equals 0.0, so the sign of "-." needs the separate test
      // below.
      EXPECT_EQ(*parsed, *c.value) << c.text;
    } else {
      EXPECT_FALSE(parsed.has_value()) << c.text;
    }
  }
}

// "-1e-60" is a nonzero text that becomes zero: its magnitude lies below kRealTiny, and
// realFromParts returns 0.0 before it applies the sign.
TEST(ParseRealText, ZeroNeverCarriesASign) {
  for (const char* text : {"-0", "-0.0", "-.", "-0e5", "-1e-60"}) {
    const auto parsed = parseRealText(text);
    ASSERT_TRUE(parsed.has_value()) << text;
    EXPECT_FALSE(std::signbit(*parsed)) << text;
  }
}

TEST(ParseRealText, ConvertsWithCorrectRounding) {
  // Halfway between two doubles: 1 + 2^-53 rounds to even (1); a hair above it rounds up.
  EXPECT_EQ(*parseRealText("1.00000000000000011102230246251565404236316680908203125"), 1.0);
  EXPECT_EQ(*parseRealText("1.00000000000000011102230246251565404236316680908203126"), 1.0 + 0x1p-52);
  // One significant digit and a power of -1: this takes the exact quotient, 1 / 10, where the long
  // texts above go to strtod.
  EXPECT_EQ(*parseRealText("0.1"), 0.1);
  // 64 characters of digits stay exact to the last one read.
  const std::string sixtyFour = "1." + std::string(61, '0') + "1";
  EXPECT_EQ(*parseRealText(sixtyFour), 1.0);
}

TEST(ParseRealText, AgreesWithStrtodOnRandomTexts) {
  // Short texts take the exact quotient of two doubles, longer ones strtod:
  // both must give the correctly rounded value, on either side of the border.
  std::mt19937_64 random(97);
  std::uniform_int_distribution<int> digitCount(1, 19);
  std::uniform_int_distribution<int> digit(0, 9);
  // Exponents stay within the scan's -63..63, yet with up to 19 whole digits the values pass both
  // kRealLimit and kRealTiny.
  std::uniform_int_distribution<int> exponent(-40, 38);
  for (int i = 0; i < 300'000; ++i) {
    std::string whole;
    std::string fraction;
    for (int d = digitCount(random); d > 0; --d) whole.push_back(static_cast<char>('0' + digit(random)));
    // The count runs from -4 to 14, so some texts have no fraction and end in a bare point before
    // the "e".
    for (int d = digitCount(random) - 5; d > 0; --d) fraction.push_back(static_cast<char>('0' + digit(random)));
    const std::string text = whole + "." + fraction + "e" + std::to_string(exponent(random));
    const double expected = std::strtod(text.c_str(), nullptr);
    const auto parsed = parseRealText(text);
    if (!(expected < kRealLimit)) {
      EXPECT_FALSE(parsed.has_value()) << text;
    } else if (expected < kRealTiny) {
      // An empty optional never equals a number, so this also fails on a refusal.
      EXPECT_EQ(parsed, 0.0) << text;
    } else {
      ASSERT_EQ(parsed, expected) << text;
    }
  }
}

TEST(ParseRealText, AgreesWithStrtodWhereTheExactQuotientDecides) {
  // Texts that the exact quotient converts: at most 15 significant digits and
  // a remaining power of ten within 10^+-22, up to its edges.
  std::mt19937_64 random(2026);
  std::uniform_int_distribution<int> digitCount(1, 15);
  std::uniform_int_distribution<int> digit(0, 9);
  std::uniform_int_distribution<int> power(-22, 22);
  for (int i = 0; i < 300'000; ++i) {
    const int digits = digitCount(random);
    // Zero whole digits puts them all in the fraction, behind a lone "0" that does not count as
    // significant.
    std::uniform_int_distribution<int> wholeCount(0, digits);
    const int inWhole = wholeCount(random);
    // One text, digit by digit: no leading zero, then the fraction's digits.
    std::string text = inWhole == 0 ? "0" : std::string(1, static_cast<char>('1' + digit(random) % 9));
    for (int d = 1; d < inWhole; ++d) text.push_back(static_cast<char>('0' + digit(random)));
    text.push_back('.');
    for (int d = inWhole; d < digits; ++d) text.push_back(static_cast<char>('0' + digit(random)));
    // realFromParts subtracts the fraction's length from the exponent, so it is added here. With 5
    // digits, 2 of them whole, and a power of -22, the text says E-19, and -19 - 3 gives -22
    // again.
    const int exponent = power(random) + (digits - inWhole);
    text.push_back('E');
    text.append(std::to_string(exponent));
    const double expected = std::strtod(text.c_str(), nullptr);
    // No branch for the limits is needed: values stay below 10^37, and nonzero ones are at least
    // 10^-22.
    ASSERT_EQ(parseRealText(text), expected) << text;
  }
}

}  // namespace
}  // namespace standwave
