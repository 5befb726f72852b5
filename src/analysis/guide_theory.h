// The textbook figures of a rectangular guide's TE10 mode: cutoff, guide
// wavelength, wall loss, and the frequency a measured guide wavelength implies.
#pragma once

#include <optional>
#include <string_view>

#include "common/real.h"

namespace standwave {

inline constexpr Real kSpeedOfLight = 299792458.0;             // m/s, exact
inline constexpr Real kVacuumPermeability = 1.25663706212e-6;  // H/m (CODATA 2018)
// The wave impedance of free space, mu0 c0, in ohms.
inline constexpr Real kFreeSpaceImpedance = kVacuumPermeability * kSpeedOfLight;

// A guide's inner cross-section in mm, width a above height b.
struct GuideSize {
  Real widthMm = 0.0;
  Real heightMm = 0.0;
};

// A guide known by its name: the EIA designation and its inner size.
struct NamedGuide {
  std::string_view name;  // "WR-90"
  GuideSize size;
};

// A wall metal and its conductivity at room temperature, in S/m.
struct NamedMetal {
  std::string_view name;  // "copper"
  Real conductivity = 0.0;
};

// The guides that --guide knows by name, smallest first.
inline constexpr NamedGuide kNamedGuides[] = {
    {"WR-28", {7.112, 3.556}},    {"WR-42", {10.668, 4.318}},   {"WR-62", {15.799, 7.899}},
    {"WR-75", {19.05, 9.525}},    {"WR-90", {22.86, 10.16}},    {"WR-112", {28.499, 12.624}},
    {"WR-137", {34.849, 15.799}}, {"WR-187", {47.549, 22.149}}, {"WR-284", {72.136, 34.036}},
};

// The metals that --wall knows, at 20 degrees C (the values textbooks use:
// Pozar, Microwave Engineering, appendix F, rounded).
inline constexpr NamedMetal kNamedMetals[] = {
    {"silver", 6.17e7}, {"copper", 5.8e7}, {"gold", 4.1e7}, {"aluminium", 3.816e7}, {"brass", 2.56e7},
};

// What the command line says of the guide; a field of 0 was not given.
struct GuideSettings {
  GuideSize size;                // widthMm 0: no guide given
  std::string_view guideName{};  // the name given, or empty for a size in mm
  Real frequencyGHz = 0.0;
  Real conductivity = 0.0;      // S/m
  std::string_view wallName{};  // the metal given, or empty for --wall-conductivity
};

// The guide of `name` (its case ignored, the dash optional: "wr90"), or nothing.
std::optional<NamedGuide> namedGuide(std::string_view name);

// The metal of `name` (case ignored; "aluminum" is aluminium), or nothing.
std::optional<NamedMetal> namedMetal(std::string_view name);

// The TE10 cutoff frequency c0 / (2a), in GHz.
Real cutoffFrequencyGHz(const GuideSize& guide);

// The guide wavelength lambda0 / sqrt(1 - (lambda0 / 2a)^2) in mm; the
// frequency lies above cutoff.
Real guideWavelengthMm(const GuideSize& guide, Real frequencyGHz);

// The TE10 wave impedance eta0 / sqrt(1 - (fc / f)^2), in ohms, above cutoff.
Real waveImpedanceOhm(const GuideSize& guide, Real frequencyGHz);

// The surface resistance sqrt(omega mu0 / (2 sigma)) of a wall of
// conductivity `sigma` S/m, in ohms.
Real surfaceResistanceOhm(Real frequencyGHz, Real sigma);

// The TE10 wall loss R_s (2 b pi^2 + a^3 k^2) / (a^3 b beta k eta0), in Np/m,
// above cutoff.
Real wallAttenuationNpPerM(const GuideSize& guide, Real frequencyGHz, Real sigma);

// Nepers per metre as dB/cm: x 20 / ln 10 / 100.
Real decibelsPerCm(Real nepersPerMetre);

// The frequency whose TE10 guide wavelength is `wavelengthMm`:
// c0 sqrt(1 / lambda_g^2 + 1 / (2a)^2), in GHz.
Real frequencyFromGuideWavelengthGHz(const GuideSize& guide, Real wavelengthMm);

// d f / d lambda_g = -c0^2 / (f lambda_g^3), in GHz per mm, for the
// uncertainty of the frequency a measured wavelength implies.
Real frequencySensitivityGHzPerMm(const GuideSize& guide, Real wavelengthMm);

}  // namespace standwave
