// Alternative contrast and series summary.
#include "analysis/series_summary.h"

#include "analysis/contrast.h"
#include "common/sites.h"

namespace standwave {

namespace {

// (top - bottom) / (top + bottom), the contrast of a pair of readings.
Real pairContrast(Real top, Real bottom) {
  const Real difference = realSubtract(top, bottom, site::kAltContrast);
  const Real sum = realAdd(top, bottom, site::kAltContrast);
  return realDivide(difference, sum, site::kAltContrast);
}

Real halfSum(Real first, Real second) {
  return realDivide(realAdd(first, second, site::kNeighbourMean), 2.0, site::kNeighbourMean);
}

// Whether every kAlt lies inside (0, 1); with fewer than three periods the
// last one's neighbours are missing and the series cannot be formed.
// A retained period's reading as the contrasts see it; every retained
// period's readings are above 0 under a law with roots.
Real field(Real reading, const ContrastRule& rule) {
  return takesRoots(rule) ? fieldOfReading(reading, rule) : reading;
}

bool formAlternativeContrasts(PeriodTable& table, const ContrastRule& rule) {
  const int n = table.periodCount;
  const auto top = [&](int i) { return field(slot(table, i).imax, rule); };
  const auto bottom = [&](int i) { return field(slot(table, i).imin, rule); };
  for (int i = 1; i <= n - 1; ++i) {
    const Real m = halfSum(top(i), top(i + 1));
    slot(table, i).kAlt = pairContrast(m, bottom(i));
  }
  if (n < 3) return false;
  const Real p = halfSum(bottom(n - 2), bottom(n - 1));
  slot(table, n).kAlt = pairContrast(top(n - 1), p);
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
    const Real deviation = realSubtract(mean, value(slot(table, i)), site::kDeviation);
    squares = realAdd(squares, realMultiply(deviation, deviation, site::kDeviation), site::kDeviation);
  }
  return realSqrt(realDivide(squares, count, site::kDeviation), site::kDeviation);
}

// (((ln 0.142 + ln 2.0) - ln meanK) * 4.34) / L (ln G with the rule's load):
// the factor first, L last.
Real attenuationOfMean(Real meanContrast, Real guideLengthCm, const ContrastRule& rule) {
  const Real t =
      realSubtract(logOfReflection(rule), realLn(meanContrast, site::kMeanAttenuation), site::kMeanAttenuation);
  return realDivide(realMultiply(t, kAttenuationFactor, site::kMeanAttenuation), guideLengthCm, site::kMeanAttenuation);
}

}  // namespace

void summarizeSeries(PeriodTable& table, Real guideLengthCm, SeriesSummary& summary, const ContrastRule& rule) {
  const int n = table.periodCount;
  summary.altAbandoned = false;
  if (n > 0 && !formAlternativeContrasts(table, rule)) {
    for (int i = 1; i <= n; ++i) slot(table, i).kAlt = slot(table, i).k;
    summary.altAbandoned = true;
  }
  for (int i = 1; i <= n; ++i) slot(table, i).aAlt = attenuationFromContrast(slot(table, i).kAlt, guideLengthCm, rule);

  Real sumK = 0.0;
  Real sumA = 0.0;
  Real sumKAlt = 0.0;
  Real sumAAlt = 0.0;
  for (int i = 1; i <= n; ++i) {
    const PeriodRecord& period = slot(table, i);
    sumK = realAdd(sumK, period.k, site::kSums);
    sumA = realAdd(sumA, period.a, site::kSums);
    sumKAlt = realAdd(sumKAlt, period.kAlt, site::kSums);
    sumAAlt = realAdd(sumAAlt, period.aAlt, site::kSums);
  }
  const Real count = static_cast<Real>(n);
  summary.meanK = realDivide(sumK, count, site::kMeans);
  summary.meanA = realDivide(sumA, count, site::kMeans);
  summary.meanKAlt = realDivide(sumKAlt, count, site::kMeans);
  summary.meanAAlt = realDivide(sumAAlt, count, site::kMeans);

  const Real sdA = populationDeviation(table, summary.meanA, count, [](const PeriodRecord& p) { return p.a; });
  const Real sdAAlt = populationDeviation(table, summary.meanAAlt, count, [](const PeriodRecord& p) { return p.aAlt; });
  summary.devA = realDivide(sdA, summary.meanA, site::kRelativeDeviation);
  summary.devAAlt = realDivide(sdAAlt, summary.meanAAlt, site::kRelativeDeviation);

  summary.aOfMeanK = attenuationOfMean(summary.meanK, guideLengthCm, rule);
  summary.aOfMeanKAlt = attenuationOfMean(summary.meanKAlt, guideLengthCm, rule);
}

}  // namespace standwave
