// What a measurement file holds, as the reader fills it and the analysis and
// the writers read it.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/constants.h"
#include "common/real.h"

namespace standwave {

// Readings x[1..n] in file order; x[0] is unused and positions after n hold 0.
struct SampleSeries {
  std::array<Real, kMaxSamples + 1> x{};
  int n = 0;
};

// Reading `index` (1..n; 0 and positions after n read 0) of `series`.
inline Real sampleAt(const SampleSeries& series, int index) { return series.x[static_cast<std::size_t>(index)]; }

struct Measurement {
  std::array<char, kHeaderWidth> headerLine{};  // first line, blank-padded
  std::int16_t headerNumber = 0;                // the integer of line 2, only echoed
  SampleSeries series;
  // Reading lines with a second number after the reading (a table's further
  // column, which is not read), and the first of those readings.
  int secondNumberLines = 0;
  int firstSecondNumber = 0;
};

}  // namespace standwave
