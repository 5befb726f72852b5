// Checked arithmetic of the real type.
#include "common/real.h"

#include <cmath>

namespace standwave {

Real checkedResult(Real value, Location where) {
  if (std::isnan(value)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  const Real magnitude = std::fabs(value);
  if (magnitude >= kRealLimit) raiseFault(ErrorCode::kRealOverflow, where);
  if (magnitude < kRealTiny) return 0.0;  // also turns -0 into +0
  return value;
}

Real realAdd(Real left, Real right, Location where) { return checkedResult(left + right, where); }

Real realSubtract(Real left, Real right, Location where) { return checkedResult(left - right, where); }

Real realMultiply(Real left, Real right, Location where) { return checkedResult(left * right, where); }

Real realDivide(Real dividend, Real divisor, Location where) {
  if (divisor == 0.0) raiseFault(ErrorCode::kDivisionByZero, where);
  return checkedResult(dividend / divisor, where);
}

Real realLn(Real value, Location where) {
  if (!(value > 0.0)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  return checkedResult(std::log(value), where);
}

Real realSqrt(Real value, Location where) {
  if (value < 0.0 || std::isnan(value)) raiseFault(ErrorCode::kInvalidRealOperation, where);
  return checkedResult(std::sqrt(value), where);
}

}  // namespace standwave
