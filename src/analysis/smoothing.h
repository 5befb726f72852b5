// A quadratic Savitzky-Golay filter, which smooths the readings before the walk.
#pragma once

#include "common/measurement.h"

namespace standwave {

// A window of 1 leaves the readings as they are.
inline constexpr int kNoSmoothing = 1;

// The window a series of n readings can take for `window` readings asked:
// the window itself, or, when it is wider than the series, the widest odd
// window that fits; 1 (none) when fewer than 3 readings fit. `window` is odd
// and at least 1.
int usableWindow(int window, int n);

// Writes into `smoothed` the readings of `series` smoothed by a least-squares
// parabola over `window` readings (odd, at least 1; a window wider than the
// series is narrowed by usableWindow). A reading at least half a window from
// both ends takes the value at the centre of the parabola fitted to the window
// around it; the half window at each end takes the values of the parabola
// fitted to the first (last) window at its own positions, so the ends are
// fitted, neither mirrored nor dropped, and a parabola comes through the
// filter unchanged everywhere. `smoothed` holds n readings, 0 after them.
// Returns the window used. About 3 window products per reading; nothing is
// allocated, and the same input gives the same bits on every build.
int smoothReadings(const SampleSeries& series, int window, SampleSeries& smoothed);

}  // namespace standwave
