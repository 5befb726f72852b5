// A suggested extremum distance, for operators who do not know which one cuts their readings right.
#pragma once

#include "common/measurement.h"
#include "common/real.h"

namespace standwave {

struct DistanceSuggestion {
  int distance = 1;
  Real dominantPeriod = 0.0;  // in samples; 0 when nothing was found
  bool found = false;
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

}  // namespace standwave
