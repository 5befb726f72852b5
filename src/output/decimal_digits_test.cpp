// Exact decimal digits at the edges of the double range, at ties and where
// a carry moves the exponent.
#include "output/decimal_digits.h"

#include <gtest/gtest.h>

#include <string>

namespace standwave {
namespace {

TEST(DecimalDigits, ExactValuesRoundHalfUp) {
  const struct {
    double value;
    int count;
    const char* digits;
    int exponent;
  } cases[] = {
      {5e-324, 1, "5", -324},  // the least subnormal, 4.94...e-324
      {5e-324, 17, "49406564584124654", -324},
      {2.2250738585072014e-308, 11, "22250738585", -308},
      {1.7976931348623157e308, 11, "17976931349", 308},
      {1.7976931348623157e308, 17, "17976931348623157", 308},
      {0x1p-128, 17, "29387358770557188", -39},
      {0.5, 1, "5", -1},
      {9.5, 1, "1", 1},    // a tie rounds up, and the carry raises the exponent
      {0.95, 1, "9", -1},  // 0.9499999999999999555910790149937... in binary
      {0.95, 17, "94999999999999996", -1},
      {1e23, 11, "10000000000", 23},
      {1e23, 17, "99999999999999992", 22},
      {9007199254740994.0, 17, "90071992547409940", 15},
      {123456789012345678.0, 17, "12345678901234568", 17},
      {0.1, 17, "10000000000000001", -1},
      {1.0, 11, "10000000000", 0},
  };
  for (const auto& c : cases) {
    const RoundedDigits rounded = roundedDecimal(c.value, c.count);
    EXPECT_EQ(std::string(rounded.digits.data(), static_cast<std::size_t>(c.count)), c.digits) << c.value;
    EXPECT_EQ(rounded.exponent, c.exponent) << c.value;
  }
}

}  // namespace
}  // namespace standwave
