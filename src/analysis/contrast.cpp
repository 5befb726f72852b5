// Period contrast and attenuation.
#include "analysis/contrast.h"

#include "common/sites.h"

namespace standwave {

namespace {

constexpr Location kDifferenceSite = site::kContrastDifference;
constexpr Location kSumSite = site::kContrastSum;
constexpr Location kQuotientSite = site::kContrastQuotient;
constexpr Location kLogSite = site::kAttenuationLog;
constexpr Location kLogDifferenceSite = site::kAttenuationLogDifference;
constexpr Location kFactorSite = site::kAttenuationFactor;
constexpr Location kProductSite = site::kAttenuationProduct;

}  // namespace

std::optional<Real> acceptedContrast(Real imax, Real imin) {
  const Real difference = realSubtract(imax, imin, kDifferenceSite);
  const Real sum = realAdd(imax, imin, kSumSite);
  const Real q = realDivide(difference, sum, kQuotientSite);
  if (q > 0.0 && q < 1.0) return q;
  return std::nullopt;
}

Real logOfReflection() { return realAdd(realLn(0.142, kLogSite), realLn(2.0, kLogSite), kLogSite); }

Real attenuationFromContrast(Real k, Real guideLengthCm) {
  const Real t = realSubtract(logOfReflection(), realLn(k, kLogSite), kLogDifferenceSite);
  const Real f = realDivide(kAttenuationFactor, guideLengthCm, kFactorSite);
  return realMultiply(f, t, kProductSite);
}

void computePeriodContrast(PeriodTable& table, Real guideLengthCm) {
  PeriodRecord& period = slot(table, table.periodCount);
  const std::optional<Real> k = acceptedContrast(period.imax, period.imin);
  if (!k) {
    --table.periodCount;
    return;
  }
  period.k = *k;
  period.a = attenuationFromContrast(*k, guideLengthCm);
}

}  // namespace standwave
