// The findings of a run.
#include "analysis/findings.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

#include "analysis/distance_suggestion.h"
#include "analysis/recording_checks.h"
#include "analysis/run_result.h"
#include "common/real.h"

namespace standwave {

namespace {

// Callers stop collecting names at this number but go on counting, so the total passed to listed
// can exceed the number of items: ten periods give eight names and "and 2 more".
constexpr std::size_t kNamedAtMost = 8;

// "1", "1 and 2", "1, 2 and 3" of the first `items` (at most kNamedAtMost)
// of `total`; past them, "and N more".
MessageValue listed(std::vector<std::string> items, std::size_t total) { return listValue(std::move(items), total); }

MessageValue number(long long value) { return textValue(std::to_string(value)); }

// A negative count becomes 0, because the cast alone would turn -1 into the largest std::size_t.
std::size_t countOf(long long value) { return value > 0 ? static_cast<std::size_t>(value) : 0; }

// Puts the smaller sample first, since a period's maximum can lie on either side of its minimum:
// 12 and 7 give "7-12".
std::string span(int from, int to) {
  return from < to ? std::to_string(from) + "-" + std::to_string(to) : std::to_string(to) + "-" + std::to_string(from);
}

// The shortest %g text that reads back to `value`, as a person typed it (printf
// alone: the web build's C++ library has no floating-point to_chars).
std::string shortest(Real value) {
  // The loop has no condition of its own. It ends at 17 digits at the latest, which are enough to
  // read any double back exactly, and this also stops it for a NaN, which equals nothing. For
  // 0.284 it tries "0.3" and "0.28" before "0.284" reads back equal.
  for (int digits = 1;; ++digits) {
    std::string text = printedSignificant(value, digits);
    if (digits == 17 || std::strtod(text.c_str(), nullptr) == value) return text;
  }
}

// Each check looks at what the run computed; the texts are built only when a
// finding arises, in code kept apart (cold) from the path of a clean run.

[[gnu::cold]] void describeAboveReflection(const RunResult& facts, std::vector<Finding>& findings) {
  std::vector<std::string> periods;
  std::size_t total = 0;
  // The && makes total grow only for periods at or above the reference, so it ends as the full
  // number of them while at most eight are named.
  for (int i = 1; i <= facts.table.periodCount; ++i)
    if (slot(facts.table, i).k >= referenceReflection(facts.settings.rule) && total++ < kNamedAtMost)
      periods.push_back(std::to_string(i));
  // A load reflection of 0 or less means that none was set, and the text then names the default
  // reference.
  const std::string load =
      facts.settings.rule.loadReflection > 0.0 ? shortest(facts.settings.rule.loadReflection) : "0.284";
  // The order follows the placeholders: %1$s is the list of periods and %2$s the reference, which
  // the texts use more than once. All four wordings share this numbering, so one list of values
  // serves whichever is chosen.
  std::vector<MessageValue> values{listed(std::move(periods), total), textValue(load)};
  // Below a length of 0 the sign turns over; the length's own finding says so.
  const PluralText text = facts.guideLengthCm > 0.0
                              ? markedPlural(
                                    "period %1$s has a contrast k of %2$s or more, so an attenuation of 0 or less "
                                    "(a = (4.34 / L)(ln %2$s - ln k))",
                                    "periods %1$s have a contrast k of %2$s or more, so an attenuation of 0 or less "
                                    "(a = (4.34 / L)(ln %2$s - ln k))")
                              : markedPlural(
                                    "period %1$s has a contrast k of %2$s or more, beyond the reflection that the "
                                    "attenuation assumes (a = (4.34 / L)(ln %2$s - ln k))",
                                    "periods %1$s have a contrast k of %2$s or more, beyond the reflection that the "
                                    "attenuation assumes (a = (4.34 / L)(ln %2$s - ln k))");
  findings.push_back(
      makeFinding("contrast-above-reflection", pluralMessage(text.one, text.many, total, std::move(values))));
}

// Stops at the first period that qualifies and leaves the gathering to describeAboveReflection,
// which scans the table again from the start. Both loops must apply the same comparison, or a
// finding could be raised that names no period. A contrast equal to the reference counts, since
// its attenuation is 0 and not positive.
void aboveReflection(const RunResult& facts, std::vector<Finding>& findings) {
  for (int i = 1; i <= facts.table.periodCount; ++i) {
    if (slot(facts.table, i).k >= referenceReflection(facts.settings.rule)) {
      describeAboveReflection(facts, findings);
      return;
    }
  }
}

// The candidates dropped for a contrast outside (0, 1) (nonpositive false) or,
// under a detector law, for an extreme of 0 or less (true).
[[gnu::cold]] void describeRejected(const RunResult& facts, bool nonpositive, std::vector<Finding>& findings) {
  // The rejected candidates are stored from index 0, unlike the periods, which slot numbers from
  // 1.
  int count = 0;
  std::vector<std::string> places;
  for (int i = 0; i < facts.table.rejectedCount; ++i) {
    const RejectedPeriod& candidate = facts.table.rejected[static_cast<std::size_t>(i)];
    if (candidate.nonpositive != nonpositive) continue;
    ++count;
    if (places.size() < kNamedAtMost) places.push_back(span(candidate.maxAt, candidate.minAt));
  }
  // The caller knows only that something was rejected, not for which reason, so one of its two
  // calls may match no candidate and must then add nothing.
  if (count == 0) return;
  const auto total = static_cast<std::size_t>(count);
  if (!nonpositive) {
    findings.push_back(
        makeFinding("rejected-candidates",
                    pluralMessage("%1$s candidate was dropped for a contrast outside (0, 1), at sample %2$s",
                                  "%1$s candidates were dropped for a contrast outside (0, 1), at samples %2$s", total,
                                  {number(count), listed(std::move(places), total)})));
    return;
  }
  // Three values here, against two above: the law stands between the count and the places, so the
  // samples move to %3$s.
  findings.push_back(makeFinding(
      "rejected-nonpositive-extremes",
      pluralMessage("%1$s candidate was dropped for a maximum or minimum of 0 or less, which has no root under the "
                    "detector's law N = %2$s, at sample %3$s",
                    "%1$s candidates were dropped for a maximum or minimum of 0 or less, which has no root under the "
                    "detector's law N = %2$s, at samples %3$s",
                    total,
                    {number(count), textValue(shortest(facts.settings.rule.law)), listed(std::move(places), total)})));
}

[[gnu::cold]] void describeFewPeriods(int count, std::vector<Finding>& findings) {
  findings.push_back(makeFinding(
      "few-periods", pluralMessage("only %1$s period: the alternative contrasts need three, so they are equal to k",
                                   "only %1$s periods: the alternative contrasts need three, so they are equal to k",
                                   countOf(count), {number(count)})));
}

[[gnu::cold]] void describeAbandoned(std::vector<Finding>& findings) {
  // This message has a single wording, so its second text is null and its count 0. The other
  // findings without a plural are built in the same way.
  findings.push_back(makeFinding("alternative-abandoned",
                                 {marked("an alternative contrast fell outside (0, 1), so the alternative series is "
                                         "abandoned and equal to k"),
                                  nullptr,
                                  0,
                                  {}}));
}

// The length divides in a = (4.34 / L)(ln r - ln k), r being the reference reflection, so a
// negative one turns every sign: a contrast of 0.5 gives -0.245 over 10 cm and +0.245 over -10 cm.
[[gnu::cold]] void describeLength(std::vector<Finding>& findings) {
  findings.push_back(makeFinding(
      "length-not-positive",
      {marked("the guide length is 0 or less, so every attenuation has its sign reversed"), nullptr, 0, {}}));
}

// Whether the run cut with the distance and window the readings suggest, so
// that pointing to --suggest would tell nothing new.
[[gnu::cold]] bool suggestionInUse(RunResult& facts) {
  // The test of found matters because a suggestion that found nothing still holds distance 1 and
  // window 1, which a run could really have used. Distance and window must both match: the
  // suggested distance with another window is a different cut. The question is asked only while a
  // finding's text is built, so a run without such a finding does not ask for a suggestion here.
  const DistanceSuggestion& suggestion = suggestionOf(facts);
  return suggestion.found && suggestion.distance == facts.distanceUsed && suggestion.window == facts.smoothWindowUsed;
}

[[gnu::cold]] void describeSpread(RunResult& facts, std::vector<Finding>& findings) {
  // A mean that nearly cancels can leave a spread beyond the integers' reach.
  const Real share = std::fabs(facts.summary.devA) * 100.0;
  // std::llround has no defined result for a value beyond long long, so from 1e15 on the share is
  // printed with an exponent. Infinity and NaN fail the comparison and go the same way. A devA of
  // 0.253 prints as "25".
  const std::string percent = share < 1e15 ? std::to_string(std::llround(share)) : exponentText(share, 2);
  findings.push_back(makeFinding(
      "large-spread",
      {suggestionInUse(facts)
           ? marked("the periods' attenuations spread by %1$s %% of their mean, with the suggested distance and "
                    "window: the readings themselves vary too much for the period method (noise, drift or a "
                    "contrast near the reflection's); a wider --smooth window steadies the extremes")
           : marked("the periods' attenuations spread by %1$s %% of their mean: check the extremum distance "
                    "(standwave --suggest)"),
       nullptr,
       0,
       {textValue(percent)}}));
}

[[gnu::cold]] void describeCoarse(int perPeriod, std::vector<Finding>& findings) {
  findings.push_back(
      makeFinding("coarse-sampling",
                  pluralMessage("a period spans %1$s samples on average, too few to catch its true maximum and minimum",
                                "a period spans %1$s samples on average, too few to catch its true maximum and minimum",
                                countOf(perPeriod), {number(perPeriod)})));
}

// The plural form follows the larger spacing, because that is the number next to the word
// "samples" in the text.
[[gnu::cold]] void describeUneven(RunResult& facts, int least, int most, std::vector<Finding>& findings) {
  std::vector<MessageValue> values{number(least), number(most)};
  const PluralText text =
      suggestionInUse(facts)
          ? markedPlural(
                "successive minima lie %1$s to %2$s samples apart, so the cut skipped or split cycles of "
                "the pattern, even with the suggested distance and window: try a wider --smooth window",
                "successive minima lie %1$s to %2$s samples apart, so the cut skipped or split cycles of "
                "the pattern, even with the suggested distance and window: try a wider --smooth window")
          : markedPlural(
                "successive minima lie %1$s to %2$s samples apart, so the cut skipped or split cycles of "
                "the pattern: check the extremum distance (standwave --suggest)",
                "successive minima lie %1$s to %2$s samples apart, so the cut skipped or split cycles of "
                "the pattern: check the extremum distance (standwave --suggest)");
  findings.push_back(
      makeFinding("uneven-periods", pluralMessage(text.one, text.many, countOf(most), std::move(values))));
}

// The count covers only the readings that readingValues checked, so a trailing 0 reported by
// describeTrailingZero is not among them.
[[gnu::cold]] void describeNonpositive(int count, int first, std::vector<Finding>& findings) {
  findings.push_back(makeFinding(
      "nonpositive-readings",
      pluralMessage("%1$s reading is 0 or negative (the first at sample %2$s), though a detector's readings of a "
                    "standing wave are all positive",
                    "%1$s readings are 0 or negative (the first at sample %2$s), though a detector's readings of a "
                    "standing wave are all positive",
                    countOf(count), {number(count), number(first)})));
}

[[gnu::cold]] void describeTrailingZero(int n, std::vector<Finding>& findings) {
  findings.push_back(
      makeFinding("trailing-zero", {marked("the last reading (sample %1$s) is 0 and the one before is not: check that "
                                           "the file does not end with a 0 that was no measurement"),
                                    nullptr,
                                    0,
                                    {number(n)}}));
}

[[gnu::cold]] void describeSecondNumber(int lines, int first, std::vector<Finding>& findings) {
  findings.push_back(makeFinding(
      "second-number",
      pluralMessage("%1$s line of readings holds a second number (the first at sample %2$s), which is not read: only a "
                    "line's first number is the reading; for a table of positions and readings, 'standwave convert "
                    "--column 2' makes a measurement file of the readings",
                    "%1$s lines of readings hold a second number (the first at sample %2$s), which is not read: only a "
                    "line's first number is the reading; for a table of positions and readings, 'standwave convert "
                    "--column 2' makes a measurement file of the readings",
                    countOf(lines), {number(lines), number(first)})));
}

// With no period at all neither finding is raised. The abandoned flag is consulted only from three
// periods on, so a run gets one of the two findings at most.
void alternative(const RunResult& facts, std::vector<Finding>& findings) {
  const int count = facts.table.periodCount;
  if (count >= 1 && count < 3) {
    describeFewPeriods(count, findings);
  } else if (count >= 3 && facts.summary.altAbandoned) {
    describeAbandoned(findings);
  }
}

void coarseSampling(const RunResult& facts, std::vector<Finding>& findings) {
  const int count = facts.table.periodCount;
  // One period has no neighbour to measure a length from, and count - 1 would be 0 as the divisor
  // below.
  if (count < 2) return;
  const int first = slot(facts.table, 1).minAt;
  const int last = slot(facts.table, count).minAt;
  // The spacings between successive minima add up to last minus first, so the two ends suffice for
  // the mean. The difference is taken as positive whichever way the table runs: minima from 100 to
  // 75 in three periods span 25 samples, and 25 / 2 gives 12.
  const int spanned = last > first ? last - first : first - last;
  // The mean length of a period, rounded down, in samples.
  const int perPeriod = spanned / (count - 1);
  if (perPeriod < kFewSamplesPerPeriod) describeCoarse(perPeriod, findings);
}

void unevenPeriods(RunResult& facts, std::vector<Finding>& findings) {
  const int count = facts.table.periodCount;
  // Unevenness needs two spacings to compare, and so three minima.
  if (count < 3) return;
  // The extremes of the spacings are compared in whole numbers, without rounding: the largest must
  // exceed one and a half times the least. Spacings of 20 and 30 give 60 > 60 and pass, while 20
  // and 31 give 62 > 60 and are reported.
  int least = 0;
  int most = 0;
  for (int i = 2; i <= count; ++i) {
    const int spacing = slot(facts.table, i).minAt - slot(facts.table, i - 1).minAt;
    // The first spacing, at i = 2, seeds both extremes, so the zeros they start with are never
    // compared.
    if (i == 2 || spacing < least) least = spacing;
    if (i == 2 || spacing > most) most = spacing;
  }
  // Noise moves a minimum by a sample or two; a cycle skipped or split moves it by half a period or more.
  if (least > 0 && 2 * most > 3 * least) describeUneven(facts, least, most, findings);
}

void readingValues(const RunResult& facts, std::vector<Finding>& findings) {
  const SampleSeries& series = facts.measurement.series;
  // A 0 after the last measured reading: a filler rather than a reading.
  const bool trailingZero = series.n >= 2 && sampleAt(series, series.n) == 0.0 && sampleAt(series, series.n - 1) != 0.0;
  // Leaving the trailing 0 out keeps it from being reported twice. Readings 3, 2, 0 raise only the
  // trailing-zero finding. In 3, 0, 0 the reading before the last is 0 too, so both zeros count as
  // nonpositive, the first at sample 2.
  const int checked = trailingZero ? series.n - 1 : series.n;
  int count = 0;
  int first = 0;
  for (int i = 1; i <= checked; ++i) {
    if (sampleAt(series, i) <= 0.0) {
      // The count is tested before it grows, so first keeps the earliest sample and later ones
      // leave it alone.
      if (count++ == 0) first = i;
    }
  }
  if (count > 0) describeNonpositive(count, first, findings);
  if (trailingZero) describeTrailingZero(series.n, findings);
}

}  // namespace

Finding makeFinding(const char* code, Message message) {
  // The English text must be rendered before the return moves the message away. The finding keeps
  // both, the finished text and the message with its values.
  std::string text = renderMessage(message, english());
  return {code, std::move(text), std::move(message)};
}

// How far the mean attenuation of the periods may lie from the fit's for reasons other than noise,
// in dB/cm. One part is the rounding of the factor 4.34 against 10 / ln 10, a share of meanA; the
// other is the contrast lost when samples miss the extremes. With reflection 0.284, beta 0.157 and
// 10 cm, the sampled contrast is about 0.2799, and 0.434 * |ln(0.2799 / 0.284)| is about 0.0063.
// At beta 0 the second part vanishes.
Real periodResolution(Real meanA, Real reflection, Real beta, Real guideLengthCm) {
  // The field |1 + G e^(j theta)| read half a step (theta off by beta) from its maximum and its minimum.
  const Real offset = 2.0 * reflection * (1.0 - std::cos(beta));
  // A maximum missed reads too low and a minimum missed reads too high, so the same offset is
  // subtracted here and added below, and the sampled contrast comes out below the reflection.
  const Real top = std::sqrt((1.0 + reflection) * (1.0 + reflection) - offset);
  const Real bottom = std::sqrt((1.0 - reflection) * (1.0 - reflection) + offset);
  const Real sampled = (top - bottom) / (top + bottom);
  return std::fabs(meanA) * (1.0 - kAttenuationFactor / 4.34294481903251827651) +
         kAttenuationFactor / std::fabs(guideLengthCm) * std::fabs(std::log(sampled / reflection));
}

// Returns one finding at most. A fit that did not converge is reported with its reason, and its
// values are not used.
[[gnu::cold]] std::vector<Finding> reviewFit(const PatternFit& fit, const SeriesSummary& summary,
                                             const MeanUncertainty& periods, Real guideLengthCm) {
  if (!fit.converged)
    return {makeFinding(
        "fit-failed",
        {marked("the fit of the whole pattern gave no result: %1$s"), nullptr, 0, {phraseValue(fit.reason)}})};
  // The phase the wave gains per sample. The standing wave's angle theta turns twice as fast, so
  // half a sample moves it by just this beta.
  const Real beta = 2.0 * 3.14159265358979311600 / fit.guideWavelengthSamples.value;
  const Real resolution = periodResolution(summary.meanA, fit.reflection.value, beta, guideLengthCm);
  const Real fitU = fit.attenuation.standardUncertainty;
  // Without an interval the periods add no uncertainty of their own, and the limit rests on the
  // fit's and the resolution.
  const Real periodsU = periods.hasInterval ? periods.standardError : 0.0;
  // 2.5 standard uncertainties: at 2, one good noisy recording in 50 that
  // makes the fit got the warning.
  const Real allowed = 2.5 * std::sqrt(fitU * fitU + periodsU * periodsU) + resolution;
  // Written as a negation so that a NaN on either side raises no finding. Uncertainties of 0.003
  // and 0.004 with a resolution of 0.002 allow 2.5 * 0.005 + 0.002 = 0.0145: values 0.01 apart
  // agree, values 0.02 apart do not.
  if (!(std::fabs(summary.meanA - fit.attenuation.value) > allowed)) return {};
  const auto shown = [](Real value) { return printedSignificant(value, 5); };
  return {makeFinding(
      "methods-disagree",
      {marked("the periods' attenuation %1$s dB/cm and the fit's %2$s dB/cm differ beyond their "
              "uncertainties and the periods' resolution (%3$s): noisy extremes, or a wrong law or "
              "load"),
       nullptr,
       0,
       {textValue(shown(summary.meanA)), textValue(shown(fit.attenuation.value)), textValue(shown(resolution))}})};
}

// Runs the checks over a computed run, and the findings come out in the order of the calls. The
// result is not const because the spread and spacing texts pass it on to suggestionOf.
std::vector<Finding> reviewRun(RunResult& facts) {
  std::vector<Finding> findings;
  aboveReflection(facts, findings);
  if (facts.table.rejectedCount > 0) {
    describeRejected(facts, false, findings);
    // Only a law that takes roots rejects an extreme for being 0 or less, so the second pass is
    // skipped for other rules.
    if (takesRoots(facts.settings.rule)) describeRejected(facts, true, findings);
  }
  alternative(facts, findings);
  // The negated test also catches a length that is NaN, and it is the exact opposite of the one
  // that picks the wording in describeAboveReflection.
  if (!(facts.guideLengthCm > 0.0)) describeLength(findings);
  // A spread needs at least two periods. Its absolute value is compared because devA is relative
  // to a mean that may be negative.
  if (facts.table.periodCount >= 2 && std::fabs(facts.summary.devA) > kLargeSpread) describeSpread(facts, findings);
  coarseSampling(facts, findings);
  unevenPeriods(facts, findings);
  readingValues(facts, findings);
  if (facts.measurement.secondNumberLines > 0)
    describeSecondNumber(facts.measurement.secondNumberLines, facts.measurement.firstSecondNumber, findings);
  reviewRecording({facts.measurement.series, facts.table, facts.settings.rule.law, facts.smoothWindowUsed}, findings);
  return findings;
}

}  // namespace standwave
