// The suggested extremum distance: the pattern's period, then the distances that cut it once per cycle.
#include "analysis/distance_suggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/period_extraction.h"

namespace standwave {

namespace {

// Lags up to half the series: a period that shows no second cycle is no period.
inline constexpr int kMaxLag = kMaxSamples / 2 + 1;
// A lobe weaker than this share of the zero-lag value is noise, not a pattern.
inline constexpr Real kLeastLobe = 0.2;
inline constexpr Real kLeastCycles = 2.0;

Real at(const SampleSeries& series, int index) { return series.x[static_cast<std::size_t>(index)]; }

// The readings minus their least-squares line, into residual[1..n]; returns
// the sum of their squares.
Real removeLine(const SampleSeries& series, std::array<Real, kMaxSamples + 1>& residual) {
  const Real n = static_cast<Real>(series.n);
  const Real middle = (n + 1.0) / 2.0;
  Real sum = 0.0;
  for (int i = 1; i <= series.n; ++i) sum += at(series, i);
  const Real mean = sum / n;
  Real moment = 0.0;
  Real spread = 0.0;
  for (int i = 1; i <= series.n; ++i) {
    const Real offset = static_cast<Real>(i) - middle;
    moment += offset * (at(series, i) - mean);
    spread += offset * offset;
  }
  const Real slope = spread > 0.0 ? moment / spread : 0.0;
  Real energy = 0.0;
  for (int i = 1; i <= series.n; ++i) {
    const Real value = at(series, i) - mean - slope * (static_cast<Real>(i) - middle);
    residual[static_cast<std::size_t>(i)] = value;
    energy += value * value;
  }
  return energy;
}

// The autocorrelation of the residuals at one lag, averaged over their overlap:
// a plain sum, which shrinks with the lag, would pull a late peak towards
// shorter lags. Four partial sums in a fixed order keep the additions from
// waiting on each other and the result the same on every build.
Real correlationAt(const std::array<Real, kMaxSamples + 1>& residual, int n, int lag) {
  std::array<Real, 4> partial{};
  const int pairs = n - lag;
  int i = 1;
  for (; i + 3 <= pairs; i += 4)
    for (std::size_t j = 0; j < partial.size(); ++j) {
      const std::size_t first = static_cast<std::size_t>(i) + j;
      partial[j] += residual[first] * residual[first + static_cast<std::size_t>(lag)];
    }
  for (; i <= pairs; ++i)
    partial[0] +=
        residual[static_cast<std::size_t>(i)] * residual[static_cast<std::size_t>(i) + static_cast<std::size_t>(lag)];
  return ((partial[0] + partial[1]) + (partial[2] + partial[3])) / static_cast<Real>(pairs);
}

// The lag of the first positive lobe after the autocorrelation first turns
// negative, between whole lags; 0 when there is none or it is too weak. Lags
// are computed only as far as the lobe's end, about 1.25 periods.
Real dominantPeriodOf(const std::array<Real, kMaxSamples + 1>& residual, int n, Real energy) {
  // Every lag keeps at least one pair of readings: two readings have lag 1 alone.
  const int lastLag = std::min({n / 2 + 1, n - 1, kMaxLag});
  std::array<Real, kMaxLag + 1> correlation{};
  correlation[0] = energy / static_cast<Real>(n);
  int computed = 0;
  const auto r = [&](int lag) {
    for (; computed < lag; ++computed)
      correlation[static_cast<std::size_t>(computed) + 1] = correlationAt(residual, n, computed + 1);
    return correlation[static_cast<std::size_t>(lag)];
  };
  int lag = 1;
  while (lag <= lastLag && r(lag) >= 0.0) ++lag;
  while (lag <= lastLag && r(lag) <= 0.0) ++lag;
  int best = 0;
  for (; lag <= lastLag && r(lag) > 0.0; ++lag)
    if (best == 0 || r(lag) > r(best)) best = lag;
  // A lobe still rising at the last lag has its peak beyond it.
  if (best == 0 || best == lastLag || r(best) < kLeastLobe * r(0)) return 0.0;
  const Real before = r(best - 1);
  const Real peak = r(best);
  const Real after = r(best + 1);
  const Real curvature = before - 2.0 * peak + after;
  const Real shift = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
  return static_cast<Real>(best) + std::clamp(shift, -0.5, 0.5);
}

// The periods the extraction's scans record with this distance, before any
// contrast test: the cuts, whatever the scale of the readings.
int cutsWith(const SampleSeries& series, int start, bool startsOnRise, int distance) {
  int cuts = 0;
  int cursor = start;
  while (cursor < series.n) {
    PeriodRecord found;
    const bool recorded = startsOnRise ? scanPeakThenValley(series, cursor, distance, found)
                                       : scanValleyThenPeak(series, cursor, distance, found);
    if (recorded) ++cuts;
  }
  return cuts;
}

}  // namespace

DistanceSuggestion suggestExtremumDistance(const SampleSeries& series) {
  const DistanceSuggestion none;
  int start = 1;
  while (start < series.n && at(series, start) == at(series, start + 1)) ++start;
  if (start >= series.n) return none;
  const bool startsOnRise = at(series, start) < at(series, start + 1);

  std::array<Real, kMaxSamples + 1> residual{};
  const Real energy = removeLine(series, residual);
  if (!(energy > 0.0)) return none;
  const Real period = dominantPeriodOf(residual, series.n, energy);
  if (period == 0.0) return none;
  const Real cycles = static_cast<Real>(series.n - 1) / period;
  if (cycles < kLeastCycles) return none;

  // A fall is never longer than a period, so longer distances cut nothing new.
  const int lastDistance = std::min(series.n - 1, static_cast<int>(std::ceil(period)));
  std::array<int, kMaxSamples + 1> cuts{};
  int tried = 0;
  while (tried < lastDistance) {
    ++tried;
    cuts[static_cast<std::size_t>(tried)] = cutsWith(series, start, startsOnRise, tried);
    if (cuts[static_cast<std::size_t>(tried)] == 0) break;
  }

  // Ranges of distances with one count; within one cycle of the estimate is as good as exact.
  int bestLow = 0;
  int bestHigh = 0;
  Real bestMiss = 0.0;
  for (int low = 1; low <= tried;) {
    const int count = cuts[static_cast<std::size_t>(low)];
    int high = low;
    while (high < tried && cuts[static_cast<std::size_t>(high) + 1] == count) ++high;
    const Real gap = std::fabs(static_cast<Real>(count) - cycles);
    const Real miss = gap < 1.0 ? 0.0 : gap;
    if (count > 0 && (bestLow == 0 || miss < bestMiss || (miss == bestMiss && high - low > bestHigh - bestLow))) {
      bestLow = low;
      bestHigh = high;
      bestMiss = miss;
    }
    low = high + 1;
  }
  if (bestLow == 0) return none;
  return {bestLow + (bestHigh - bestLow) / 2, period, true};
}

}  // namespace standwave
