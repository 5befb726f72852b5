// How far the mean attenuation may lie from the guide's own: the spread of
// the periods' values, the standard error of their mean and its 95 % interval.
#pragma once

#include <span>

#include "analysis/period_table.h"

namespace standwave {

// The uncertainty of the mean of n values. With n = 1 there is no spread to
// measure, so no interval: hasInterval is false and the three widths are 0.
struct MeanUncertainty {
  int count = 0;
  Real mean = 0.0;
  Real standardDeviation = 0.0;  // sample form: sqrt(sum of (x - mean)^2 / (n - 1))
  Real standardError = 0.0;      // standardDeviation / sqrt(n)
  Real halfWidth = 0.0;          // t(97.5 %, n - 1) x standardError: mean +- halfWidth holds 95 %
  bool hasInterval = false;      // n >= 2 and every width within the real range
};

// Both series of a run: the attenuations a and the alternative ones aAlt.
struct AttenuationUncertainty {
  MeanUncertainty a;
  MeanUncertainty aAlt;
};

// The two-sided 95 % quantile of Student's t (its 97.5 % point) for 1 or more
// degrees of freedom (studentQuantile975); 0 below 1.
Real studentT975(int degreesOfFreedom);

// The 97.5 % point of Student's t for `degreesOfFreedom` > 0, truncated to a
// whole number as the GUM does for effective degrees of freedom: Boost.Math's
// quantiles for 1 to 1000 (src/analysis/student_t_table.h, written by
// tools/make_student_t.cpp), the Cornish-Fisher expansion to 1/nu^4 beyond
// (within 1e-12 there); the normal's 1.959963984540054 for infinitely many
// (0 or less, or infinity, stands for that). Basic operations only, so every
// build gives the same bits.
Real studentQuantile975(Real degreesOfFreedom);

// The uncertainty of the mean of `values`; count 0 gives all zeros.
MeanUncertainty meanUncertainty(std::span<const Real> values);

// The uncertainty of the mean a and the mean aAlt over periods 1..periodCount.
AttenuationUncertainty attenuationUncertainty(const PeriodTable& table);

}  // namespace standwave
