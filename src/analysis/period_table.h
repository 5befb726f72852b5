// The period table and the series summary that the analysis fills and the
// writers read.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "common/constants.h"
#include "common/real.h"

namespace standwave {

// One period of the standing-wave pattern: its two readings, the contrast and
// attenuation from them, and the alternative contrast and attenuation.
struct PeriodRecord {
  Real imax = 0.0;
  Real imin = 0.0;
  Real k = 0.0;
  Real kAlt = 0.0;
  Real a = 0.0;     // dB/cm
  Real aAlt = 0.0;  // dB/cm
  // The sample numbers (1..n) where imax and imin were read; 0 only in a
  // record that no scan filled.
  int maxAt = 0;
  int minAt = 0;
};

// Where a period the scans found but the contrast test dropped was read, for
// the chart (sample numbers as in PeriodRecord; 797 fits 16 bits). Without
// member initialisers, so that a table's room for them is left unwritten.
struct RejectedPeriod {
  std::int16_t maxAt;
  std::int16_t minAt;
  bool nonpositive;  // an extreme of 0 or less, which a detector law has no root of
};

// Each scan moves at least one step, so a series has fewer candidates than readings.
inline constexpr int kMaxRejected = kMaxSamples;

// Slots 1..kMaxPeriods (slot 0 unused); 1..periodCount hold the periods found.
// The rejected candidates are kept apart, in the order they were found.
struct PeriodTable {
  std::array<PeriodRecord, kMaxPeriods + 1> slots{};
  int periodCount = 0;
  // 0..rejectedCount-1 hold the candidates, in order; the rest is neither
  // written nor read, so the 5 KB a run seldom uses are not faulted in.
  std::array<RejectedPeriod, kMaxRejected> rejected;
  int rejectedCount = 0;
};

inline PeriodRecord& slot(PeriodTable& table, int index) { return table.slots[static_cast<std::size_t>(index)]; }
inline const PeriodRecord& slot(const PeriodTable& table, int index) {
  return table.slots[static_cast<std::size_t>(index)];
}

struct SeriesSummary {
  Real meanK = 0.0;
  Real meanA = 0.0;
  Real aOfMeanK = 0.0;
  Real devA = 0.0;  // population standard deviation of a over meanA, a plain ratio
  Real meanKAlt = 0.0;
  Real meanAAlt = 0.0;
  Real aOfMeanKAlt = 0.0;
  Real devAAlt = 0.0;
  bool altAbandoned = false;  // every kAlt was replaced by its k
};

}  // namespace standwave
