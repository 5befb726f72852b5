// The measurement against the guide's TE10 theory: the guide wavelength, the
// frequency it implies, and the attenuation against what the walls lose.
#pragma once

#include <string_view>
#include <vector>

#include "analysis/findings.h"
#include "analysis/guide_theory.h"
#include "analysis/guide_wavelength.h"
#include "analysis/pattern_fit.h"

namespace standwave {

// A guide wavelength the run measured, with its standard uncertainty.
struct MeasuredWavelength {
  bool known = false;
  Real valueMm = 0.0;
  Real standardUncertaintyMm = 0.0;
  Real degreesOfFreedom = 0.0;  // effective; 0 stands for infinitely many
  std::string_view source{};    // "fit", or "minima" or "maxima" where the fit gave no result
};

// The estimate from the extremes' spacings: from the minima, or the maxima
// when the minima give none. Its uncertainty combines the spacings' scatter
// (the standard error of their mean, n - 1 degrees of freedom) with where a
// sampled extreme can lie (each within half a step: step / sqrt(12) per
// position, and the mean spans `spacings` of them), by Welch-Satterthwaite.
MeasuredWavelength measuredWavelength(const GuideWavelength& estimate, Real stepMm);

// The guide wavelength of the fit of the whole pattern (converged, with a
// step), its standard uncertainty and its n - 5 degrees of freedom.
MeasuredWavelength fittedWavelength(const PatternFit& fit);

// Warn of a mismatch when the wavelengths differ by more than this share of
// the theory's and more than this many standard uncertainties.
inline constexpr Real kWavelengthMismatchShare = 0.01;
inline constexpr Real kWavelengthMismatchUncertainties = 3.0;
// Warn when the measured attenuation is more than this many times the walls'.
inline constexpr Real kAboveWallsFactor = 10.0;

// Everything the report of the guide holds; a part whose settings were not
// given stays false and 0.
struct TheoryComparison {
  GuideSettings settings;
  Real cutoffGHz = 0.0;
  bool hasFrequency = false;  // --frequency: the guide wavelength and wave impedance
  Real guideWavelengthMm = 0.0;
  Real waveImpedanceOhm = 0.0;
  bool hasWall = false;  // --wall or --wall-conductivity: the wall loss
  Real surfaceResistanceOhm = 0.0;
  Real wallAttenuationDbPerCm = 0.0;
  MeasuredWavelength measured;  // with --step
  // With a measured wavelength: the frequency it implies.
  Real impliedFrequencyGHz = 0.0;
  Real impliedFrequencyUncertaintyGHz = 0.0;
  Real impliedFrequencyHalfWidth95GHz = 0.0;
  // With a measured wavelength and a frequency: measured minus theory.
  Real differenceMm = 0.0;
  Real differencePercent = 0.0;        // of the theory's value
  Real differenceUncertainties = 0.0;  // in standard uncertainties of the difference; 0 when that is 0
  bool hasAttenuation = false;         // a wall loss and a measured attenuation above 0
  Real measuredAttenuationDbPerCm = 0.0;
  Real attenuationOverWallLoss = 0.0;
};

// The comparison for `settings` (a guide given), with what the run measured:
// a guide wavelength (not known: none) and its mean attenuation in dB/cm.
TheoryComparison compareWithTheory(const GuideSettings& settings, const MeasuredWavelength& measured,
                                   Real measuredAttenuationDbPerCm);

// wavelength-mismatch, then attenuation-above-walls, each when it applies.
std::vector<Finding> theoryFindings(const TheoryComparison& comparison);

}  // namespace standwave
