// What a careful reader of the results would flag: the findings of a
// complete run, each with a stable code and its English text.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "analysis/contrast.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_table.h"
#include "analysis/uncertainty.h"
#include "common/measurement.h"
#include "common/message.h"

namespace standwave {

// One finding. The code never changes once given (kebab-case, for scripts and
// machine-readable outputs); the text is the sentence in English, as the files
// hold it; the message is the same sentence for the catalog, which standard
// error shows in the user's language (empty: the text is shown).
struct Finding {
  Finding() = default;
  Finding(std::string findingCode, std::string findingText, Message findingMessage = {})
      : code(std::move(findingCode)), text(std::move(findingText)), message(std::move(findingMessage)) {}

  std::string code;
  std::string text;
  Message message;
};

// The finding `code` of `message`, its text the message in English.
Finding makeFinding(const char* code, Message message);

struct RunResult;  // analysis/run_result.h, which holds the findings

// A contrast at or above the load's reflection (0.284 unless the rule names
// another) gives a = 0 or less.
inline constexpr Real kReflection = 0.284;
// Relative deviations of the attenuations above this share of their mean.
inline constexpr Real kLargeSpread = 0.25;
// Periods shorter than this many samples on average are sampled too coarsely.
inline constexpr int kFewSamplesPerPeriod = 10;

// The findings of a run, in a fixed order: contrast-above-reflection,
// rejected-candidates, rejected-nonpositive-extremes, few-periods, alternative-abandoned,
// length-not-positive, large-spread, coarse-sampling, uneven-periods,
// nonpositive-readings, trailing-zero, second-number, then those of
// reviewRecording (clipped, gain-drift, offset-drift, detector-law, noisy).
// Judged from the result's readings, periods, summary, answers and settings;
// the suggestion is asked for (suggestionOf) only where a finding names it.
// Each appears at most once; a clean run gives none. large-spread and
// uneven-periods point to --suggest unless its distance and window are the
// ones in use, and then say what to try instead. Pure, and linear in the
// number of readings and the autocorrelation's lags.
std::vector<Finding> reviewRun(RunResult& facts);

// The findings of the fit of the whole pattern beside the period method:
// fit-failed (no result, with its reason) or methods-disagree (the two
// attenuations differ by more than 2 x the root sum of squares of the fit's
// and the periods' standard uncertainties, plus the period method's
// resolution).
std::vector<Finding> reviewFit(const PatternFit& fit, const SeriesSummary& summary, const MeanUncertainty& periods,
                               Real guideLengthCm);

// The period method's resolution in dB/cm: its extremes are sampled readings,
// so on a pattern of reflection G and `beta` radians per sample a maximum and
// a minimum read half a step from the pattern's give a contrast short of G,
// by ln(G / k) in the formula; and its 4.34 is not 10 / ln 10, a share of
// the mean attenuation `meanA`.
Real periodResolution(Real meanA, Real reflection, Real beta, Real guideLengthCm);

}  // namespace standwave
