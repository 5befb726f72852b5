// The fit on recordings with a known answer (tests/support/recording_model.h):
// what it recovers without noise, and how often its intervals hold the truth.
#include "analysis/pattern_fit.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/uncertainty.h"
#include "support/recording_model.h"

namespace standwave {
namespace {

// Turns a synthetic recording into a fit the way the tests with known answers need it. The
// distance suggestion supplies the starting period; if it finds none, 0 goes in and the fit
// declines for want of a period. The load is passed apart from the setup because the fit is told
// it, not asked to find it. Both Type B uncertainties stay at zero, so these intervals rest on the
// residuals alone.
PatternFit fitted(const RecordingSetup& setup, Real load, Real stepMm = 0.5) {
  const SampleSeries series = record(setup);
  const DistanceSuggestion suggestion = suggestExtremumDistance(series);
  return fitPattern({.series = series,
                     .law = setup.law,
                     .guideLengthCm = setup.guideLengthCm,
                     .loadReflection = load,
                     .stepMm = stepMm,
                     .startPeriod = suggestion.found ? suggestion.dominantPeriod : 0.0});
}

TEST(PatternFit, RecoversACleanRecordingOfEitherLawAndAnyLoad) {
  struct Cell {
    double law, load, dbPerCm, slotLoss;
  };
  // The cells vary the law, including the non-integer 1.5, and pair weak and strong loads with low
  // and high attenuation. Only the last has slot loss, which the fit must separate from the
  // guide's own.
  for (const Cell cell : {Cell{1, 0.25, 0.02, 0}, Cell{1, 0.9, 0.5, 0}, Cell{2, 0.25, 0.5, 0}, Cell{2, 0.9, 0.02, 0},
                          Cell{1.5, 0.5, 0.1, 0}, Cell{1, 0.5, 0.1, 2e-4}}) {
    SCOPED_TRACE(testing::Message() << "law " << cell.law << " load " << cell.load << " a " << cell.dbPerCm);
    const RecordingSetup setup{.loadReflection = cell.load,
                               .guideDbPerCm = cell.dbPerCm,
                               .phase = 1.0,
                               .slotLoss = cell.slotLoss,
                               .law = cell.law,
                               .count = 400};
    const PatternFit fit = fitted(setup, cell.load);
    ASSERT_TRUE(fit.converged) << fit.reason;
    // The fit sees the reflection at the first reading, already reduced by the guide, so the truth
    // is taken at the probe and not from cell.load.
    const double g = reflectionAtProbe(setup);
    EXPECT_NEAR(fit.reflection.value, g, 1e-9);
    EXPECT_NEAR(fit.vswr.value, (1 + g) / (1 - g), 1e-8);
    EXPECT_NEAR(fit.returnLossDb.value, -20 * std::log10(g), 1e-7);
    EXPECT_NEAR(fit.guideWavelengthSamples.value, 89.022, 1e-7);
    // 89.022 samples x 0.5 mm per reading = 44.511 mm, so this also checks the default step.
    EXPECT_NEAR(fit.guideWavelengthMm.value, 44.511, 1e-7);
    EXPECT_NEAR(fit.slotPerSample.value, cell.slotLoss, 1e-10);
    EXPECT_NEAR(fit.attenuation.value, cell.dbPerCm, 1e-8);
    EXPECT_NEAR(fit.scale.value, 100.0, 1e-7);
    EXPECT_EQ(fit.degreesOfFreedom, 395);
    // The minima stand where the recording's phase puts them: 2 beta z + 1 = pi, 3 pi, ...
    ASSERT_GE(fit.minima.size(), 8U);
    // With beta = 2 pi / 89.022 this gives z = 15.17. Later minima follow every half wavelength,
    // 44.511 samples, so nine fit within the 399 samples spanned. Slot loss has no part in the
    // expected position.
    EXPECT_NEAR(fit.minima[0].value, (3.14159265358979 - 1.0) * 89.022 / (4 * 3.14159265358979), 1e-6);
  }
}

TEST(PatternFit, IntervalsHoldTheTruthAsOftenAsTheySay) {
  // A table of cells, each a seeded set of noisy recordings of random loads,
  // attenuations and phases: the share whose 95 % intervals hold the truth.
  struct Cell {
    double law, noise;
  };
  // One generator state runs through the whole table, so adding, dropping or reordering a cell or
  // a draw changes the recordings that follow.
  std::uint64_t state = 2025;
  std::printf("law noise  median error (dB/cm)  held attenuation  held |G|  held lambda_g\n");
  for (const Cell cell : {Cell{1, 0.005}, Cell{1, 0.03}, Cell{2, 0.005}, Cell{2, 0.03}}) {
    // With 100 runs a count is also a percentage, as the printout and the bounds below assume;
    // another number of runs needs both rescaled.
    constexpr int kRuns = 100;
    int heldA = 0;
    int heldG = 0;
    int heldWavelength = 0;
    std::vector<double> errors;
    for (int run = 0; run < kRuns; ++run) {
      // Braced initialisers are evaluated in order, so the draws come in a fixed sequence: load,
      // attenuation, phase, count, seed. The shortest recording, 200 readings, still covers about
      // 4.5 pattern periods.
      const RecordingSetup setup{.loadReflection = uniform(state, 0.25, 0.9),
                                 .guideDbPerCm = uniform(state, 0.02, 0.5),
                                 .phase = uniform(state, 0.0, 6.283),
                                 .law = cell.law,
                                 .noise = cell.noise,
                                 .count = 200 + static_cast<int>(uniform(state, 0.0, 597.0)),
                                 .seed = nextRandom(state)};
      const PatternFit fit = fitted(setup, setup.loadReflection);
      ASSERT_TRUE(fit.converged) << fit.reason << " run " << run;
      const double g = reflectionAtProbe(setup);
      errors.push_back(fit.attenuation.value - setup.guideDbPerCm);
      heldA += fit.attenuation.low <= setup.guideDbPerCm && setup.guideDbPerCm <= fit.attenuation.high;
      heldG += fit.reflection.low <= g && g <= fit.reflection.high;
      heldWavelength += fit.guideWavelengthSamples.low <= 89.022 && 89.022 <= fit.guideWavelengthSamples.high;
    }
    // Only the element at index 50 is sure to be in its sorted place, which is all the median
    // needs. Errors keep their sign, so the median shows bias rather than spread.
    std::nth_element(errors.begin(), errors.begin() + kRuns / 2, errors.end());
    std::printf("%3.0f %5.3f  %+20.2e  %15d %%  %7d %%  %11d %%\n", cell.law, cell.noise, errors[kRuns / 2], heldA,
                heldG, heldWavelength);
    SCOPED_TRACE(testing::Message() << "law " << cell.law << " noise " << cell.noise);
    // For a true 95 % interval the count out of 100 has a standard deviation of about 2.2, hence
    // the room around 95. The upper bound catches intervals that are too wide, which would
    // otherwise pass as good coverage.
    EXPECT_GE(heldA, 90);
    EXPECT_LE(heldA, 98);
    EXPECT_GE(heldG, 90);
    EXPECT_GE(heldWavelength, 90);
    EXPECT_LT(std::fabs(errors[kRuns / 2]), 0.01);
  }
}

TEST(PatternFit, TheReadingsUnitDoesNotMatter) {
  // The same recording in units from 1e-37 to 1e37 of the reading: the same attenuation and |G|.
  const PatternFit unit = fitted({.noise = 0.01, .count = 300, .seed = 4}, 0.284);
  ASSERT_TRUE(unit.converged) << unit.reason;
  for (const double scale : {1e-37, 1e-3, 1e6, 1e37}) {
    // Seed, noise and count match the reference fit, leaving scale as the only difference. A
    // threshold in absolute reading units inside the fit would show up here.
    const PatternFit fit = fitted({.scale = scale, .noise = 0.01, .count = 300, .seed = 4}, 0.284);
    ASSERT_TRUE(fit.converged) << scale << ": " << fit.reason;
    EXPECT_NEAR(fit.attenuation.value, unit.attenuation.value, 1e-9) << scale;
    EXPECT_NEAR(fit.attenuation.standardUncertainty, unit.attenuation.standardUncertainty, 1e-9) << scale;
    EXPECT_NEAR(fit.reflection.value, unit.reflection.value, 1e-10) << scale;
  }
}

TEST(PatternFit, SaysWhyWhenThereIsNoPatternToFit) {
  SampleSeries flat;
  flat.n = 100;
  std::uint64_t state = 1;
  // Readings are stored from index 1, so element 0 is not part of the series.
  for (int i = 1; i <= 100; ++i) flat.x[static_cast<std::size_t>(i)] = 5.0 + 0.1 * gaussian(state);
  EXPECT_EQ(fitPattern({.series = flat, .guideLengthCm = 10}).reason, "the readings show no period to start from");
  // Supplying a period gets the same readings past the previous refusal, so the fit has to reject
  // them by comparing residuals with ripple.
  const PatternFit noise = fitPattern({.series = flat, .guideLengthCm = 10, .startPeriod = 20.0});
  EXPECT_FALSE(noise.converged);
  EXPECT_EQ(noise.reason, "the residuals are as large as the ripple");
  SampleSeries few;
  // Only the count is set, and a period is given, so the refusal has to come from the number of
  // readings.
  few.n = 9;
  EXPECT_EQ(fitPattern({.series = few, .guideLengthCm = 10, .startPeriod = 4}).reason, "fewer than 10 readings");
}

TEST(PatternFit, TheBudgetAddsTheTypeBInputsBySensitivity) {
  const RecordingSetup setup{.loadReflection = 0.5, .guideDbPerCm = 0.1, .noise = 0.01, .count = 400, .seed = 9};
  const SampleSeries series = record(setup);
  // FitInput holds the series by reference, so the series must be a named object that outlives
  // both fits. The start is close to half of 89.022 samples, as the pattern repeats twice per
  // guide wavelength.
  FitInput input{.series = series, .guideLengthCm = 10, .loadReflection = 0.5, .startPeriod = 44.5};
  const PatternFit alone = fitPattern(input);
  input.lengthUncertaintyCm = 0.1;
  input.loadUncertainty = 0.01;
  const PatternFit fit = fitPattern(input);
  ASSERT_TRUE(fit.converged) << fit.reason;
  // Exact equality is intended: Type B uncertainties may widen the interval but must not move the
  // estimate. With both at zero, the combined uncertainty is the fit's contribution alone.
  EXPECT_EQ(fit.attenuation.value, alone.attenuation.value);
  EXPECT_EQ(fit.budget[0].contribution, alone.attenuation.standardUncertainty);
  // Attenuation varies as 1/L, so its derivative by length is -A/L.
  EXPECT_NEAR(fit.budget[1].sensitivity, -fit.attenuation.value / 10, 1e-15);
  // Attenuation follows (10/L) log10(G_L/|G|), whose derivative by G_L is 4.3429/(L G_L). Here
  // that is 0.8686, so u(G_L) = 0.01 contributes about 0.0087 dB/cm.
  EXPECT_NEAR(fit.budget[2].sensitivity, 4.342944819 / (10 * 0.5), 1e-9);
  const double combined =
      std::hypot(fit.budget[0].contribution, fit.budget[1].contribution, fit.budget[2].contribution);
  EXPECT_NEAR(fit.attenuation.standardUncertainty, combined, 1e-15);
  // Type B inputs count as having infinitely many degrees of freedom: they raise the combined
  // uncertainty without adding to the Welch-Satterthwaite denominator. If they doubled the
  // combined value, the effective number would grow 16 times.
  EXPECT_GT(fit.effectiveDegreesOfFreedom, alone.effectiveDegreesOfFreedom);
  EXPECT_EQ(fit.coverageFactor, studentQuantile975(fit.effectiveDegreesOfFreedom));
  EXPECT_NEAR(fit.attenuation.high - fit.attenuation.value, fit.coverageFactor * combined, 1e-15);
}

}  // namespace
}  // namespace standwave
