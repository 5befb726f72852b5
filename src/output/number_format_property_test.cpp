// formatReal against double-conversion's exponential form, which also rounds
// ties up on the magnitude: random doubles over the real type's range and
// constructed exact ties.
#include <double-conversion/double-conversion.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>

#include "common/real.h"
#include "output/number_format.h"

namespace standwave {
namespace {

std::string reference(double value) {
  using double_conversion::DoubleToStringConverter;
  static const DoubleToStringConverter converter(DoubleToStringConverter::EMIT_POSITIVE_EXPONENT_SIGN, "inf", "nan",
                                                 'E', 0, 0, 0, 0, 2);
  char buffer[64];
  double_conversion::StringBuilder builder(buffer, sizeof buffer);
  converter.ToExponential(value, 10, &builder);
  const std::string text = builder.Finalize();
  return value < 0 ? text : " " + text;
}

double fromBits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

TEST(FormatRealProperty, AgreesOnRandomDoublesOverTheRange) {
  std::mt19937_64 random(20261222);
  const std::uint64_t low = 0x37F0000000000000ULL;   // 2^-128
  const std::uint64_t high = 0x47E0000000000000ULL;  // 2^127
  std::uniform_int_distribution<std::uint64_t> bits(low, high - 1);
  for (int i = 0; i < 4'000'000; ++i) {
    double value = fromBits(bits(random));
    if (i % 2 == 1) value = -value;
    const std::string ours = formatReal(value, 17);
    ASSERT_EQ(ours, reference(value)) << std::hexfloat << value;
  }
}

TEST(FormatRealProperty, AgreesOnExactTies) {
  // An 11-digit integer plus 0.5 is exact in binary and its twelfth digit is a 5 with
  // nothing after it; scaling by a power of two keeps it exact (and a tie or not).
  std::mt19937_64 random(7);
  std::uniform_int_distribution<std::int64_t> mantissa(10'000'000'000LL, 99'999'999'999LL);
  for (int i = 0; i < 200'000; ++i) {
    const double tie = static_cast<double>(mantissa(random)) + 0.5;  // 11 digits then an exact 5
    for (const double value : {tie, -tie, tie / 1024.0, tie * 1024.0}) {
      ASSERT_EQ(formatReal(value, 17), reference(value)) << std::hexfloat << value;
    }
  }
}

TEST(FormatRealProperty, AgreesNextToTiesWhereSeventeenDigitsCannotDecide) {
  // The neighbours of an exact tie and of a decimal tie that binary cannot hold
  // have 17-digit forms ending in 5000...0, 4999...9 or 5000...1 after the
  // eleventh digit; only the exact expansion tells which way they round.
  std::mt19937_64 random(11);
  std::uniform_int_distribution<std::int64_t> mantissa(10'000'000'000LL, 99'999'999'999LL);
  std::uniform_int_distribution<int> power(-30, 30);
  for (int i = 0; i < 40'000; ++i) {
    const double exactTie = static_cast<double>(mantissa(random)) + 0.5;
    const double decimalTie = (static_cast<double>(mantissa(random)) + 0.5) * std::pow(10.0, power(random));
    for (const double tie : {exactTie, decimalTie, exactTie / 4096.0}) {
      double value = tie;
      for (int step = 0; step < 3; ++step) value = std::nextafter(value, 0.0);
      for (int step = 0; step < 7; ++step, value = std::nextafter(value, INFINITY)) {
        if (!(std::fabs(value) >= kRealTiny && std::fabs(value) < kRealLimit)) continue;
        ASSERT_EQ(formatReal(value, 17), reference(value)) << std::hexfloat << value;
        ASSERT_EQ(formatReal(-value, 17), reference(-value)) << std::hexfloat << value;
      }
    }
  }
}

}  // namespace
}  // namespace standwave
