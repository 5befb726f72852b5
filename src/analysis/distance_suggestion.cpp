// The suggested extremum distance: the pattern's period, then the distances that cut it once per cycle.
#include "analysis/distance_suggestion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

#include "analysis/noise.h"
#include "analysis/period_extraction.h"
#include "analysis/smoothing.h"

namespace standwave {

namespace {

// Lags up to half the series: a period that shows no second cycle is no period.
inline constexpr int kMaxLag = kMaxSamples / 2 + 1;
// A lobe weaker than this share of the zero-lag value is noise, not a pattern.
inline constexpr Real kLeastLobe = 0.2;
inline constexpr Real kLeastCycles = 2.0;

// The readings minus their least-squares line, into residual[1..n]; returns
// the sum of their squares.
Real removeLine(const SampleSeries& series, std::array<Real, kMaxSamples + 1>& residual) {
  const Real n = static_cast<Real>(series.n);
  const Real middle = (n + 1.0) / 2.0;
  Real sum = 0.0;
  for (int i = 1; i <= series.n; ++i) sum += sampleAt(series, i);
  const Real mean = sum / n;
  Real moment = 0.0;
  Real spread = 0.0;
  for (int i = 1; i <= series.n; ++i) {
    const Real offset = static_cast<Real>(i) - middle;
    moment += offset * (sampleAt(series, i) - mean);
    spread += offset * offset;
  }
  const Real slope = spread > 0.0 ? moment / spread : 0.0;
  Real energy = 0.0;
  for (int i = 1; i <= series.n; ++i) {
    const Real value = sampleAt(series, i) - mean - slope * (static_cast<Real>(i) - middle);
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

// A bound on how far S(l), the sum of the products of the residuals l apart,
// moves from one lag to the next: S(l) - S(l + 1) is the sum of e_i (e_(i+l) -
// e_(i+l+1)) and e_(n-l) e_n, at most sqrt(E D) + M^2 by Cauchy-Schwarz (E the
// residuals' energy, D that of their steps, M the largest one), widened for
// its own rounding and for the sums' (within 1e-13 E for 797 readings).
Real sumStepBound(const std::array<Real, kMaxSamples + 1>& residual, int n, Real energy) {
  Real steps = 0.0;
  Real largest = std::fabs(residual[static_cast<std::size_t>(n)]);
  for (int i = 1; i < n; ++i) {
    const Real d = residual[static_cast<std::size_t>(i) + 1] - residual[static_cast<std::size_t>(i)];
    steps += d * d;
    largest = std::max(largest, std::fabs(residual[static_cast<std::size_t>(i)]));
  }
  return (std::sqrt(energy * steps) + largest * largest) * (1.0 + 1e-9) + 1e-9 * energy;
}

// The lag of the first positive lobe after the autocorrelation first turns
// negative, between whole lags; 0 when there is none or it is too weak. Lags
// are computed only as far as the lobe's end, about 1.25 periods; before the
// lobe only the signs matter, so the lags that sumStepBound shows to keep the
// sign of one computed are passed over (their computed sums would keep it too).
Real dominantPeriodOf(const std::array<Real, kMaxSamples + 1>& residual, int n, Real energy) {
  // Every lag keeps at least one pair of readings: two readings have lag 1 alone.
  const int lastLag = std::min({n / 2 + 1, n - 1, kMaxLag});
  // Only the lags computed are written and read (a plain run computes some
  // 35 of the 400), so the rest of the table is never touched.
  std::array<Real, kMaxLag + 1> correlation;
  std::array<bool, kMaxLag + 1> known{};
  correlation[0] = energy / static_cast<Real>(n);
  known[0] = true;
  const auto r = [&](int lag) {
    const auto at = static_cast<std::size_t>(lag);
    if (!known[at]) {
      correlation[at] = correlationAt(residual, n, lag);
      known[at] = true;
    }
    return correlation[at];
  };
  const Real step = sumStepBound(residual, n, energy);
  // The next lag whose sign is not yet known from that of `lag`.
  const auto nextUnknown = [&](int lag) {
    const Real sum = std::fabs(r(lag)) * static_cast<Real>(n - lag);
    const Real ahead = std::floor((sum * (1.0 - 1e-9) - 1e-9 * energy) / step) - 1.0;
    const int skipped = ahead > 0.0 ? static_cast<int>(std::min(ahead, static_cast<Real>(kMaxLag))) : 0;
    return std::min(lag + 1 + skipped, lastLag + 1);
  };
  int lag = 1;
  while (lag <= lastLag && r(lag) >= 0.0) lag = nextUnknown(lag);
  while (lag <= lastLag && r(lag) <= 0.0) lag = nextUnknown(lag);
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
int cutsWith(const SampleSeries& series, const WalkStart& start, int distance) {
  int cuts = 0;
  forEachCut(series, start, distance, [&cuts](const PeriodRecord&) { return ++cuts > 0; });
  return cuts;
}

// The period of the readings minus their line; 0 when there is none or it
// spans fewer than kLeastCycles cycles.
Real periodOf(const SampleSeries& series, std::array<Real, kMaxSamples + 1>& residual, Real& energy) {
  energy = removeLine(series, residual);
  if (!(energy > 0.0)) return 0.0;
  const Real period = dominantPeriodOf(residual, series.n, energy);
  if (period == 0.0) return 0.0;
  return static_cast<Real>(series.n - 1) / period < kLeastCycles ? 0.0 : period;
}

// The distance in the middle of the widest range of distances that cut one
// count of periods closest to the cycles the series holds; 0 when none cuts.
int plateauDistance(const SampleSeries& series, const WalkStart& start, Real period) {
  const Real cycles = static_cast<Real>(series.n - 1) / period;
  // A fall is never longer than a period, so longer distances cut nothing new.
  const int lastDistance = std::min(series.n - 1, static_cast<int>(std::ceil(period)));
  std::array<int, kMaxSamples + 1> cuts{};
  int tried = 0;
  while (tried < lastDistance) {
    ++tried;
    cuts[static_cast<std::size_t>(tried)] = cutsWith(series, start, tried);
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
  return bestLow == 0 ? 0 : bestLow + (bestHigh - bestLow) / 2;
}

// Whether the walk with this distance puts every two successive minima within
// 25 % of the period apart, over at least two of them.
bool cutsOncePerCycle(const SampleSeries& series, const WalkStart& start, int distance, Real period) {
  int minima = 0;
  int lastMinimum = 0;
  const bool even = forEachCut(series, start, distance, [&](const PeriodRecord& found) {
    if (minima > 0 && std::fabs(static_cast<Real>(found.minAt - lastMinimum) - period) > 0.25 * period) return false;
    ++minima;
    lastMinimum = found.minAt;
    return true;
  });
  return even && minima >= 2;
}

}  // namespace

DistanceSuggestion suggestExtremumDistance(const SampleSeries& series) {
  const DistanceSuggestion none;
  const WalkStart start = walkStart(series);
  if (!start.found) return none;
  std::array<Real, kMaxSamples + 1> residual{};
  Real energy = 0.0;
  const Real period = periodOf(series, residual, energy);
  if (period == 0.0) return none;
  const int distance = plateauDistance(series, start, period);
  if (distance == 0) return none;
  DistanceSuggestion suggestion;
  suggestion.distance = distance;
  suggestion.dominantPeriod = period;
  suggestion.found = true;
  return suggestion;
}

Real dominantPeriodOf(const SampleSeries& series) { return dominantPeriodAndLineOf(series).period; }

DominantPeriod dominantPeriodAndLineOf(const SampleSeries& series) {
  std::array<Real, kMaxSamples + 1> residual{};
  DominantPeriod found;
  found.period = periodOf(series, residual, found.lineEnergy);
  return found;
}

int smoothingWindowFor(Real period) {
  const int window = 2 * static_cast<int>(std::lround((period / 3.0 - 1.0) / 2.0)) + 1;
  return std::max(window, 5);
}

DistanceSuggestion suggestCut(const SampleSeries& series) {
  DistanceSuggestion suggestion;
  const WalkStart start = walkStart(series);
  if (!start.found) return suggestion;
  std::array<Real, kMaxSamples + 1> residual{};
  Real energy = 0.0;
  const Real period = periodOf(series, residual, energy);
  suggestion.noise = noiseOf(series);
  // Half the peak-to-peak of a sine of this spread, less the noise's share.
  const Real variance = energy / static_cast<Real>(series.n);
  const Real spread = variance - suggestion.noise * suggestion.noise;
  suggestion.ripple = spread > 0.0 ? std::sqrt(2.0 * spread) : 0.0;
  if (period == 0.0) {
    // Readings that spread about their line by little more than their noise.
    suggestion.drowned = energy > 0.0 && suggestion.noise * suggestion.noise >= 0.5 * variance;
    return suggestion;
  }
  suggestion.dominantPeriod = period;

  const auto tryWindow = [&](int window) {
    if (window == kNoSmoothing) {
      const int distance = plateauDistance(series, start, period);
      if (distance == 0 || !cutsOncePerCycle(series, start, distance, period)) return false;
      suggestion.distance = distance;
      suggestion.window = kNoSmoothing;
      return true;
    }
    SampleSeries smoothed;
    const int used = smoothReadings(series, window, smoothed);
    const WalkStart smoothedStart = walkStart(smoothed);
    if (used != window || !smoothedStart.found) return false;
    const int distance = plateauDistance(smoothed, smoothedStart, period);
    if (distance == 0 || !cutsOncePerCycle(smoothed, smoothedStart, distance, period)) return false;
    suggestion.distance = distance;
    suggestion.window = window;
    return true;
  };
  const bool quiet = suggestion.noise <= kQuietNoise * suggestion.ripple;
  const int base = smoothingWindowFor(period);
  const auto odd = [](Real width) { return 2 * static_cast<int>(std::lround((width - 1.0) / 2.0)) + 1; };
  // The least window would span more than a third of a shorter period, and
  // there the third differences hold the pattern as much as the noise.
  const bool smoothable = period >= kLeastSmoothedPeriod;
  int candidates[] = {quiet ? kNoSmoothing : 0, base, odd(1.5 * base), odd(2.0 * base), std::max(5, odd(0.75 * base)),
                      quiet ? 0 : kNoSmoothing};
  if (!smoothable) candidates[0] = kNoSmoothing;
  for (std::size_t i = 1; !smoothable && i < std::size(candidates); ++i) candidates[i] = 0;
  for (const int window : candidates) {
    if (window != 0 && tryWindow(window)) {
      suggestion.found = true;
      return suggestion;
    }
  }
  suggestion.drowned = true;
  return suggestion;
}

}  // namespace standwave
