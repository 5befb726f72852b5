// The uncertainty of the mean attenuation.
#include "analysis/uncertainty.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "analysis/pattern_fit.h"
#include "analysis/student_t_table.h"

namespace standwave {

namespace {

// Copies one field of the records into a fixed array, so nothing is allocated; field picks which
// value to read.
template <typename Field>
MeanUncertainty ofField(const PeriodTable& table, Field field) {
  std::array<Real, kMaxPeriods> values{};
  // A count above kMaxPeriods is cut to it, so the loop cannot write past the array. Periods count
  // from 1, the array from 0.
  const int count = table.periodCount < kMaxPeriods ? table.periodCount : kMaxPeriods;
  for (int i = 1; i <= count; ++i) values[static_cast<std::size_t>(i - 1)] = field(slot(table, i));
  return meanUncertainty(std::span<const Real>(values.data(), static_cast<std::size_t>(count)));
}

}  // namespace

Real studentQuantile975(Real degreesOfFreedom) {
  constexpr Real kNormal = 1.959963984540054;
  // The negated comparison also catches NaN, which would pass a plain test for 0 or less.
  if (!(degreesOfFreedom > 0.0) || std::isinf(degreesOfFreedom)) return kNormal;
  const Real whole = std::floor(degreesOfFreedom);
  // Between 0 and 1 the floor is 0, which would index before the table, so the entry for 1 is
  // used.
  if (whole < 1.0) return kStudentT975[0];
  // The entry for nu sits at nu - 1. Rounding down, as from 2.23 to 2, picks the larger quantile
  // and so the wider interval.
  if (whole <= static_cast<Real>(kStudentT975.size())) return kStudentT975[static_cast<std::size_t>(whole) - 1];
  // Cornish-Fisher: t = z + g1/nu + g2/nu^2 + g3/nu^3 + g4/nu^4.
  const Real z = kNormal;
  const Real z2 = z * z;
  const Real z3 = z2 * z;
  const Real z5 = z3 * z2;
  const Real z7 = z5 * z2;
  const Real z9 = z7 * z2;
  const Real g1 = (z3 + z) / 4.0;
  const Real g2 = (5.0 * z5 + 16.0 * z3 + 3.0 * z) / 96.0;
  const Real g3 = (3.0 * z7 + 19.0 * z5 + 17.0 * z3 - 15.0 * z) / 384.0;
  const Real g4 = (79.0 * z9 + 776.0 * z7 + 1482.0 * z5 - 1920.0 * z3 - 945.0 * z) / 92160.0;
  const Real u = 1.0 / whole;
  // The series in Horner form, from the highest power of 1/nu inwards.
  return z + u * (g1 + u * (g2 + u * (g3 + u * g4)));
}

// Here 0 means no degrees of freedom, unlike in studentQuantile975, where it stands for infinitely
// many; hence the separate check.
Real studentT975(int degreesOfFreedom) {
  if (degreesOfFreedom < 1) return 0.0;
  return studentQuantile975(static_cast<Real>(degreesOfFreedom));
}

MeanUncertainty meanUncertainty(std::span<const Real> values) {
  MeanUncertainty result;
  result.count = static_cast<int>(values.size());
  if (values.empty()) return result;
  const Real sum = std::accumulate(values.begin(), values.end(), 0.0);  // in order, as the report's sum
  const Real n = static_cast<Real>(values.size());
  result.mean = sum / n;
  // A single value keeps its mean, and the division by n - 1 = 0 below is never reached.
  if (values.size() < 2) return result;
  const Real mean = result.mean;
  const Real squares = std::accumulate(values.begin(), values.end(), 0.0, [mean](Real total, Real value) {
    return total + (value - mean) * (value - mean);
  });
  const Real deviation = std::sqrt(squares / (n - 1.0));
  const Real error = deviation / std::sqrt(n);
  // For 1, 2 and 3 the deviation is 1, the error 0.577 and t at 2 degrees of freedom 4.303, so the
  // half width is 2.48.
  const Real halfWidth = studentT975(result.count - 1) * error;
  // Attenuations near the real range's end may square beyond it: no interval then.
  if (!std::isfinite(halfWidth)) return result;
  // The widths are stored only after the check above, so a result without an interval holds just
  // its count and mean.
  result.standardDeviation = deviation;
  result.standardError = error;
  result.halfWidth = halfWidth;
  result.hasInterval = true;
  return result;
}

AttenuationUncertainty attenuationUncertainty(const PeriodTable& table) {
  return {ofField(table, [](const PeriodRecord& period) { return period.a; }),
          ofField(table, [](const PeriodRecord& period) { return period.aAlt; })};
}

}  // namespace standwave
