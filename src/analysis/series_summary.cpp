// Alternative contrast and series summary.
#include "analysis/series_summary.h"

#include "analysis/contrast.h"
#include "common/sites.h"

namespace standwave {

namespace {

constexpr Location kNeighbourMeanSite = site::kNeighbourMean;
constexpr Location kAltContrastSite = site::kAltContrast;
constexpr Location kSumsSite = site::kSums;
constexpr Location kMeansSite = site::kMeans;
constexpr Location kDeviationSite = site::kDeviation;
constexpr Location kRelativeDeviationSite = site::kRelativeDeviation;
constexpr Location kMeanAttenuationSite = site::kMeanAttenuation;

// (top - bottom) / (top + bottom), the contrast of a pair of readings.
Real pairContrast(Real top, Real bottom) {
  const Real difference = realSubtract(top, bottom, kAltContrastSite);
  const Real sum = realAdd(top, bottom, kAltContrastSite);
  return realDivide(difference, sum, kAltContrastSite);
}

Real halfSum(Real first, Real second) {
  return realDivide(realAdd(first, second, kNeighbourMeanSite), 2.0, kNeighbourMeanSite);
}

// Whether every kAlt lies inside (0, 1); with fewer than three periods the
// last one's neighbours are missing and the series cannot be formed.
bool formAlternativeContrasts(PeriodTable& table) {
  const int n = table.periodCount;
  for (int i = 1; i <= n - 1; ++i) {
    const Real m = halfSum(slot(table, i).imax, slot(table, i + 1).imax);
    slot(table, i).kAlt = pairContrast(m, slot(table, i).imin);
  }
  if (n < 3) return false;
  const Real p = halfSum(slot(table, n - 2).imin, slot(table, n - 1).imin);
  slot(table, n).kAlt = pairContrast(slot(table, n - 1).imax, p);
  for (int i = 1; i <= n; ++i) {
    const Real kAlt = slot(table, i).kAlt;
    if (!(kAlt > 0.0 && kAlt < 1.0)) return false;
  }
  return true;
}

// sqrt(sum of (mean - value)^2 / n) over the field chosen by `value`.
template <typename Field>
Real populationDeviation(const PeriodTable& table, Real mean, Real count, Field value) {
  Real squares = 0.0;
  for (int i = 1; i <= table.periodCount; ++i) {
    const Real deviation = realSubtract(mean, value(slot(table, i)), kDeviationSite);
    squares = realAdd(squares, realMultiply(deviation, deviation, kDeviationSite), kDeviationSite);
  }
  return realSqrt(realDivide(squares, count, kDeviationSite), kDeviationSite);
}

// (((ln 0.142 + ln 2.0) - ln meanK) * 4.34) / L: the factor first, L last.
Real attenuationOfMean(Real meanContrast, Real guideLengthCm) {
  const Real t = realSubtract(logOfReflection(), realLn(meanContrast, kMeanAttenuationSite), kMeanAttenuationSite);
  return realDivide(realMultiply(t, kAttenuationFactor, kMeanAttenuationSite), guideLengthCm, kMeanAttenuationSite);
}

}  // namespace

void summarizeSeries(PeriodTable& table, Real guideLengthCm, SeriesSummary& summary) {
  const int n = table.periodCount;
  summary.altAbandoned = false;
  if (n > 0 && !formAlternativeContrasts(table)) {
    for (int i = 1; i <= n; ++i) slot(table, i).kAlt = slot(table, i).k;
    summary.altAbandoned = true;
  }
  for (int i = 1; i <= n; ++i) slot(table, i).aAlt = attenuationFromContrast(slot(table, i).kAlt, guideLengthCm);

  Real sumK = 0.0;
  Real sumA = 0.0;
  Real sumKAlt = 0.0;
  Real sumAAlt = 0.0;
  for (int i = 1; i <= n; ++i) {
    const PeriodRecord& period = slot(table, i);
    sumK = realAdd(sumK, period.k, kSumsSite);
    sumA = realAdd(sumA, period.a, kSumsSite);
    sumKAlt = realAdd(sumKAlt, period.kAlt, kSumsSite);
    sumAAlt = realAdd(sumAAlt, period.aAlt, kSumsSite);
  }
  const Real count = static_cast<Real>(n);
  summary.meanK = realDivide(sumK, count, kMeansSite);
  summary.meanA = realDivide(sumA, count, kMeansSite);
  summary.meanKAlt = realDivide(sumKAlt, count, kMeansSite);
  summary.meanAAlt = realDivide(sumAAlt, count, kMeansSite);

  const Real sdA = populationDeviation(table, summary.meanA, count, [](const PeriodRecord& p) { return p.a; });
  const Real sdAAlt = populationDeviation(table, summary.meanAAlt, count, [](const PeriodRecord& p) { return p.aAlt; });
  summary.devA = realDivide(sdA, summary.meanA, kRelativeDeviationSite);
  summary.devAAlt = realDivide(sdAAlt, summary.meanAAlt, kRelativeDeviationSite);

  summary.aOfMeanK = attenuationOfMean(summary.meanK, guideLengthCm);
  summary.aOfMeanKAlt = attenuationOfMean(summary.meanKAlt, guideLengthCm);
}

}  // namespace standwave
