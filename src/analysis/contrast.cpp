// Period contrast and attenuation.
#include "analysis/contrast.h"

#include <cmath>

#include "common/sites.h"

namespace standwave {

// Turns a period's imax and imin into its contrast k and attenuation a, using real operations that
// are given a site for each step. computePeriodContrast works on the table's last slot and takes
// the logarithm of k only after acceptedContrast has let it through.
Real fieldOfReading(Real reading, const ContrastRule& rule) {
  // The square root is correctly rounded everywhere; a general power is the C library's.
  if (rule.law == 2.0) return std::sqrt(reading);
  return checkedResult(std::pow(reading, 1.0 / rule.law), site::kContrastQuotient);
}

Real referenceReflection(const ContrastRule& rule) { return rule.loadReflection > 0.0 ? rule.loadReflection : 0.284; }

std::optional<Real> acceptedContrast(Real imax, Real imin, const ContrastRule& rule) {
  if (takesRoots(rule)) {
    if (!(imax > 0.0 && imin > 0.0)) return std::nullopt;
    imax = fieldOfReading(imax, rule);
    imin = fieldOfReading(imin, rule);
  }
  const Real difference = realSubtract(imax, imin, site::kContrastDifference);
  const Real sum = realAdd(imax, imin, site::kContrastSum);
  const Real q = realDivide(difference, sum, site::kContrastQuotient);
  // Readings 130 and 70 give 60 / 200 = 0.3. Equal readings give 0 and an imin of 0 gives 1, both
  // refused.
  if (q > 0.0 && q < 1.0) return q;
  return std::nullopt;
}

Real logOfReflection(const ContrastRule& rule) {
  if (rule.loadReflection > 0.0) return realLn(rule.loadReflection, site::kAttenuationLog);
  // The sum may differ from ln 0.284 in its last digits, so merging the terms could change
  // results.
  return realAdd(realLn(0.142, site::kAttenuationLog), realLn(2.0, site::kAttenuationLog), site::kAttenuationLog);
}

Real attenuationFromContrast(Real k, Real guideLengthCm, const ContrastRule& rule) {
  // By default, k = 0.142 over 20 cm gives 0.217 * 0.693, about 0.150; a k above the reference
  // gives a negative attenuation.
  const Real t = realSubtract(logOfReflection(rule), realLn(k, site::kAttenuationLog), site::kAttenuationLogDifference);
  const Real f = realDivide(kAttenuationFactor, guideLengthCm, site::kAttenuationFactor);
  return realMultiply(f, t, site::kAttenuationProduct);
}

void computePeriodContrast(PeriodTable& table, Real guideLengthCm, const ContrastRule& rule) {
  PeriodRecord& period = slot(table, table.periodCount);
  const std::optional<Real> k = acceptedContrast(period.imax, period.imin, rule);
  if (!k) {
    --table.periodCount;
    return;
  }
  period.k = *k;
  period.a = attenuationFromContrast(*k, guideLengthCm, rule);
}

}  // namespace standwave
