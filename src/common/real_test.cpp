// The real type's range, zero and fault rules.
#include "common/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string_view>

#include "support/fault_test_support.h"

namespace standwave {
namespace {

// Pins the edges of the checked real type and the exact text it is written as. The first two tests
// drive checkedResult and the operations built on the same rules, reading the error number of each
// fault through faultCodeOf. The last two run tables of values through the text functions and
// compare character for character, since the same text is wanted on every system. The tests share
// only this arbitrary location, which no expectation looks at.
constexpr Location kHere{1, 1};

TEST(Real, RangeBoundaries) {
  EXPECT_EQ(checkedResult(std::nextafter(kRealLimit, 0.0), kHere), std::nextafter(kRealLimit, 0.0));
  EXPECT_EQ(faultCodeOf([] { checkedResult(kRealLimit, kHere); }), 205);
  EXPECT_EQ(faultCodeOf([] { checkedResult(-kRealLimit, kHere); }), 205);
  EXPECT_EQ(faultCodeOf([] { checkedResult(std::numeric_limits<double>::infinity(), kHere); }), 205);
  EXPECT_EQ(faultCodeOf([] { checkedResult(std::nan(""), kHere); }), 207);
  EXPECT_EQ(checkedResult(kRealTiny, kHere), kRealTiny);
  // The lower bound itself is kept, while the next double below it already becomes 0.
  EXPECT_EQ(checkedResult(std::nextafter(kRealTiny, 0.0), kHere), 0.0);
  // EXPECT_EQ cannot see a wrong sign here, because -0.0 compares equal to 0.0, so signbit is
  // asked.
  EXPECT_FALSE(std::signbit(checkedResult(-std::nextafter(kRealTiny, 0.0), kHere)));
  EXPECT_FALSE(std::signbit(checkedResult(-0.0, kHere)));
}

TEST(Real, OperationsFollowTheRules) {
  EXPECT_EQ(faultCodeOf([] { realDivide(1.0, 0.0, kHere); }), 200);
  EXPECT_EQ(faultCodeOf([] { realDivide(0.0, 0.0, kHere); }), 200);
  EXPECT_EQ(faultCodeOf([] { realDivide(0.0, -0.0, kHere); }), 200);
  EXPECT_FALSE(std::signbit(realDivide(0.0, -3.0, kHere)));
  EXPECT_FALSE(std::signbit(realMultiply(-2.0, 0.0, kHere)));
  // The product 1e40 fits a double easily; it is the type's own limit of about 1.7e38 that raises
  // 205.
  EXPECT_EQ(faultCodeOf([] { realMultiply(1e20, 1e20, kHere); }), 205);
  EXPECT_EQ(realMultiply(1e-20, 1e-20, kHere), 0.0);
  // Each operand is in range, but the sum 3.2e38 is not.
  EXPECT_EQ(faultCodeOf([] { realAdd(1.6e38, 1.6e38, kHere); }), 205);
  EXPECT_EQ(faultCodeOf([] { realLn(0.0, kHere); }), 207);
  EXPECT_EQ(faultCodeOf([] { realSqrt(-1.0, kHere); }), 207);
  EXPECT_EQ(realSubtract(3.0, 3.0, kHere), 0.0);
  EXPECT_FALSE(std::signbit(realSubtract(-3.0, -3.0, kHere)));
}

// The table goes beyond the real type's range on purpose: the text must also hold for plain
// doubles.
TEST(Real, ExponentTextHoldsAnyFiniteValue) {
  const struct {
    Real value;
    int digits;
    std::string_view text;
  } cases[] = {
      {1.49896229e32, 6, "1.49896e+32"},
      {-1.7e38, 6, "-1.70000e+38"},
      {std::numeric_limits<double>::max(), 6, "1.79769e+308"},
      {-std::numeric_limits<double>::max(), 2, "-1.8e+308"},
      {9.9999999e15, 3, "1.00e+16"},  // the rounding carries into the power
      {1e-20, 5, "1.0000e-20"},
      {2.6e-7, 1, "3e-07"},
      {std::numeric_limits<double>::denorm_min(), 3, "4.94e-324"},
      {0.0, 6, "0"},
      {std::nan(""), 6, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(exponentText(c.value, c.digits), c.text) << c.value;
}

TEST(Real, FixedAndPrintedTexts) {
  // With an infinite bound, only the scaled value's own limit of 1e15 switches a finite value to
  // exponent form.
  const Real kNone = std::numeric_limits<Real>::infinity();
  const struct {
    Real value;
    int decimals;
    Real exponentFrom;
    std::string_view text;
  } cases[] = {
      {0.125, 2, kNone, "0.13"},  // a tie rounds away from zero, unlike printf's
      {-0.125, 2, kNone, "-0.13"},
      {-0.004, 2, kNone, "0.00"},  // no sign on a zero
      {2.5, 0, kNone, "3"},
      {0.05, 3, kNone, "0.050"},
      {1234.5678, 1, kNone, "1234.6"},
      {3.0e-12, 17, kNone, "0.00000000000300000"},
      {999999999999.0, 3, kNone, "999999999999.000"},
      {1e12, 3, kNone, "1.00000e+12"},  // the scaled value reaches 1e15
      {1e14, 0, kNone, "100000000000000"},
      {1e15, 0, kNone, "1.00000e+15"},
      {999999999999.9, 1, 1e12, "999999999999.9"},
      {1e12, 1, 1e12, "1.00000e+12"},  // the caller's bound
      {-1e12, 2, 1e12, "-1.00000e+12"},
      {std::nan(""), 2, kNone, "0"},
      {-kNone, 1, kNone, "0"},
  };
  for (const auto& c : cases) EXPECT_EQ(fixedText(c.value, c.decimals, c.exponentFrom), c.text) << c.value;
  EXPECT_EQ(printedSignificant(0.123456, 4), "0.1235");
  // Four digits are asked for, but the %g form drops trailing zeros.
  EXPECT_EQ(printedSignificant(-1.5e-7, 4), "-1.5e-07");
  EXPECT_EQ(printedSignificant(-1.7976931348623157e308, 17), "-1.7976931348623157e+308");
}

}  // namespace
}  // namespace standwave
