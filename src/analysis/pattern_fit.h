// A least-squares fit of the whole standing-wave pattern,
//   reading(z) = c |1 + G exp(-2 alphaS z) exp(-j(2 beta z + phi))|^N,
// by Levenberg-Marquardt (its steps solved with Eigen's LDLT), with standard
// uncertainties from the Jacobian and
// the attenuation's uncertainty budget (GUM).
#pragma once

#include <array>
#include <string>
#include <vector>

#include "common/measurement.h"
#include "common/real.h"

namespace standwave {

// What the fit is made from. z is in samples: reading i stands at z = i - 1.
struct FitInput {
  const SampleSeries& series;
  Real law = 1.0;                  // N, known from the detector
  Real guideLengthCm = 0.0;        // L of the attenuation
  Real loadReflection = 0.284;     // G_L, the load's reflection
  Real lengthUncertaintyCm = 0.0;  // u(L), Type B
  Real loadUncertainty = 0.0;      // u(G_L), Type B
  Real stepMm = 0.0;               // mm between readings; 0: lengths in samples only
  Real startPeriod = 0.0;          // the pattern's period (lambda_g / 2) in samples to start from; 0 none
};

// A result with its standard uncertainty and 95 % interval [low, high].
struct FitQuantity {
  Real value = 0.0;
  Real standardUncertainty = 0.0;
  Real low = 0.0;
  Real high = 0.0;
};

// One row of the attenuation's budget: an input's standard uncertainty, the
// attenuation's sensitivity to it, and their product's magnitude.
struct BudgetRow {
  std::string source;
  Real standardUncertainty = 0.0;
  Real sensitivity = 0.0;
  Real contribution = 0.0;      // |sensitivity| x standardUncertainty, dB/cm
  Real degreesOfFreedom = 0.0;  // 0 for a Type B input (infinitely many)
};

struct PatternFit {
  bool converged = false;
  std::string reason;  // without a result: why, as a phrase ("the solver did not converge")
  int readings = 0;
  int degreesOfFreedom = 0;  // readings - 5
  int iterations = 0;
  FitQuantity scale;                   // c
  FitQuantity reflection;              // |G| at the first reading
  FitQuantity vswr;                    // (1 + |G|) / (1 - |G|)
  FitQuantity returnLossDb;            // -20 log10 |G|
  FitQuantity guideWavelengthSamples;  // 2 pi / beta
  FitQuantity guideWavelengthMm;       // with a step
  FitQuantity phase;                   // phi, radians
  FitQuantity slotPerSample;           // alphaS, Np per sample
  FitQuantity slotDbPerCm;             // alphaS in dB/cm, with a step
  std::vector<FitQuantity> minima;     // the pattern's minima, in samples (sample 1 at 0)
  // The test guide's attenuation (dB/cm): value, the combined standard
  // uncertainty and the expanded interval.
  FitQuantity attenuation;
  std::array<BudgetRow, 3> budget{};  // the fit (Type A), the guide length, the load (Type B)
  Real coverageFactor = 0.0;          // t(97.5 %, effective degrees of freedom)
  Real effectiveDegreesOfFreedom = 0.0;
  Real residualRms = 0.0;    // sqrt(RSS / (n - 5)), in reading units
  Real noiseToRipple = 0.0;  // residualRms over the fitted ripple's half amplitude
  // The solution: c, G cos phi, G sin phi, beta (radians per sample), alphaS;
  // and the law N it was fitted with.
  std::array<Real, 5> parameters{};
  Real law = 1.0;
};

// The fitted pattern's reading at z samples from the first reading, for a
// fit that converged; the same bits on every build.
Real fittedReading(const PatternFit& fit, Real z);

// Fits the readings. Never raises: a fit that cannot be made or does not
// converge comes back with converged false and the reason.
PatternFit fitPattern(const FitInput& input);

}  // namespace standwave
