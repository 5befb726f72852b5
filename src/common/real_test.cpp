// The real type's range, zero and fault rules.
#include "common/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace standwave {
namespace {

constexpr Location kHere{1, 1};

ErrorCode faultOf(auto operation) {
  try {
    operation();
  } catch (const Fault& fault) {
    return fault.code;
  }
  return static_cast<ErrorCode>(0);
}

TEST(Real, RangeBoundaries) {
  EXPECT_EQ(checkedResult(std::nextafter(kRealLimit, 0.0), kHere), std::nextafter(kRealLimit, 0.0));
  EXPECT_EQ(faultOf([] { checkedResult(kRealLimit, kHere); }), ErrorCode::kRealOverflow);
  EXPECT_EQ(faultOf([] { checkedResult(-kRealLimit, kHere); }), ErrorCode::kRealOverflow);
  EXPECT_EQ(faultOf([] { checkedResult(std::numeric_limits<double>::infinity(), kHere); }), ErrorCode::kRealOverflow);
  EXPECT_EQ(faultOf([] { checkedResult(std::nan(""), kHere); }), ErrorCode::kInvalidRealOperation);
  EXPECT_EQ(checkedResult(kRealTiny, kHere), kRealTiny);
  EXPECT_EQ(checkedResult(std::nextafter(kRealTiny, 0.0), kHere), 0.0);
  EXPECT_FALSE(std::signbit(checkedResult(-std::nextafter(kRealTiny, 0.0), kHere)));
  EXPECT_FALSE(std::signbit(checkedResult(-0.0, kHere)));
}

TEST(Real, OperationsFollowTheRules) {
  EXPECT_EQ(faultOf([] { realDivide(1.0, 0.0, kHere); }), ErrorCode::kDivisionByZero);
  EXPECT_EQ(faultOf([] { realDivide(0.0, 0.0, kHere); }), ErrorCode::kDivisionByZero);
  EXPECT_EQ(faultOf([] { realDivide(0.0, -0.0, kHere); }), ErrorCode::kDivisionByZero);
  EXPECT_FALSE(std::signbit(realDivide(0.0, -3.0, kHere)));
  EXPECT_FALSE(std::signbit(realMultiply(-2.0, 0.0, kHere)));
  EXPECT_EQ(faultOf([] { realMultiply(1e20, 1e20, kHere); }), ErrorCode::kRealOverflow);
  EXPECT_EQ(realMultiply(1e-20, 1e-20, kHere), 0.0);
  EXPECT_EQ(faultOf([] { realAdd(1.6e38, 1.6e38, kHere); }), ErrorCode::kRealOverflow);
  EXPECT_EQ(faultOf([] { realLn(0.0, kHere); }), ErrorCode::kInvalidRealOperation);
  EXPECT_EQ(faultOf([] { realSqrt(-1.0, kHere); }), ErrorCode::kInvalidRealOperation);
  EXPECT_EQ(realSubtract(3.0, 3.0, kHere), 0.0);
  EXPECT_FALSE(std::signbit(realSubtract(-3.0, -3.0, kHere)));
}

}  // namespace
}  // namespace standwave
