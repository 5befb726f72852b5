// The findings of runs on small series: which codes, and their texts whole.
#include "analysis/findings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "analysis/period_extraction.h"
#include "analysis/run_result.h"
#include "analysis/series_summary.h"
#include "support/analysis_test_support.h"

namespace standwave {
namespace {

// The result the findings are judged from: the readings, their periods and
// summary, the length, the rule, and the lines holding a second number.
RunResult resultOf(const SampleSeries& series, const PeriodTable& table, const SeriesSummary& summary,
                   Real guideLengthCm, const ContrastRule& rule = {}, int secondNumberLines = 0,
                   int firstSecondNumber = 0) {
  // Copies what it is given and recomputes nothing, so the caller passes the table and summary
  // that belong to the same series, length and rule.
  RunResult run;
  run.measurement.series = series;
  run.measurement.secondNumberLines = secondNumberLines;
  run.measurement.firstSecondNumber = firstSecondNumber;
  run.table = table;
  run.summary = summary;
  run.guideLengthCm = guideLengthCm;
  // Only the rule is set among the settings. The distance a test extracts with is not carried
  // over, so reviewRun sees the default settings for the rest.
  run.settings.rule = rule;
  return run;
}

// Parallel lists in the order reviewRun gives: codes[i] and texts[i] belong to the same finding.
struct Reviewed {
  std::vector<std::string> codes;
  std::vector<std::string> texts;
};

// Runs the chain under the default rule. The order matters: extractPeriods fills the table that
// summarizeSeries reads, and the findings are judged from both.
Reviewed review(const std::vector<double>& readings, int distance, Real guideLengthCm) {
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  SeriesSummary summary;
  extractPeriods(series, distance, guideLengthCm, table);
  summarizeSeries(table, guideLengthCm, summary);
  Reviewed reviewed;
  // A named variable, because reviewRun takes a non-const reference, which cannot bind to a
  // temporary.
  RunResult run = resultOf(series, table, summary, guideLengthCm);
  for (const Finding& finding : reviewRun(run)) {
    reviewed.codes.push_back(finding.code);
    reviewed.texts.push_back(finding.text);
  }
  return reviewed;
}

// `cycles` cycles of 20 samples (the last one ends on the last reading and is no period) between 1 - depth and 1 +
// depth, starting on a rise: a linear detector's |1 - depth e^(j phi)|, its minima sharper than its maxima.
std::vector<double> wave(int cycles, double depth) {
  std::vector<double> readings;
  // The bound is inclusive, so wave(6, depth) has 121 readings. Minima fall on indexes 0, 20, 40
  // and so on, maxima on 10, 30, 50; in the texts, which count samples from 1, the first fall is
  // 11-21.
  for (int i = 0; i <= 20 * cycles; ++i) {
    const double phi = 2.0 * 3.14159265358979 * i / 20.0;
    readings.push_back(std::hypot(1.0 - depth * std::cos(phi), depth * std::sin(phi)));
  }
  return readings;
}

// Six cycles leave five periods of 20 samples. Their contrast is (1.2 - 0.8) / (1.2 + 0.8) = 0.2,
// below the 0.284 that would raise a finding.
TEST(Findings, ACleanRunHasNone) { EXPECT_EQ(review(wave(6, 0.2), 5, 20.0).codes, std::vector<std::string>{}); }

TEST(Findings, EachCodeFromTheRunThatShowsIt) {
  std::vector<double> trailing = wave(6, 0.2);
  // A 0 after the last cycle is expected as trailing-zero alone, not as a nonpositive reading too.
  trailing.push_back(0.0);
  std::vector<double> negative = wave(6, 0.2);
  // Index 3 lies on the opening rise, before the first maximum at index 10, so no candidate takes
  // it as its minimum and none is dropped.
  negative[3] = -0.5;
  // The fourth cycle's fall is cut short by a wiggle too shallow to count: periods 3 and 4 merge.
  std::vector<double> skipped = wave(7, 0.2);
  // Only indexes 71 to 79 change, alternating between 1.101 and 1.1; the maximum at 70 and the
  // minimum at 80 keep their values.
  for (int i = 71; i < 80; ++i) skipped[static_cast<std::size_t>(i)] = 1.1 + 0.001 * (i % 2);
  std::vector<double> coarse;
  // Repeats 0.8, 1.0, 1.2, 1.0: four samples a period, under kFewSamplesPerPeriod, while the
  // contrast stays at 0.2 so that nothing else is found.
  for (int i = 0; i < 40; ++i) coarse.push_back(i % 4 == 0 ? 0.8 : i % 4 == 2 ? 1.2 : 1.0);
  const struct {
    const char* name;
    std::vector<double> readings;
    int distance;
    Real length;
    std::vector<std::string> codes;
  } cases[] = {
      {"deep pattern", wave(6, 0.5), 5, 20.0, {"contrast-above-reflection"}},
      {"two periods", wave(3, 0.2), 5, 20.0, {"few-periods"}},
      {"one period", {1, 3, 1, 3}, 1, 20.0, {"contrast-above-reflection", "few-periods"}},
      {"negative length", wave(6, 0.2), 5, -20.0, {"length-not-positive"}},
      {"a trailing zero", trailing, 5, 20.0, {"trailing-zero"}},
      {"a negative reading", negative, 5, 20.0, {"nonpositive-readings"}},
      {"four samples a period", coarse, 1, 20.0, {"coarse-sampling"}},
      {"a cycle skipped", skipped, 5, 20.0, {"uneven-periods"}},
      {"an alternative outside (0, 1)",
       {4, 2.5, 3, 0.5, 1, 0.9, 1, 4, 2},
       1,
       20.0,
       {"contrast-above-reflection", "alternative-abandoned", "large-spread", "coarse-sampling"}},
  };
  for (const auto& c : cases) {
    Reviewed reviewed;
    // The lambda assigns to the outer variable, so the codes are there for the next check. EXPECT
    // lets the remaining cases run after a failure, and the name tells which one failed.
    EXPECT_EQ(faultCodeOf([&] { reviewed = review(c.readings, c.distance, c.length); }), 0) << c.name;
    // Compares the whole list, so an extra finding or a changed order fails as well as a missing
    // one.
    EXPECT_EQ(reviewed.codes, c.codes) << c.name;
  }
}

TEST(Findings, TextsNameThePeriodsAndSamples) {
  // The falls 5 to 1, 6 to 0.5 and 4 to 1 have contrasts of 4/6, 5.5/6.5 and 3/5, all above 0.284,
  // hence three periods in the text.
  const Reviewed deep = review({1, 5, 1, 6, 0.5, 4, 1, 5}, 1, 10.0);
  ASSERT_FALSE(deep.texts.empty());
  EXPECT_EQ(deep.texts[0],
            "periods 1, 2 and 3 have a contrast k of 0.284 or more, so an attenuation of 0 or less "
            "(a = (4.34 / L)(ln 0.284 - ln k))");
  // With a negative length the sign of a turns: for k = 4/6, L = 10 gives about -0.37 and L = -10
  // about +0.37. The text therefore cannot speak of an attenuation of 0 or less.
  EXPECT_EQ(review({1, 5, 1, 6, 0.5, 4, 1, 5}, 1, -10.0).texts[0],
            "periods 1, 2 and 3 have a contrast k of 0.284 or more, beyond the reflection that the attenuation "
            "assumes (a = (4.34 / L)(ln 0.284 - ln k))");
  // The candidate 3, 0 has a contrast of 1 and is dropped.
  const Reviewed dropped = review({1, 3, 0, 4, 1, 2}, 1, 10.0);
  // The fall 4 to 1 is kept with a contrast of 0.6, so contrast-above-reflection comes first and
  // the dropped candidate second.
  ASSERT_GE(dropped.texts.size(), 2U);
  EXPECT_EQ(dropped.codes[1], "rejected-candidates");
  EXPECT_EQ(dropped.texts[1], "1 candidate was dropped for a contrast outside (0, 1), at sample 2-3");
  EXPECT_EQ(review(wave(3, 0.2), 5, 20.0).texts[0],
            "only 2 periods: the alternative contrasts need three, so they are equal to k");
}

TEST(Findings, TheDetectorLawAndTheLoadShapeTheirTexts) {
  // Square-law readings with one candidate whose minimum is 0 (samples 11-21).
  std::vector<double> readings = wave(6, 0.2);
  // Squaring turns the extremes 1.2 and 0.8 into 1.44 and 0.64. Read without the law they would
  // give a contrast of about 0.38 instead of 0.2.
  for (double& reading : readings) reading *= reading;
  // Index 20 is the minimum of the first of five candidates. Dropping it leaves four, numbered 1
  // to 4 in the expected text.
  readings[20] = 0.0;
  const SampleSeries series = seriesFrom(readings);
  // A reflection of 0.1 lies below the contrast of 0.2, so every kept period is flagged, and the
  // text must quote 0.1 rather than the default 0.284.
  const ContrastRule rule{.law = 2.0, .loadReflection = 0.1};
  PeriodTable table;
  SeriesSummary summary;
  // The same rule goes to the extraction, the summary and the result, so that the texts describe
  // the law the periods were taken with.
  extractPeriods(series, 5, 20.0, table, rule);
  summarizeSeries(table, 20.0, summary, rule);
  std::vector<std::string> texts;
  RunResult run = resultOf(series, table, summary, 20.0, rule);
  for (const Finding& finding : reviewRun(run)) texts.push_back(finding.code + ": " + finding.text);
  EXPECT_EQ(texts, (std::vector<std::string>{
                       "contrast-above-reflection: periods 1, 2, 3 and 4 have a contrast k of 0.1 or more, so an "
                       "attenuation of 0 or less (a = (4.34 / L)(ln 0.1 - ln k))",
                       "rejected-nonpositive-extremes: 1 candidate was dropped for a maximum or minimum of 0 or "
                       "less, which has no root under the detector's law N = 2, at sample 11-21",
                       "nonpositive-readings: 1 reading is 0 or negative (the first at sample 21), though a "
                       "detector's readings of a standing wave are all positive"}));
  // The roots give the field's own contrast back: 0.2 for every period.
  EXPECT_NEAR(slot(table, 1).k, 0.2, 1e-12);
  EXPECT_NEAR(slot(table, 1).kAlt, 0.2, 1e-12);
}

// The texts that name what a file itself shows: a final 0, a second column.
TEST(Findings, TextsSayWhatTheFileShows) {
  std::vector<double> trailing = wave(6, 0.2);
  trailing.push_back(0.0);
  const Reviewed zero = review(trailing, 5, 20.0);
  // The count also shows that the final 0 is not reported a second time as a nonpositive reading.
  ASSERT_EQ(zero.texts.size(), 1U);
  EXPECT_EQ(zero.texts[0],
            "the last reading (sample 122) is 0 and the one before is not: check that the file does not end with a 0 "
            "that was no measurement");
  const SampleSeries series = seriesFrom(wave(6, 0.2));
  PeriodTable table;
  SeriesSummary summary;
  extractPeriods(series, 5, 20.0, table);
  summarizeSeries(table, 20.0, summary);
  // One line and many lines differ in the noun, the verb and the article, so both forms are
  // checked whole.
  for (const auto& [lines, text] :
       {std::pair{1,
                  "1 line of readings holds a second number (the first at sample 7), which is not read: only a "
                  "line's first number is the reading; for a table of positions and readings, 'standwave "
                  "convert --column 2' makes a measurement file of the readings"},
        std::pair{121,
                  "121 lines of readings hold a second number (the first at sample 7), which is not read: "
                  "only a line's first number is the reading; for a table of positions and readings, "
                  "'standwave convert --column 2' makes a measurement file of the readings"}}) {
    // The counts are simply handed in. The readings themselves are a clean wave, which leaves
    // second-number as the only finding.
    RunResult run = resultOf(series, table, summary, 20.0, {}, lines, 7);
    const std::vector<Finding> findings = reviewRun(run);
    ASSERT_EQ(findings.size(), 1U);
    EXPECT_EQ(findings[0].code, "second-number");
    EXPECT_EQ(findings[0].text, text);
  }
}

TEST(Findings, LongListsAreCut) {
  std::vector<double> readings = {1};
  for (int i = 0; i < 12; ++i) {
    readings.push_back(3);
    readings.push_back(-1);  // every candidate (3, -1) has a contrast of 2
  }
  // Closes the series with a rise, so that the last -1 is not the last reading and still ends a
  // candidate.
  readings.push_back(3);
  const SampleSeries series = seriesFrom(readings);
  PeriodTable table;
  extractPeriods(series, 1, 20.0, table);
  // Left at its defaults: every candidate is dropped, so there is no period to summarize.
  const SeriesSummary summary;
  RunResult run = resultOf(series, table, summary, 20.0);
  const std::vector<Finding> findings = reviewRun(run);
  // few-periods is not among the two, although no period is left. The list of samples below names
  // eight candidates and counts the other 12 - 8 = 4.
  ASSERT_EQ(findings.size(), 2U);
  EXPECT_EQ(findings[0].text,
            "12 candidates were dropped for a contrast outside (0, 1), at samples 2-3, 4-5, 6-7, 8-9, 10-11, 12-13, "
            "14-15, 16-17 and 4 more");
  EXPECT_EQ(findings[1].code, "nonpositive-readings");
  EXPECT_EQ(findings[1].text,
            "12 readings are 0 or negative (the first at sample 3), though a detector's readings of a standing "
            "wave are all positive");
}

}  // namespace
}  // namespace standwave
