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
#include <utility>
#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_extraction.h"
#include "analysis/run_result.h"
#include "analysis/series_summary.h"
#include "analysis/smoothing.h"
#include "analysis/uncertainty.h"
#include "support/analysis_test_support.h"
#include "support/spoiled_recording.h"

namespace standwave {
namespace {

// The result the findings are judged from: the readings, the periods walked
// with `distance` over the readings smoothed by `window`, their summary.
RunResult judged(const SampleSeries& series, const PeriodTable& table, const SeriesSummary& summary, Real guideLengthCm,
                 int distance, int window) {
  // Only the fields set here differ from the defaults. The series stays as recorded although the
  // table may come from smoothed readings, and the settings keep their default law unless the
  // caller replaces the rule afterwards.
  RunResult run;
  run.measurement.series = series;
  run.table = table;
  run.summary = summary;
  run.guideLengthCm = guideLengthCm;
  run.extremumDistance = static_cast<std::int16_t>(distance);
  run.distanceUsed = walkDistance(distance);
  run.smoothWindowUsed = window;
  return run;
}

// The codes serve only the printed report: each finding's code followed by a space, or a marker in
// brackets when the run ended before there were findings. Such a run counts as warned but not as
// coded.
struct Outcome {
  bool warned = false;  // any warning, or no distance to suggest
  bool coded = false;   // the spoil's own code among them
  std::string codes;
};

// A run as `--distance auto` makes it, with the guide length the recording
// had; with `fitted`, as the outputs that show the fit of the whole pattern
// make it (the fit's findings and its test of the detector's law added).
Outcome runOf(const LabRecording& lab, Spoil spoil, bool fitted) {
  Outcome outcome;
  const DistanceSuggestion suggestion = suggestCut(lab.series);
  if (!suggestion.found) {
    outcome.warned = true;
    outcome.codes = "(no suggestion)";
    return outcome;
  }
  SampleSeries walked;
  // Only the copy to be walked is smoothed. The checks get the readings as recorded, since
  // smoothing would alter the runs of equal readings and the noise they look for.
  smoothReadings(lab.series, suggestion.window, walked);
  PeriodTable table;
  SeriesSummary summary;
  ContrastRule rule;
  // One rule goes to the extraction, the summary and the settings the findings are judged by, so
  // that all three assume the same law.
  rule.law = lawFor(spoil);
  try {
    extractPeriods(walked, suggestion.distance, lab.setup.guideLengthCm, table, rule);
    summarizeSeries(table, lab.setup.guideLengthCm, summary, rule);
  } catch (const Fault&) {
    // A run that ends in a fault has not passed silently, so it counts as a warning, though never
    // as the spoil's own code.
    outcome.warned = true;
    outcome.codes = "(fault)";
    return outcome;
  }
  RunResult facts = judged(lab.series, table, summary, lab.setup.guideLengthCm, suggestion.distance, suggestion.window);
  // The result built above has no rule of its own yet, so it must be set before reviewRun;
  // otherwise a square-law run would be judged by the default law.
  facts.settings.rule = rule;
  std::vector<Finding> findings = reviewRun(facts);
  if (fitted) {
    // The fit works on the unsmoothed readings and starts from the period the suggestion found.
    FitInput input{.series = lab.series,
                   .law = rule.law,
                   .guideLengthCm = lab.setup.guideLengthCm,
                   .startPeriod = suggestion.dominantPeriod};
    const PatternFit fit = fitPattern(input);
    // Only the law changes between the two fits, so both rest on the same readings and start, as
    // the F test requires. The run's own fit must be made before this line.
    input.law = otherLaw(input.law);
    reviewLawFits(fit, fitPattern(input), findings);
    // These are appended last because the test of the laws puts its finding among those of
    // reviewRun, ahead of the fit's own.
    const std::vector<Finding> fitFindings =
        reviewFit(fit, summary, attenuationUncertainty(table).a, lab.setup.guideLengthCm);
    findings.insert(findings.end(), fitFindings.begin(), fitFindings.end());
  }
  for (const Finding& finding : findings) {
    outcome.warned = true;
    outcome.codes += finding.code + " ";
    if (finding.code == codeFor(spoil)) outcome.coded = true;
  }
  return outcome;
}

TEST(RecordingChecks, GoodRecordingsStaySilentAndEachSpoiledKindWarns) {
  // The limits below follow from this count in whole numbers: 1 % is 2 runs, 95 % is 190 and 80 %
  // is 160.
  constexpr int kRuns = 200;
  const struct {
    Spoil spoil;
    const char* name;
  } kinds[] = {{Spoil::kNone, "good"},
               {Spoil::kClipped, "clipped"},
               {Spoil::kGainDrift, "gain drift 30 %"},
               {Spoil::kOffsetDrift, "zero drift 10-20 %"},
               {Spoil::kSquareLaw, "square-law detector"},
               {Spoil::kLinearAsSquare, "linear, run as square"}};
  const double noises[] = {0.0, 0.01, 0.02, 0.03};
  std::printf(
      "kind                  noise  runs that warn  with the kind's own code  (with the fit: warn, own code)\n");
  for (const auto& kind : kinds) {
    for (const double noise : noises) {
      // The seed depends only on the kind and the noise, so a row of the table does not change
      // when other rows are added or reordered. The noise adds at most about 300, well below the
      // step of 7919 between kinds.
      std::uint64_t state =
          0x5B011EDULL + static_cast<std::uint64_t>(kind.spoil) * 7919U + static_cast<std::uint64_t>(noise * 1e4);
      // Indexed by the flag for the fit: 0 counts the runs without it, 1 those with it.
      int warned[2] = {};
      int coded[2] = {};
      for (int run = 0; run < kRuns; ++run) {
        const LabRecording lab = labRecording(state, kind.spoil, noise);
        // Both paths judge the same recording, so a difference between their columns comes from
        // the fit alone.
        for (const bool fitted : {false, true}) {
          const Outcome outcome = runOf(lab, kind.spoil, fitted);
          if (outcome.warned) ++warned[fitted];
          if (outcome.coded) ++coded[fitted];
          // Lists only the surprises: a good recording that warned or a spoiled one that stayed
          // silent. A spoiled run that warned under another code is not listed, though it lowers
          // the count of own codes.
          if ((kind.spoil == Spoil::kNone && outcome.warned) || (kind.spoil != Spoil::kNone && !outcome.warned))
            std::printf("  run %d%s %s: %s(G %.3f, period %.1f, n %d)\n", run, fitted ? " with the fit" : "",
                        outcome.warned ? "warned" : "silent", outcome.codes.c_str(), reflectionAtProbe(lab.setup),
                        lab.setup.guideWavelength / 2, lab.series.n);
        }
      }
      std::printf("%-21s %3.0f %%  %5.1f %%         %5.1f %%                   (%5.1f %%, %5.1f %%)\n", kind.name,
                  noise * 100.0, 100.0 * warned[0] / kRuns, 100.0 * coded[0] / kRuns, 100.0 * warned[1] / kRuns,
                  100.0 * coded[1] / kRuns);
      // The row is printed before its limits are tested, so the figures are there to read when an
      // expectation fails.
      for (const bool fitted : {false, true}) {
        const char* const path = fitted ? "with the fit" : "without the fit";
        if (kind.spoil == Spoil::kNone) {
          EXPECT_LE(warned[fitted], kRuns / 100) << path << ", noise " << noise;
        } else if (kind.spoil == Spoil::kLinearAsSquare) {
          // A linear detector's pattern departs from the sine a square-law one
          // would give by about G^2 / 8 of its level: at a reflection of 0.07
          // to 0.2 that is within 2 % noise, which no test of the two laws
          // sees through. Up to 1 % noise both paths tell them apart.
          if (noise <= 0.01) {
            EXPECT_GE(coded[fitted], kRuns * 95 / 100) << kind.name << ", " << path << ", noise " << noise;
          }
          // Skips the 80 % limit below, which would otherwise hold this kind to its own code at 2
          // and 3 % noise too.
          continue;
        } else {
          EXPECT_GE(warned[fitted], kRuns * 95 / 100) << kind.name << ", " << path << ", noise " << noise;
        }
        if (kind.spoil != Spoil::kNone) {
          // Looser than the limit on warnings: of 200 runs 190 must warn, but only 160 need to
          // name the right cause.
          EXPECT_GE(coded[fitted], kRuns * 80 / 100) << kind.name << ", " << path << ", noise " << noise;
        }
      }
    }
  }
}

// A linear detector's pattern of `cycles` cycles of `period` samples between
// 1 - depth and 1 + depth, with uniform noise of +-`noise` from a fixed LCG.
std::vector<double> pattern(int cycles, double period, double depth, double noise = 0.0) {
  std::vector<double> readings;
  std::uint32_t state = 12345U;
  // Both ends are included, so 8 cycles of 40 samples give 321 readings, with indices 0 to 320.
  for (int i = 0; i <= static_cast<int>(cycles * period); ++i) {
    // The phase offset puts the extremes between samples: with a period of 40 the first maximum
    // falls near i = 17.5.
    const double phi = 2.0 * std::numbers::pi * i / period + 0.4;
    // The unsigned product wraps at 32 bits, which is the generator's modulus, so the noise is the
    // same on every run.
    state = state * 1664525U + 1013904223U;
    // Dropping the low 8 bits, the least random of such a generator, leaves 0 to 2^24 - 1.
    // Dividing by 2^23 and subtracting 1 maps that to -1 up to just below 1.
    const double wiggle = noise * (static_cast<double>(state >> 8) / 8388608.0 - 1.0);
    // The length of the sum of a fixed unit vector and a turning one of length `depth`. Its square
    // is 1 + depth^2 - 2 depth cos(phi), a pure sine; the root makes the minima sharper than the
    // maxima.
    readings.push_back(std::hypot(1.0 - depth * std::cos(phi), depth * std::sin(phi)) + wiggle);
  }
  return readings;
}

// The two lists run in parallel: the text at an index belongs to the code at the same index.
struct Reviewed {
  std::vector<std::string> codes;
  std::vector<std::string> texts;
};

// Runs the chain with the default rule throughout and a guide length of 20. A fault from the
// extraction or the summary is not caught here but passes to the caller.
Reviewed review(const std::vector<double>& readings, int distance, int window = 1) {
  const SampleSeries series = seriesFrom(readings);
  SampleSeries walked;
  smoothReadings(series, window, walked);
  PeriodTable table;
  SeriesSummary summary;
  extractPeriods(walked, distance, 20.0, table, {});
  summarizeSeries(table, 20.0, summary, {});
  RunResult facts = judged(series, table, summary, 20.0, distance, window);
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
  // The pattern spans 0.8 to 1.2. It lies above 1.15 for about 90 degrees of each cycle, some 10
  // of 40 samples, hence the 80 readings in the text expected below.
  for (double& x : ceiling) x = std::min(x, 1.15);
  std::vector<double> floor = clean;
  for (double& x : floor) x = std::max(x, 0.85);
  std::vector<double> gain = clean;
  // The factor grows from 1 to 1.3 at the last index, 320, and scales level and ripple alike,
  // which marks a drift of the gain.
  for (std::size_t i = 0; i < gain.size(); ++i) gain[i] *= 1.0 + 0.3 * static_cast<double>(i) / 320.0;
  std::vector<double> zero = clean;
  // Adding a ramp raises the level but leaves the ripple's amplitude as it was, which marks a
  // drift of the zero.
  for (std::size_t i = 0; i < zero.size(); ++i) zero[i] += 0.15 * static_cast<double>(i) / 320.0;
  std::vector<double> sine;
  for (int i = 0; i <= 320; ++i) sine.push_back(1.0 + 0.2 * std::cos(2.0 * std::numbers::pi * i / 40.0 + 0.4));
  // Uniform noise of +-0.025 has a standard deviation of 0.025 / sqrt(3), about 0.0144, or 7 % of
  // the amplitude of 0.2 and so above kNoisyShare.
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
    // A fault would leave the result empty, which is also what the clean cases expect, so the
    // absence of a fault is checked separately.
    EXPECT_EQ(faultCodeOf([&] { reviewed = review(c.readings, c.distance, c.window); }), 0) << c.name;
    EXPECT_EQ(reviewed.codes, c.codes) << c.name;
  }

