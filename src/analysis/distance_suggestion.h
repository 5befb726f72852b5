// A suggested extremum distance, for operators who do not know which one cuts their readings right.
#pragma once

#include "common/measurement.h"
#include "common/real.h"

namespace standwave {

struct DistanceSuggestion {
  int distance = 1;
  Real dominantPeriod = 0.0;  // in samples; 0 when nothing was found
  bool found = false;
  // suggestCut's: the smoothing window the distance is for (1: none), the
  // noise's standard deviation and the ripple's amplitude it estimated (in
  // the readings' unit), and whether a period was found that no window and
  // distance could cut once per cycle.
  int window = 1;
  Real noise = 0.0;
  Real ripple = 0.0;
  bool drowned = false;
};

// Suggests the extremum distance that makes the extraction cut one period per
// cycle of the pattern, from the readings alone.
//
// The dominant period is the lag of the first positive lobe of the
// autocorrelation of the readings after a fitted straight line is removed (so
// that a decay along the guide does not mask the pattern), refined between
// lags by a parabola. The period gives the number of full cycles the series
// holds, (n - 1) / period. A fixed fraction of the period is no good distance
// on its own: noise breaks the falls into shorter runs by chance. So every
// distance from 1 up to the period is tried with the extraction's own scans,
// in the direction the extraction would choose, and the cuts of each are
// counted. The distance chosen lies in the middle of the widest range of
// consecutive distances that give one same count, among the counts closest to
// the number of cycles (within one cycle counts as equally close); the
// middle of a wide range keeps clear of both the noise wiggles below it and
// the broken falls above it.
//
// found is false, with distance 1 and period 0, when the series is flat, when
// the extraction would run no scan, when the autocorrelation shows no period,
// or when the series holds fewer than 2 cycles. The cost is about n products
// for each lag up to 1.25 periods and n scan steps for each distance up to half
// a period (18 to 50 us on 797 readings); nothing is allocated.
DistanceSuggestion suggestExtremumDistance(const SampleSeries& series);

// The dominant period of the readings in samples, found as above; 0 when they
// show none (flat, fewer than 2 cycles, no lobe).
Real dominantPeriodOf(const SampleSeries& series);

// The dominant period as dominantPeriodOf finds it, and the sum of the squares
// of the readings about their least-squares line, which it computes on the way.
struct DominantPeriod {
  Real period = 0.0;
  Real lineEnergy = 0.0;
};
DominantPeriod dominantPeriodAndLineOf(const SampleSeries& series);

// Below this noise, as a share of the ripple's amplitude, the walk's extremes
// are the pattern's: no smoothing is needed.
inline constexpr Real kQuietNoise = 0.02;

// The window to smooth readings with a dominant period of `period` samples
// over: the odd number nearest a third of it (the filter then keeps 99.5 % of
// the pattern's ripple and cuts the noise to about half), at least 5.
int smoothingWindowFor(Real period);

// Readings of a shorter period (in samples) are never smoothed by suggestCut.
inline constexpr Real kLeastSmoothedPeriod = 15.0;

// The extremum distance and smoothing window that cut one period per cycle
// of the pattern, from the readings alone, knowing their noise. The noise is
// estimated from the readings' third differences (noiseOf), the ripple from
// their spread about their fitted line. Readings whose noise is below
// kQuietNoise of the ripple are tried first as they are, with
// suggestExtremumDistance's distance; then smoothed by smoothingWindowFor's
// window and by wider and narrower ones (1.5, 2 and 0.75 times it), each with
// the distance that suggestExtremumDistance's rule finds on the smoothed
// readings. The first whose cut puts successive minima within 25 % of the
// period apart is the suggestion; a period shorter than kLeastSmoothedPeriod
// is tried unsmoothed alone. found is false with drowned true when none
// does (the ripple drowns in the noise), or when no period shows and the
// noise holds half the readings' variance about their line or more; drowned
// is false when the readings show no period otherwise. Up to five times suggestExtremumDistance's cost.
DistanceSuggestion suggestCut(const SampleSeries& series);

}  // namespace standwave
