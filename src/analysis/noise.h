// The noise of the readings, told apart from the pattern they trace.
#pragma once

#include "common/measurement.h"

namespace standwave {

// The standard deviation of the readings' noise, in their unit: the median
// absolute third difference of successive readings, over 0.6745 sqrt(20)
// (for independent Gaussian noise of deviation s a third difference has the
// deviation s sqrt(20); the median is not moved by the few large differences
// where the pattern bends sharply). A pattern of P samples a period and
// amplitude A adds about A (2 pi / P)^3 to a difference, so below about 10
// samples a period the estimate holds the pattern too. 0 for fewer than 5
// readings. Linear in n and allocates nothing.
Real noiseOf(const SampleSeries& series);

}  // namespace standwave
