// Good and spoiled recordings from the physics (see spoiled_recording.h).
#include "support/spoiled_recording.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace standwave {

// Draws a lab setup from the random state, has record turn it into readings and bends those
// readings as the chosen spoil asks. The square law goes into the setup before recording, while
// clipping and drifts are applied to the finished series. codeFor and lawFor give the matching
// warning code and the law to assume.
std::string_view codeFor(Spoil spoil) {
  switch (spoil) {
    case Spoil::kClipped:
      return "clipped";
    case Spoil::kGainDrift:
      return "gain-drift";
    case Spoil::kOffsetDrift:
      return "offset-drift";
    case Spoil::kSquareLaw:
    case Spoil::kLinearAsSquare:
      return "detector-law";
    case Spoil::kNone:
      break;
  }
  return "";
}

double lawFor(Spoil spoil) { return spoil == Spoil::kLinearAsSquare ? 2.0 : 1.0; }

LabRecording labRecording(std::uint64_t& state, Spoil spoil, double noise) {
  LabRecording lab;
  RecordingSetup& setup = lab.setup;
  setup.loadReflection = 0.284;
  setup.guideDbPerCm = uniform(state, 0.1, 0.2);
  setup.guideLengthCm = uniform(state, 15.0, 30.0);
  setup.guideWavelength = 44.511 / uniform(state, 0.25, 1.0);
  setup.phase = uniform(state, 0.0, 2.0 * std::numbers::pi);
  // A run takes 30 periods at most: the readings hold no more than 29 cycles.
  const int most = std::min(797, static_cast<int>(29.0 * setup.guideWavelength / 2.0));
  // The added 1.0 lets truncation reach `most`: a wavelength of 44.511 readings gives 645, so
  // counts run from 400 to 645.
  setup.count = static_cast<int>(uniform(state, 400.0, static_cast<double>(most) + 1.0));
  setup.noise = noise;
  setup.seed = static_cast<std::uint64_t>(uniform(state, 1.0, 1e15));
  if (spoil == Spoil::kSquareLaw) setup.law = 2.0;
  SampleSeries& series = lab.series;
  series = record(setup);
  const int n = series.n;
  // Readings sit at indices 1 to n. This maps them onto 0 to 1: with n = 401, index 201 gives 0.5.
  const auto along = [n](int i) { return static_cast<double>(i - 1) / static_cast<double>(n - 1); };
  if (spoil == Spoil::kClipped) {
    // The ceiling comes from a noise-free twin, so noise peaks cannot raise it. Mean 1.0, highest
    // 1.2 and a draw of 0.5 give 1.1.
    RecordingSetup clean = setup;
    clean.noise = 0.0;
    const SampleSeries ideal = record(clean);
    double mean = 0.0;
    for (int i = 1; i <= n; ++i) mean += ideal.x[static_cast<std::size_t>(i)];
    mean /= n;
    const double highest = *std::max_element(ideal.x.begin() + 1, ideal.x.begin() + 1 + n);
    const double ceiling = mean + uniform(state, 0.5, 0.9) * (highest - mean);
    for (int i = 1; i <= n; ++i)
      series.x[static_cast<std::size_t>(i)] = std::min(series.x[static_cast<std::size_t>(i)], ceiling);
  } else if (spoil == Spoil::kGainDrift) {
    // The first reading keeps its value; the last is scaled by 0.7 or 1.3.
    const double drift = uniform(state, 0.0, 1.0) < 0.5 ? -0.3 : 0.3;
    for (int i = 1; i <= n; ++i) series.x[static_cast<std::size_t>(i)] *= 1.0 + drift * along(i);
  } else if (spoil == Spoil::kOffsetDrift) {
    double mean = 0.0;
    for (int i = 1; i <= n; ++i) mean += series.x[static_cast<std::size_t>(i)];
    mean /= n;
    // Adding a ramp shifts the level without scaling the pattern, unlike the gain drift.
    const double drift = (uniform(state, 0.0, 1.0) < 0.5 ? -1.0 : 1.0) * uniform(state, 0.1, 0.2) * mean;
    for (int i = 1; i <= n; ++i) series.x[static_cast<std::size_t>(i)] += drift * along(i);
  }
  return lab;
}

}  // namespace standwave
