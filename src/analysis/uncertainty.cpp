// The uncertainty of the mean attenuation.
#include "analysis/uncertainty.h"

#include <array>
#include <cmath>
#include <cstddef>
#include <numeric>

#include "analysis/pattern_fit.h"

namespace standwave {

namespace {

template <typename Field>
MeanUncertainty ofField(const PeriodTable& table, Field field) {
  std::array<Real, kMaxPeriods> values{};
  const int count = table.periodCount < kMaxPeriods ? table.periodCount : kMaxPeriods;
  for (int i = 1; i <= count; ++i) values[static_cast<std::size_t>(i - 1)] = field(slot(table, i));
  return meanUncertainty(std::span<const Real>(values.data(), static_cast<std::size_t>(count)));
}

}  // namespace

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
  if (values.size() < 2) return result;
  const Real mean = result.mean;
  const Real squares = std::accumulate(values.begin(), values.end(), 0.0, [mean](Real total, Real value) {
    return total + (value - mean) * (value - mean);
  });
  const Real deviation = std::sqrt(squares / (n - 1.0));
  const Real error = deviation / std::sqrt(n);
  const Real halfWidth = studentT975(result.count - 1) * error;
  // Attenuations near the real range's end may square beyond it: no interval then.
  if (!std::isfinite(halfWidth)) return result;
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
