// The TE10 formulas of a rectangular guide (Pozar, Microwave Engineering, 3.3).
#include "analysis/guide_theory.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <numbers>
#include <string>

namespace standwave {

namespace {

constexpr Real kPi = std::numbers::pi;

// Lower case, and without a dash or a blank: "WR-90", "wr90" and "Wr 90" meet.
std::string folded(std::string_view text) {
  std::string out;
  for (const char c : text) {
    if (c == '-' || c == ' ') continue;
    // Folds ASCII letters only, whatever the locale; other characters pass unchanged.
    out.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
  }
  return out;
}

// The formulas below work in SI units; sizes and frequencies are converted on the way in and
// results on the way out.
Real metres(Real mm) { return mm * 1e-3; }
Real hertz(Real gigahertz) { return gigahertz * 1e9; }

// 1 - (fc / f)^2, which is (lambda0 / lambda_g)^2.
Real aboveCutoff(const GuideSize& guide, Real frequencyGHz) {
  // The callers divide by the root of this, so the frequency must lie above cutoff: at cutoff it
  // is 0, below it the root is NaN. WR-90 at 10 GHz: 1 - 0.6557^2 = 0.570.
  const Real ratio = cutoffFrequencyGHz(guide) / frequencyGHz;
  return 1.0 - ratio * ratio;
}

}  // namespace

std::optional<NamedGuide> namedGuide(std::string_view name) {
  const std::string key = folded(name);
  // Both sides are folded, since the table's names carry capitals and a dash.
  const auto* const found = std::find_if(std::begin(kNamedGuides), std::end(kNamedGuides),
                                         [&](const NamedGuide& guide) { return folded(guide.name) == key; });
  if (found == std::end(kNamedGuides)) return std::nullopt;
  return *found;
}

std::optional<NamedMetal> namedMetal(std::string_view name) {
  const std::string key = folded(name) == "aluminum" ? std::string("aluminium") : folded(name);
  // Only the key is folded here, so a name in kNamedMetals must be lower case without dash or
  // blank to be found.
  const auto* const found = std::find_if(std::begin(kNamedMetals), std::end(kNamedMetals),
                                         [&](const NamedMetal& metal) { return metal.name == key; });
  if (found == std::end(kNamedMetals)) return std::nullopt;
  return *found;
}

Real cutoffFrequencyGHz(const GuideSize& guide) { return kSpeedOfLight / (2.0 * metres(guide.widthMm)) * 1e-9; }

Real guideWavelengthMm(const GuideSize& guide, Real frequencyGHz) {
  // For WR-90 at 10 GHz, 29.98 mm in free space becomes 29.98 / sqrt(0.570) = 39.7 mm in the
  // guide.
  const Real lambda0Mm = kSpeedOfLight / hertz(frequencyGHz) * 1e3;
  return lambda0Mm / std::sqrt(aboveCutoff(guide, frequencyGHz));
}

Real waveImpedanceOhm(const GuideSize& guide, Real frequencyGHz) {
  return kFreeSpaceImpedance / std::sqrt(aboveCutoff(guide, frequencyGHz));
}

Real surfaceResistanceOhm(Real frequencyGHz, Real sigma) {
  const Real omega = 2.0 * kPi * hertz(frequencyGHz);
  // Sigma must be above 0. Copper at 10 GHz gives about 0.026 ohm.
  return std::sqrt(omega * kVacuumPermeability / (2.0 * sigma));
}

Real wallAttenuationNpPerM(const GuideSize& guide, Real frequencyGHz, Real sigma) {
  const Real a = metres(guide.widthMm);
  const Real b = metres(guide.heightMm);
  const Real k = 2.0 * kPi * hertz(frequencyGHz) / kSpeedOfLight;
  // The phase constant 2 pi / lambda_g, in radians per metre.
  const Real beta = k * std::sqrt(aboveCutoff(guide, frequencyGHz));
  const Real a3 = a * a * a;
  // WR-90 in copper at 10 GHz comes to about 0.0125 Np/m, which decibelsPerCm turns into 0.00108
  // dB/cm.
  return surfaceResistanceOhm(frequencyGHz, sigma) * (2.0 * b * kPi * kPi + a3 * k * k) /
         (a3 * b * beta * k * kFreeSpaceImpedance);
}

Real decibelsPerCm(Real nepersPerMetre) { return nepersPerMetre * (20.0 / std::numbers::ln10) / 100.0; }

Real frequencyFromGuideWavelengthGHz(const GuideSize& guide, Real wavelengthMm) {
  // Inverts guideWavelengthMm: 39.7 mm in WR-90 gives 10 GHz back. The sum under the root keeps
  // the result above cutoff for any finite wavelength.
  const Real inverseGuide = 1.0 / metres(wavelengthMm);
  const Real inverseCutoff = 1.0 / (2.0 * metres(guide.widthMm));
  return kSpeedOfLight * std::sqrt(inverseGuide * inverseGuide + inverseCutoff * inverseCutoff) * 1e-9;
}

Real frequencySensitivityGHzPerMm(const GuideSize& guide, Real wavelengthMm) {
  // The result is negative, as a longer guide wavelength means a lower frequency: about -0.144 GHz
  // per mm for WR-90 at 39.7 mm.
  const Real f = hertz(frequencyFromGuideWavelengthGHz(guide, wavelengthMm));
  const Real lambda = metres(wavelengthMm);
  // Hz per m is 1e-9 GHz per 1e3 mm.
  return -kSpeedOfLight * kSpeedOfLight / (f * lambda * lambda * lambda) * 1e-12;
}

}  // namespace standwave
