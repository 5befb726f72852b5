// The warnings on recordings from the physics: how often good ones warn at
// all, and how often each spoiled kind raises its own code, per noise; and
// each check on a small fixture that shows its fault.
#include "analysis/recording_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <numbers>
#include <string>
#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "analysis/smoothing.h"
#include "support/analysis_test_support.h"
#include "support/spoiled_recording.h"

namespace standwave {
namespace {

struct Outcome {
  bool warned = false;  // any warning, or no distance to suggest
  bool coded = false;   // the spoil's own code among them
  std::string codes;
};

// A run as `--distance auto` makes it, with the guide length the recording had.
Outcome runOf(const LabRecording& lab, Spoil spoil) {
  Outcome outcome;
  const DistanceSuggestion suggestion = suggestCut(lab.series);
  if (!suggestion.found) {
    outcome.warned = true;
    outcome.codes = "(no suggestion)";
    return outcome;
  }
  SampleSeries walked;
  smoothReadings(lab.series, suggestion.window, walked);
  PeriodTable table;
  SeriesSummary summary;
  try {
    extractPeriods(walked, suggestion.distance, lab.setup.guideLengthCm, table, {});
    summarizeSeries(table, lab.setup.guideLengthCm, summary, {});
  } catch (const Fault&) {
    outcome.warned = true;
    outcome.codes = "(fault)";
    return outcome;
  }
  RunFacts facts{lab.series, table, summary, lab.setup.guideLengthCm};
  facts.extremumDistance = suggestion.distance;
  facts.smoothWindowUsed = suggestion.window;
  for (const Finding& finding : reviewRun(facts)) {
    outcome.warned = true;
    outcome.codes += finding.code + " ";
    if (finding.code == codeFor(spoil)) outcome.coded = true;
  }
  return outcome;
}

TEST(RecordingChecks, GoodRecordingsStaySilentAndEachSpoiledKindWarns) {
  constexpr int kRuns = 200;
  const struct {
    Spoil spoil;
    const char* name;
  } kinds[] = {{Spoil::kNone, "good"},
               {Spoil::kClipped, "clipped"},
               {Spoil::kGainDrift, "gain drift 30 %"},
               {Spoil::kOffsetDrift, "zero drift 10-20 %"},
               {Spoil::kSquareLaw, "square-law detector"}};
  const double noises[] = {0.0, 0.01, 0.02, 0.03};
  std::printf("kind                 noise  runs that warn  with the kind's own code\n");
  for (const auto& kind : kinds) {
    for (const double noise : noises) {
      std::uint64_t state =
          0x5B011EDULL + static_cast<std::uint64_t>(kind.spoil) * 7919U + static_cast<std::uint64_t>(noise * 1e4);
      int warned = 0;
      int coded = 0;
      for (int run = 0; run < kRuns; ++run) {
        const LabRecording lab = labRecording(state, kind.spoil, noise);
        const Outcome outcome = runOf(lab, kind.spoil);
        if (outcome.warned) ++warned;
        if (outcome.coded) ++coded;
        if ((kind.spoil == Spoil::kNone && outcome.warned) || (kind.spoil != Spoil::kNone && !outcome.warned))
          std::printf("  run %d %s: %s(G %.3f, period %.1f, n %d)\n", run, outcome.warned ? "warned" : "silent",
                      outcome.codes.c_str(), reflectionAtProbe(lab.setup), lab.setup.guideWavelength / 2, lab.series.n);
      }
      std::printf("%-20s %3.0f %%  %5.1f %%         %5.1f %%\n", kind.name, noise * 100.0, 100.0 * warned / kRuns,
                  100.0 * coded / kRuns);
      if (kind.spoil == Spoil::kNone) {
        EXPECT_LE(warned, kRuns / 100) << noise;
      } else if (kind.spoil == Spoil::kSquareLaw && noise > 0.02) {
        // Below a reflection of 0.146 (a contrast under 0.284) only the shape
        // tells the laws apart, and at 3 % noise a reflection under 0.1 leaves
        // the two shapes closer than the noise lets the skewness be told.
        EXPECT_GE(warned, kRuns * 80 / 100) << kind.name << ", noise " << noise;
      } else {
        EXPECT_GE(warned, kRuns * 95 / 100) << kind.name << ", noise " << noise;
      }
      if (kind.spoil != Spoil::kNone) {
        EXPECT_GE(coded, kRuns * 80 / 100) << kind.name << ", noise " << noise;
      }
    }
  }
}

// A linear detector's pattern of `cycles` cycles of `period` samples between
// 1 - depth and 1 + depth, with uniform noise of +-`noise` from a fixed LCG.
std::vector<double> pattern(int cycles, double period, double depth, double noise = 0.0) {
  std::vector<double> readings;
  std::uint32_t state = 12345U;
  for (int i = 0; i <= static_cast<int>(cycles * period); ++i) {
    const double phi = 2.0 * std::numbers::pi * i / period + 0.4;
    state = state * 1664525U + 1013904223U;
    const double wiggle = noise * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    readings.push_back(std::hypot(1.0 - depth * std::cos(phi), depth * std::sin(phi)) + wiggle);
  }
  return readings;
}

struct Reviewed {
  std::vector<std::string> codes;
  std::vector<std::string> texts;
};

Reviewed review(const std::vector<double>& readings, int distance, int window = 1) {
  const SampleSeries series = seriesFrom(readings);
  SampleSeries walked;
  smoothReadings(series, window, walked);
  PeriodTable table;
  SeriesSummary summary;
  extractPeriods(walked, distance, 20.0, table, {});
  summarizeSeries(table, 20.0, summary, {});
  RunFacts facts{series, table, summary, 20.0};
  facts.extremumDistance = distance;
  facts.smoothWindowUsed = window;
  Reviewed reviewed;
  for (const Finding& finding : reviewRun(facts)) {
    reviewed.codes.push_back(finding.code);
    reviewed.texts.push_back(finding.text);
  }
  return reviewed;
}

TEST(RecordingChecks, EachCheckOnTheFaultItShows) {
  const std::vector<double> clean = pattern(8, 40.0, 0.2);
  std::vector<double> ceiling = clean;
  for (double& x : ceiling) x = std::min(x, 1.15);
  std::vector<double> floor = clean;
  for (double& x : floor) x = std::max(x, 0.85);
  std::vector<double> gain = clean;
  for (std::size_t i = 0; i < gain.size(); ++i) gain[i] *= 1.0 + 0.3 * static_cast<double>(i) / 320.0;
  std::vector<double> zero = clean;
  for (std::size_t i = 0; i < zero.size(); ++i) zero[i] += 0.15 * static_cast<double>(i) / 320.0;
  std::vector<double> sine;
  for (int i = 0; i <= 320; ++i) sine.push_back(1.0 + 0.2 * std::cos(2.0 * std::numbers::pi * i / 40.0 + 0.4));
  const std::vector<double> noisy = pattern(8, 40.0, 0.2, 0.025);
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    int window;
    std::vector<std::string> codes;
  } cases[] = {
      {"clean", clean, 10, 1, {}},
      {"flat tops", ceiling, 10, 1, {"clipped"}},
      {"flat bottoms, the minima no longer sharp", floor, 10, 1, {"clipped", "detector-law"}},
      {"gain up 30 %", gain, 10, 1, {"gain-drift"}},
      {"zero up 15 %", zero, 10, 1, {"offset-drift"}},
      {"a sine, as a square-law detector gives", sine, 10, 1, {"detector-law"}},
      {"noise of about 7 % of the ripple", noisy, 5, 1, {"large-spread", "uneven-periods", "noisy"}},
      {"the same smoothed", noisy, 5, 13, {}},
  };
  for (const auto& c : cases) {
    Reviewed reviewed;
    EXPECT_EQ(faultCodeOf([&] { reviewed = review(c.readings, c.distance, c.window); }), 0) << c.name;
    EXPECT_EQ(reviewed.codes, c.codes) << c.name;
  }

