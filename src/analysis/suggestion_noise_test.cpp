// The noise-aware suggestion on recordings made from the physics: how often
// its distance and window cut one period per cycle, per detector law and noise.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <numbers>

#include "analysis/distance_suggestion.h"
#include "analysis/period_extraction.h"
#include "analysis/smoothing.h"
#include "support/recording_model.h"

namespace standwave {
namespace {

// A recording as a lab makes one: 400 to 797 readings 0.25 to 1 mm apart on
// WR-90 at 9.4 GHz (a guide wavelength of 44.511 mm, so 22 to 89 samples per
// half wavelength), a load of 0.1 to 0.9, any phase.
RecordingSetup labRecording(std::uint64_t& state, double law, double noise) {
  RecordingSetup setup;
  const double stepMm = uniform(state, 0.25, 1.0);
  setup.guideWavelength = 44.511 / stepMm;
  setup.loadReflection = uniform(state, 0.1, 0.9);
  setup.phase = uniform(state, 0.0, 2.0 * std::numbers::pi);
  setup.count = static_cast<int>(uniform(state, 400.0, 798.0));
  setup.law = law;
  setup.noise = noise;
  setup.seed = static_cast<std::uint64_t>(uniform(state, 1.0, 1e15));
  return setup;
}

// Whether the walk over `series` with `distance` puts every two successive
// minima within 25 % of half a guide wavelength apart.
bool cutsRight(const SampleSeries& series, int distance, double halfWavelength) {
  int minima = 0;
  int last = 0;
  const bool even = forEachCut(series, walkStart(series), distance, [&](const PeriodRecord& found) {
    if (minima++ > 0 && std::fabs(found.minAt - last - halfWavelength) > 0.25 * halfWavelength) return false;
    last = found.minAt;
    return true;
  });
  return even && minima >= 2;
}

TEST(SuggestionInNoise, CutsRightInAtLeast95PercentOfRecordingsPerLawAndNoise) {
  constexpr int kRuns = 200;
  const double laws[] = {1.0, 2.0};
  const double noises[] = {0.0, 0.01, 0.02, 0.03};
  std::printf(
      "law     noise  right with the suggestion  (the distance alone, unsmoothed; the best of 5, 10, 15, 20)  "
      "smoothed\n");
  for (const double law : laws) {
    for (const double noise : noises) {
      std::uint64_t state = 0x26C0FFEEULL + static_cast<std::uint64_t>(law * 1000.0 + noise * 1e5);
      int right = 0;
      int rightUnsmoothed = 0;
      int smoothedRuns = 0;
      const int fixedDistances[] = {5, 10, 15, 20};
      int rightFixed[std::size(fixedDistances)] = {};
      for (int run = 0; run < kRuns; ++run) {
        const RecordingSetup setup = labRecording(state, law, noise);
        const SampleSeries series = record(setup);
        const double half = setup.guideWavelength / 2.0;
        const DistanceSuggestion suggestion = suggestCut(series);
        const DistanceSuggestion plain = suggestExtremumDistance(series);
        if (plain.found && cutsRight(series, plain.distance, half)) ++rightUnsmoothed;
        for (std::size_t d = 0; d < std::size(fixedDistances); ++d)
          if (cutsRight(series, fixedDistances[d], half)) ++rightFixed[d];
        if (!suggestion.found) continue;
        SampleSeries walked;
        smoothReadings(series, suggestion.window, walked);
        if (suggestion.window > 1) ++smoothedRuns;
        if (cutsRight(walked, suggestion.distance, half)) ++right;
      }
      const int bestFixed = *std::max_element(std::begin(rightFixed), std::end(rightFixed));
      std::printf("%-7s %4.0f %%  %5.1f %%                    (%5.1f %%; %5.1f %%)%37s%3d of %d\n",
                  law == 1.0 ? "linear" : "square", noise * 100.0, 100.0 * right / kRuns,
                  100.0 * rightUnsmoothed / kRuns, 100.0 * bestFixed / kRuns, "", smoothedRuns, kRuns);
      EXPECT_GE(right, kRuns * 95 / 100) << "law " << law << ", noise " << noise;
    }
  }
}

}  // namespace
}  // namespace standwave
