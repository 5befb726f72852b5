// A period's contrast and the attenuation in dB/cm that follows from a contrast.
#pragma once

#include <optional>

#include "analysis/period_table.h"

namespace standwave {

// The dB factor of the attenuation formula: exactly 4.34, not 10 / ln 10.
inline constexpr Real kAttenuationFactor = 4.34;

// (imax - imin) / (imax + imin) when it lies inside the open interval (0, 1),
// else nothing. A sum of exactly 0 raises 200; a result beyond the range 205.
std::optional<Real> acceptedContrast(Real imax, Real imin);

// (4.34 / L) * ((ln 0.142 + ln 2.0) - ln k), in that order, for k inside
// (0, 1). L = 0 raises 200; a result beyond the range 205.
Real attenuationFromContrast(Real k, Real guideLengthCm);

// ln 0.142 + ln 2.0, the logarithm of the load's reflection 0.284.
Real logOfReflection();

// Computes k and a of slot periodCount (1..kMaxPeriods) from its readings; a
// contrast outside (0, 1) drops the period instead: the slot's k and a stay
// unwritten and periodCount goes back by one. Computing a retained period
// again writes the same values.
void computePeriodContrast(PeriodTable& table, Real guideLengthCm);

}  // namespace standwave
