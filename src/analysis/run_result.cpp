// The analysis of one run, from the measurement and the two answers to its result.
#include "analysis/run_result.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>

#include "analysis/recording_checks.h"
#include "analysis/series_summary.h"
#include "analysis/smoothing.h"
#include "common/fault.h"
#include "common/sites.h"

namespace standwave {

namespace {

// What a run without a period learns from its readings for its explanation.
[[gnu::cold, gnu::noinline]] void diagnoseNoPeriod(RunResult& result) {
  const SampleSeries& series = result.measurement.series;
  const auto first = series.x.begin() + 1;
  const auto last = first + series.n;
  ReadingsDiagnosis& diagnosis = result.diagnosis;
  const DistanceSuggestion& suggestion = suggestionOf(result);
  diagnosis.extremumDistance = result.extremumDistance;
  diagnosis.suggestedDistance = suggestion.found ? suggestion.distance : 0;
  diagnosis.suggestedWindow = suggestion.found ? suggestion.window : 1;
  diagnosis.readingsLoaded = series.n;
  diagnosis.rejectedCandidates = result.table.rejectedCount;
  diagnosis.secondNumberLines = result.measurement.secondNumberLines;
  diagnosis.readingsLevel = std::adjacent_find(first, last, std::not_equal_to<>()) == last;
  diagnosis.readingsMonotonic =
      !diagnosis.readingsLevel && (std::is_sorted(first, last) || std::is_sorted(first, last, std::greater<>()));
}

// What a run with more than 30 periods learns: whether a distance helps,
// unless the suggested one, which cuts one period per cycle, still cuts
// more than a run holds.
[[gnu::cold, gnu::noinline]] void diagnoseTooManyPeriods(RunResult& result) {
  const SampleSeries& series = result.measurement.series;
  ReadingsDiagnosis& diagnosis = result.diagnosis;
  const DistanceSuggestion& suggestion = suggestionOf(result);
  diagnosis.extremumDistance = result.extremumDistance;
  diagnosis.suggestedDistance = suggestion.found ? suggestion.distance : 0;
  diagnosis.suggestedWindow = suggestion.found ? suggestion.window : 1;
  if (!suggestion.found) return;
  try {
    PeriodTable trial;
    SampleSeries smoothed;
    smoothReadings(series, suggestion.window, smoothed);
    extractPeriods(smoothed, suggestion.distance, result.guideLengthCm, trial, result.settings.rule);
  } catch (const Fault& again) {
    if (again.code != ErrorCode::kRangeCheck) return;
    const Real period = suggestion.dominantPeriod;
    diagnosis.cyclesInReadings = std::max(31, static_cast<int>(std::lround(static_cast<Real>(series.n - 1) / period)));
    // 28 cycles leave room for where a file's cut begins and ends.
    diagnosis.readingsPerPart = static_cast<int>(28.0 * period);
  }
}

// With distanceAuto: the distance, and the window unless one was asked,
// that the readings suggest; a fault when they suggest none.
[[gnu::cold, gnu::noinline]] void takeSuggestion(RunResult& result) {
  const DistanceSuggestion& suggestion = suggestionOf(result);
  if (!suggestion.found) {
    result.diagnosis.noiseDrowns = suggestion.drowned;
    raiseFault(ErrorCode::kNoSuggestion, site::kAutoDistance);
  }
  result.extremumDistance = static_cast<std::int16_t>(suggestion.distance);
  result.suggested = true;
  result.windowSuggested = result.settings.smoothWindow == 0;
}

// With a guide given: the run against the guide's TE10 theory, and its
// findings after the run's own. Apart from the periods' analysis so that a
// run without a guide carries none of it.
[[gnu::cold, gnu::noinline]] void compareGuide(RunResult& result) {
  const AnalysisSettings& settings = result.settings;
  // The fit of the whole pattern gives the guide wavelength and the attenuation
  // where it has a result; the extremes' spacings and the periods' mean where not.
  MeasuredWavelength measured{};
  Real attenuation = result.summary.meanA;
  if (settings.stepMm > 0.0) {
    ensureFit(result);
    measured =
        result.fit->converged ? fittedWavelength(*result.fit) : measuredWavelength(result.wavelength, settings.stepMm);
    if (result.fit->converged) attenuation = result.fit->attenuation.value;
  }
  result.theory = compareWithTheory(settings.guide, measured, attenuation);
  const std::vector<Finding> findings = theoryFindings(*result.theory);
  result.findings.insert(result.findings.end(), findings.begin(), findings.end());
}

// With the impedance asked: the load's impedance from the pattern's minima
// and the short's, referred to the load through the walls' loss where the
// guide gives it, in ohms of the impedance given or of the guide's TE10 wave
// impedance. A pattern the readings do not give is a finding instead.
[[gnu::cold, gnu::noinline]] void readImpedance(RunResult& result) {
  const AnalysisSettings& options = result.settings;
  // The fit of the whole pattern where it has a result: its minimum nearest the
  // short's. Else a sinusoid fitted here, from the readings' period (from their
  // autocorrelation, which a walk that skipped a cycle does not move; else
  // from the periods' minima).
  ensureFit(result);
  if (result.fit->converged)
    result.pattern = patternFromFit(*result.fit, options.stepMm, options.impedance.shortMinimumMm);
  const Real period = dominantPeriodOf(result.measurement.series);
  const MeasuredWavelength minima = measuredWavelength(result.wavelength, options.stepMm);
  const Real guess = period > 0.0 ? 2.0 * period * options.stepMm : minima.known ? minima.valueMm : 0.0;
  if (!result.pattern.known && guess > 0.0)
    result.pattern = patternMinimum(result.measurement.series, options.stepMm, guess, options.rule.law);
  if (!result.pattern.known) {
    result.findings.push_back(makeFinding(
        "impedance-not-read", {guess > 0.0 ? marked("the load's impedance could not be read: the readings do not fit "
                                                    "a standing wave near the guide wavelength they show")
                                           : marked("the load's impedance could not be read: it needs a guide "
                                                    "wavelength, and the readings show none"),
                               nullptr,
                               0,
                               {}}));
    return;
  }
  ImpedanceSettings settings = options.impedance;
  if (result.theory) {
    if (settings.referenceOhm == 0.0 && result.theory->hasFrequency)
      settings.referenceOhm = result.theory->waveImpedanceOhm;
    if (result.theory->hasWall) {
      settings.attenuationNpPerMm =
          wallAttenuationNpPerM(options.guide.size, options.guide.frequencyGHz, options.guide.conductivity) / 1000.0;
      settings.lengthMm = result.guideLengthCm * 10.0;
    }
  }
  const LoadImpedance load = loadImpedance(result.pattern, settings);
  // A reflection of 1 or more at the load (a |G| near 1 referred through the
  // walls' loss) has no finite impedance to write.
  const FitQuantity* figures[] = {&load.distanceMm, &load.reflection, &load.phaseDeg, &load.real,
                                  &load.imag,       &load.realOhm,    &load.imagOhm};
  const bool finite = std::all_of(std::begin(figures), std::end(figures), [](const FitQuantity* figure) {
    return std::isfinite(figure->value) && std::isfinite(figure->low) && std::isfinite(figure->high);
  });
  if (!finite || !(load.reflection.value < 1.0)) {
    result.findings.push_back(
        makeFinding("impedance-not-read",
                    {marked("the load's impedance could not be read: its reflection comes to 1 or more at the load"),
                     nullptr,
                     0,
                     {}}));
    return;
  }
  result.impedance = load;
}

}  // namespace

const DistanceSuggestion& suggestionOf(RunResult& result) {
  if (!result.suggestion) result.suggestion = suggestCut(result.measurement.series);
  return *result.suggestion;
}

void analyseRun(RunResult& result) {
  const AnalysisSettings& settings = result.settings;
  const ContrastRule& rule = settings.rule;
  if (settings.distanceAuto) takeSuggestion(result);
  const int window = result.windowSuggested ? result.suggestion->window : settings.smoothWindow;
  if (window > 0) {
    result.smoothWindow = window;
    if (window > 1)
      result.smoothWindowUsed = smoothReadings(result.measurement.series, window, result.smoothed.emplace());
  }
  const SampleSeries& walked = walkedSeries(result);
  result.walk = walkStart(walked);
  result.distanceUsed = walkDistance(result.extremumDistance);
  try {
    extractPeriods(walked, result.extremumDistance, result.guideLengthCm, result.table, rule);
  } catch (const Fault& fault) {
    if (fault.code == ErrorCode::kRangeCheck && fault.where == site::kTooManyPeriods) diagnoseTooManyPeriods(result);
    throw;
  }
  // No period: the summary's means divide by zero, and the explanation says
  // what the readings offer instead.
  if (result.table.periodCount == 0) diagnoseNoPeriod(result);
  summarizeSeries(result.table, result.guideLengthCm, result.summary, rule);
  result.uncertainty = attenuationUncertainty(result.table);
  if (settings.stepMm > 0.0) result.wavelength = guideWavelength(result.table, settings.stepMm);
  result.findings = reviewRun(result);
  if (settings.guide.size.widthMm > 0.0) compareGuide(result);
  if (settings.impedanceAsked) readImpedance(result);
}

void ensureFit(RunResult& result) {
  if (result.fit) return;
  const AnalysisSettings& settings = result.settings;
  const DistanceSuggestion& suggestion = suggestionOf(result);
  FitInput input{.series = result.measurement.series,
                 .law = settings.rule.law,
                 .guideLengthCm = result.guideLengthCm,
                 .loadReflection = referenceReflection(settings.rule),
                 .lengthUncertaintyCm = settings.lengthUncertaintyCm,
                 .loadUncertainty = settings.loadUncertainty,
                 .stepMm = settings.stepMm,
                 .startPeriod = suggestion.found ? suggestion.dominantPeriod : 0.0};
  result.fit = fitPattern(input);
  // The detector's law from the fit where it has a result: the other law's fit beside it.
  if (result.fit->converged) {
    input.law = otherLaw(input.law);
    reviewLawFits(*result.fit, fitPattern(input), result.findings);
  }
  const std::vector<Finding> fitFindings =
      reviewFit(*result.fit, result.summary, result.uncertainty.a, result.guideLengthCm);
  result.findings.insert(result.findings.end(), fitFindings.begin(), fitFindings.end());
}

}  // namespace standwave
