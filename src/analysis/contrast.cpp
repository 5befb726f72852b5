// Period contrast and attenuation.
#include "analysis/contrast.h"

#include "common/sites.h"

namespace standwave {

std::optional<Real> acceptedContrast(Real imax, Real imin) {
  const Real difference = realSubtract(imax, imin, site::kContrastDifference);
  const Real sum = realAdd(imax, imin, site::kContrastSum);
  const Real q = realDivide(difference, sum, site::kContrastQuotient);
  if (q > 0.0 && q < 1.0) return q;
  return std::nullopt;
}

Real logOfReflection() {
  return realAdd(realLn(0.142, site::kAttenuationLog), realLn(2.0, site::kAttenuationLog), site::kAttenuationLog);
}

Real attenuationFromContrast(Real k, Real guideLengthCm) {
  const Real t = realSubtract(logOfReflection(), realLn(k, site::kAttenuationLog), site::kAttenuationLogDifference);
  const Real f = realDivide(kAttenuationFactor, guideLengthCm, site::kAttenuationFactor);
  return realMultiply(f, t, site::kAttenuationProduct);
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
