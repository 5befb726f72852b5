// The checks for what spoils a recording itself: a saturated detector, a
// drifting gain or zero, the wrong detector law, and noise the walk cannot
// cut through.
#pragma once

#include <vector>

#include "analysis/findings.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_table.h"
#include "common/measurement.h"

namespace standwave {

// What the checks look at: the readings as recorded, the periods cut, the
// detector law the run assumed and the smoothing window the walk went over.
struct RecordingFacts {
  const SampleSeries& series;
  const PeriodTable& table;
  Real law = 1.0;
  int windowUsed = 1;
};

// A level or ripple that changes by more than this share of its mean along the
// record, and by more than kDriftSignificance standard errors, has drifted.
inline constexpr Real kDriftShare = 0.05;
inline constexpr Real kDriftSignificance = 4.0;
// A gain drift moves the ripple with the level: above this ratio of their
// relative changes the drift is the gain's, below it the zero's.
inline constexpr Real kGainShare = 0.5;
// The shapes of the two laws must differ by this many standard errors of the
// readings' skewness before one is said to fit better.
inline constexpr Real kLawSeparation = 5.0;
// The least standard error taken for the skewness, for what the shape's model
// itself misses (the period's estimate, the cycles it cuts).
inline constexpr Real kLeastSkewnessError = 0.01;
// Noise above this share of the ripple puts the walk's extremes in the noise.
inline constexpr Real kNoisyShare = 0.05;

// Appends, in this order and each at most once:
// - clipped: 3 or more readings equal to the highest (lowest) one, in a run
//   of 3 or more in a row, or in runs of 2 while, over 3 periods or more, no
//   more than half of the periods share one minimum (maximum): flat tops
//   (bottoms) where the detector saturated or the record was cut;
// - gain-drift, offset-drift: the mean level over whole cycles of the pattern
//   (the dominant period's, each cycle's mean from the readings' linear
//   interpolant, so that the ripple cancels) changes along the record by more
//   than kDriftShare of its mean and kDriftSignificance standard errors of
//   its fitted slope; gain-drift when the ripple's amplitude (each cycle's
//   spread less the noise) changes with it by at least kGainShare of its
//   relative change, offset-drift when it does not;
// - detector-law: the readings' skewness over whole cycles (after their fitted
//   line is removed) lies nearer the shape the other law (square for a linear
//   run, linear for any other) gives for the periods' contrast than the shape
//   of the run's law, and the two shapes differ by kLawSeparation standard
//   errors of the skewness, given the noise (a linear detector's minima are
//   sharper than its maxima; a square-law detector's pattern is a sine).
//   Where the two shapes lie closer than that, the readings' second harmonic
//   in phase with their fundamental (a least-squares fit of both at the
//   dominant period, two passes over the readings) decides instead, by the F test reviewLawFits makes of the fits: the
//   other law's harmonic for the contrast saves more of the squares than F(1, n - 6) at 1 % allows (not below
//   kFewSamplesPerPeriod samples a period). Not with readings of 0 or less, which no law gives;
// - noisy: with the readings unsmoothed (or smoothed over less than half the
//   suggested window), noise above kNoisyShare of the ripple (noiseOf, and
//   the ripple as suggestCut estimates it), naming the window to try.
// Needs a dominant period (and 4 whole cycles for the drifts, 2 periods for
// the law) except for clipped. Linear in the readings and the lags of the
// autocorrelation up to 1.25 periods; the texts are built only when a
// finding arises.
void reviewRecording(const RecordingFacts& facts, std::vector<Finding>& findings);

// The law the checks hold up against a run's: square for a linear run,
// linear for any other.
Real otherLaw(Real law);

// The F test of the two laws on the fit of the whole pattern: with `fit` made
// with the run's law and `otherFit` with otherLaw's (from the same readings),
// the other law fits significantly better when the residual sum of squares it
// saves, over the other fit's residual variance, exceeds the 99 % point of F
// with 1 and otherFit's degrees of freedom (the law taken as one more
// parameter; t(99.5 %) squared). When both fits converged this verdict
// replaces the shape's in `findings`: a detector-law finding there is dropped,
// and when the test says so one naming the law to try stands where reviewRun
// puts it, after the last of the findings reviewRun puts before it (the
// first place when there is none). Else `findings` stay as they are.
void reviewLawFits(const PatternFit& fit, const PatternFit& otherFit, std::vector<Finding>& findings);

}  // namespace standwave
