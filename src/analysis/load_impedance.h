// The load's impedance from the pattern's minima and a short circuit's: the
// classic slotted-line method, with uncertainties carried through.
#pragma once

#include <array>
#include <string_view>

#include "analysis/pattern_fit.h"
#include "common/measurement.h"
#include "common/real.h"

namespace standwave {

// What the impedance is read from: the reflection at the probe, the guide
// wavelength and the position of one minimum of the pattern, with their
// covariance. The fit of the whole pattern, or patternMinimum below, fills it.
struct PatternMinimum {
  bool known = false;
  Real reflection = 0.0;    // |G| at the probe
  Real wavelengthMm = 0.0;  // lambda_g
  Real minimumMm = 0.0;     // a minimum's position, sample 1 at 0 mm
  // Of (reflection, wavelengthMm, minimumMm), in that order.
  std::array<std::array<Real, 3>, 3> covariance{};
  Real degreesOfFreedom = 0.0;  // for the 95 % intervals; 0 for infinitely many
  std::string_view source{};    // "fit" (the fit of the whole pattern) or "sinusoid" (patternMinimum)
};

// The record from the fit of the whole pattern (converged): |G| at the first
// reading, lambda_g in mm and the fitted minimum nearest `shortMinimumMm`,
// with `stepMm` between readings. The fit gives each one's standard
// uncertainty, not their covariance: they are taken as uncorrelated, which a
// minimum near the short's leaves the load's distance little sensitive to.
// Not known when the fit has no minimum or no step.
PatternMinimum patternFromFit(const PatternFit& fit, Real stepMm, Real shortMinimumMm);

// The pattern of a lossless slotted section seen through a detector of law
// N (readings proportional to |V|^N): reading^(2/N) = A + B cos(kz) + C sin(kz)
// with k = 4 pi / lambda_g, fitted by Gauss-Newton from the best k on a grid
// within 30 % of the one of `wavelengthGuessMm`,
// over the readings 1..n at `stepMm` apart. Then |G| = (1 - sqrt(1 - r^2)) / r
// with r = sqrt(B^2 + C^2) / A, the minimum nearest the record's middle,
// and their covariance from s^2 (J^T J)^-1 by first-order propagation.
// Not known when the readings do not fit (fewer than 8, no ripple, no
// convergence, or a |G| outside (0, 1)).
PatternMinimum patternMinimum(const SampleSeries& series, Real stepMm, Real wavelengthGuessMm, Real law = 1.0);

// Which way the recording's positions grow.
enum class AxisToward { kGenerator, kLoad };

struct ImpedanceSettings {
  Real shortMinimumMm = 0.0;  // a minimum recorded with a short in place of the load
  AxisToward axis = AxisToward::kGenerator;
  Real referenceOhm = 0.0;  // the guide's wave impedance, for ohms; 0 for none
  // The test guide's loss and length between the slotted section and the
  // load: |G| is referred to the load by exp(2 alpha L); 0 for a lossless line.
  Real attenuationNpPerMm = 0.0;
  Real lengthMm = 0.0;
};

struct LoadImpedance {
  FitQuantity distanceMm;  // d: from the short's minimum to the load's next one towards the generator
  FitQuantity reflection;  // |G_L| at the load
  FitQuantity phaseDeg;    // theta = pi + 2 beta d, in (-180, 180]
  FitQuantity real;        // of z_L = (1 + G_L) / (1 - G_L), normalized
  FitQuantity imag;
  bool inOhms = false;  // with a reference impedance
  Real referenceOhm = 0.0;
  FitQuantity realOhm;
  FitQuantity imagOhm;
  // The reflection's real and imaginary part and their covariance, for the
  // Smith chart's ellipse of uncertainty.
  Real gammaRe = 0.0;
  Real gammaIm = 0.0;
  std::array<std::array<Real, 2>, 2> gammaCovariance{};
};

// The impedance of the load from `pattern` (known) and `settings`; the
// uncertainties from the pattern's covariance by first-order propagation (the
// short's position taken as exact), the intervals from Student's t.
LoadImpedance loadImpedance(const PatternMinimum& pattern, const ImpedanceSettings& settings);

}  // namespace standwave