  EXPECT_EQ(review(ceiling, 10).texts[0],
            "80 readings stand at the highest value, 1.15 (flat tops): the detector saturated or the recording was "
            "cut at a ceiling, so the maxima are not the pattern's");
  EXPECT_EQ(review(sine, 10).texts[0],
            "the pattern's shape fits a square-law detector better than the linear one the run assumes (its minima "
            "are no sharper than its maxima): try --detector square");
  // The index follows the order of codes proved in the table above: "noisy" comes third. The
  // window it names, 13, is the one that silences the same readings there.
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
  // Reviewing with the suggestion's own values brings out the other wording of the spread's text,
  // which does not send the user back to --suggest.
  const Reviewed inUse = review(shallow, suggestion.distance, suggestion.window);
  EXPECT_EQ(inUse.codes, std::vector<std::string>{"large-spread"});
  EXPECT_EQ(inUse.texts[0],
            "the periods' attenuations spread by 28 % of their mean, with the suggested distance and window: the "
            "readings themselves vary too much for the period method (noise, drift or a contrast near the "
            "reflection's); a wider --smooth window steadies the extremes");
}

// Where both fits have a result, their F test decides the law in place of the
// shape, and its finding keeps the place the shape's had.
TEST(RecordingChecks, TheFitsOfBothLawsDecideTheLaw) {
  std::vector<double> sine;
  for (int i = 0; i <= 320; ++i) sine.push_back(1.0 + 0.2 * std::cos(2.0 * std::numbers::pi * i / 40.0 + 0.4));
  const auto fits = [](const std::vector<double>& readings) {
    const SampleSeries series = seriesFrom(readings);
    // The law is left at its default, linear, so the first of the pair is the linear fit and the
    // second the square one.
    FitInput input{.series = series, .guideLengthCm = 20.0, .startPeriod = 40.0};
    std::pair<PatternFit, PatternFit> both{fitPattern(input), {}};
    input.law = otherLaw(input.law);
    both.second = fitPattern(input);
    return both;
  };
  const auto [sineFit, sineSquare] = fits(sine);
  const auto [cleanFit, cleanSquare] = fits(pattern(8, 40.0, 0.2, 0.01));
  // Without convergence reviewLawFits leaves the findings alone, and the cases below would say
  // nothing about the F test.
  ASSERT_TRUE(sineFit.converged && sineSquare.converged && cleanFit.converged && cleanSquare.converged);
  // Hand-made findings in the order of a real run. The text "shape" stands for the verdict to be
  // dropped or replaced, and the codes after it show where a new finding must go.
  const std::vector<Finding> shaped = {
      {"clipped", ""}, {"detector-law", "shape"}, {"noisy", ""}, {"guide-mismatch", ""}, {"fit-failed", ""}};
  const std::vector<Finding> unshaped = {{"large-spread", ""}, {"noisy", ""}, {"guide-mismatch", ""}};
  const auto codes = [](const std::vector<Finding>& findings) {
    std::string joined;
    for (const Finding& finding : findings) joined += finding.code + " ";
    return joined;
  };
  // The fits are held by reference. The temporary empty fit in the last case lives as long as the
  // array, because it is bound in the braces that initialize it.
  const struct {
    const char* name;
    const PatternFit& fit;
    const PatternFit& other;
    std::vector<Finding> findings;
    std::string codes;
  } cases[] = {
      {"a sine read as linear, the shape's finding replaced", sineFit, sineSquare, shaped,
       "clipped detector-law noisy guide-mismatch fit-failed "},
      {"a sine read as linear, after the run's own findings", sineFit, sineSquare, unshaped,
       "large-spread detector-law noisy guide-mismatch "},
      {"a sine read as square", sineSquare, sineFit, shaped, "clipped noisy guide-mismatch fit-failed "},
      {"a linear pattern read as linear", cleanFit, cleanSquare, shaped, "clipped noisy guide-mismatch fit-failed "},
      {"a linear pattern read as square", cleanSquare, cleanFit, unshaped,
       "large-spread detector-law noisy guide-mismatch "},
      {"no other fit: the shape's verdict stands", cleanFit, PatternFit{}, shaped,
       "clipped detector-law noisy guide-mismatch fit-failed "},
  };
  for (const auto& c : cases) {
    // reviewLawFits edits the list in place, so each case works on its own copy.
    std::vector<Finding> findings = c.findings;
    reviewLawFits(c.fit, c.other, findings);
    EXPECT_EQ(codes(findings), c.codes) << c.name;
  }
  std::vector<Finding> findings;
  // With an empty list there is nothing to stand behind, so the finding takes the first place.
  reviewLawFits(sineFit, sineSquare, findings);
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].text,
            "the fit of the whole pattern is significantly better with a square-law detector than with the linear one "
            "the run assumes (an F test of the two laws at 1 %): try --detector square");
  findings.clear();
  // Swapping the fits makes square the run's law and linear the other, so the advice turns round.
  reviewLawFits(cleanSquare, cleanFit, findings);
  ASSERT_EQ(findings.size(), 1U);
  EXPECT_EQ(findings[0].text,
            "the fit of the whole pattern is significantly better with a linear detector than with the law the run "
            "assumes (an F test of the two laws at 1 %): try --detector linear");
}

}  // namespace
}  // namespace standwave