  EXPECT_EQ(review(ceiling, 10).texts[0],
            "80 readings stand at the highest value, 1.15 (flat tops): the detector saturated or the recording was "
            "cut at a ceiling, so the maxima are not the pattern's");
  EXPECT_EQ(review(sine, 10).texts[0],
            "the pattern's shape fits a square-law detector better than the linear one the run assumes (its minima "
            "are no sharper than its maxima): try --detector square");
  EXPECT_EQ(review(noisy, 5).texts[2],
            "the readings' noise is about 8 % of the pattern's ripple, so the walk's extremes are the noise's, not "
            "the pattern's: try --smooth 13 (or --distance auto)");
  EXPECT_EQ(
      review(noisy, 5).texts[0],
      "the periods' attenuations spread by 63 % of their mean: check the extremum distance (standwave --suggest)");
  // With the suggested distance and window in use, --suggest has nothing new to tell.
  const std::vector<double> shallow = pattern(8, 40.0, 0.283, 0.01);
  const DistanceSuggestion suggestion = suggestCut(seriesFrom(shallow));
  ASSERT_TRUE(suggestion.found);
  const Reviewed inUse = review(shallow, suggestion.distance, suggestion.window);
  EXPECT_EQ(inUse.codes, std::vector<std::string>{"large-spread"});
  EXPECT_EQ(inUse.texts[0],
            "the periods' attenuations spread by 28 % of their mean, with the suggested distance and window: the "
            "readings themselves vary too much for the period method (noise, drift or a contrast near the "
            "reflection's); a wider --smooth window steadies the extremes");
}

}  // namespace
}  // namespace standwave
