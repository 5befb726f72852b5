// A period's contrast and the attenuation in dB/cm that follows from a contrast.
#pragma once

#include <optional>

#include "analysis/period_table.h"

namespace standwave {

// The dB factor of the attenuation formula: exactly 4.34, not 10 / ln 10.
inline constexpr Real kAttenuationFactor = 4.34;

// How readings become contrasts and contrasts attenuations: the detector's law
// (readings proportional to |V|^law) and the load's reflection that the
// formula takes as its reference. The default is the formula as it always
// was: a linear detector and ln 0.142 + ln 2.0.
struct ContrastRule {
  Real law = 1.0;             // in (0, 4]; 1 reads the readings as they are
  Real loadReflection = 0.0;  // in (0, 1); 0: the formula's own 0.284
};

// Whether `rule` reads readings through their law-th roots.
inline bool takesRoots(const ContrastRule& rule) { return rule.law != 1.0; }

// A reading as the contrasts see it: its law-th root (a square root for the
// square law). Only for a reading above 0.
Real fieldOfReading(Real reading, const ContrastRule& rule);

// The load's reflection the formula refers to: 0.284 by default.
Real referenceReflection(const ContrastRule& rule);

// (imax - imin) / (imax + imin) when it lies inside the open interval (0, 1),
// else nothing; under a law other than linear, of the readings' law-th roots,
// and nothing when either reading is 0 or less. A sum of exactly 0 raises
// 200; a result beyond the range 205.
std::optional<Real> acceptedContrast(Real imax, Real imin, const ContrastRule& rule = {});

// (4.34 / L) * (ln G - ln k), in that order, for k inside (0, 1); G is the
// rule's load, or ln 0.142 + ln 2.0 by default. L = 0 raises 200; a result
// beyond the range 205.
Real attenuationFromContrast(Real k, Real guideLengthCm, const ContrastRule& rule = {});

// ln 0.142 + ln 2.0, the logarithm of the load's reflection 0.284, or ln G of
// the rule's load.
Real logOfReflection(const ContrastRule& rule = {});

// Computes k and a of slot periodCount (1..kMaxPeriods) from its readings; a
// contrast outside (0, 1) drops the period instead: the slot's k and a stay
// unwritten and periodCount goes back by one. Computing a retained period
// again writes the same values.
void computePeriodContrast(PeriodTable& table, Real guideLengthCm, const ContrastRule& rule = {});

}  // namespace standwave
