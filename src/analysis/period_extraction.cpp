// Period extraction.
#include "analysis/period_extraction.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "analysis/contrast.h"
#include "common/sites.h"

namespace standwave {

namespace {

// Walks while the next reading is not lower (rising) or not higher (falling),
// through equal neighbours; returns the number of steps taken.
int walk(const SampleSeries& series, int& cursor, bool rising) {
  int steps = 0;
  while (cursor < series.n && (rising ? sampleAt(series, cursor) <= sampleAt(series, cursor + 1)
                                      : sampleAt(series, cursor) >= sampleAt(series, cursor + 1))) {
    ++cursor;
    ++steps;
  }
  return steps;
}

void noteRejected(PeriodTable& table, const PeriodRecord& found, const ContrastRule& rule) {
  if (table.rejectedCount == kMaxRejected) return;
  const bool nonpositive = takesRoots(rule) && !(found.imax > 0.0 && found.imin > 0.0);
  table.rejected[static_cast<std::size_t>(table.rejectedCount++)] = {
      static_cast<std::int16_t>(found.maxAt), static_cast<std::int16_t>(found.minAt), nonpositive};
}

// Retains the period just found, or for a 31st: computes its contrast as usual
// and refuses the run only when the period would be kept.
void retainPeriod(PeriodTable& table, const PeriodRecord& found, Real guideLengthCm, const ContrastRule& rule) {
  if (table.periodCount == kMaxPeriods) {
    const std::optional<Real> k = acceptedContrast(found.imax, found.imin, rule);
    if (!k) {
      noteRejected(table, found, rule);
      return;
    }
    attenuationFromContrast(*k, guideLengthCm, rule);
    raiseFault(ErrorCode::kRangeCheck, site::kTooManyPeriods);
  }
  ++table.periodCount;
  PeriodRecord& period = slot(table, table.periodCount);
  period.imax = found.imax;
  period.imin = found.imin;
  period.maxAt = found.maxAt;
  period.minAt = found.minAt;
  const int before = table.periodCount;
  computePeriodContrast(table, guideLengthCm, rule);
  if (table.periodCount < before) noteRejected(table, found, rule);
}

}  // namespace

bool scanPeakThenValley(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found) {
  const int distance = walkDistance(extremumDistance);
  // Below every reading, so that the maximum recorded is always one of them.
  Real runningMaximum = -std::numeric_limits<Real>::infinity();
  int maximumAt = 0;
  int runLength = 0;
  while (runLength < distance && cursor < series.n) {
    walk(series, cursor, true);
    if (sampleAt(series, cursor) > runningMaximum) {
      runningMaximum = sampleAt(series, cursor);
      maximumAt = cursor;
    }
    runLength = walk(series, cursor, false);
  }
  if (cursor >= series.n) return false;
  found.imax = runningMaximum;
  found.imin = sampleAt(series, cursor);
  found.maxAt = maximumAt;
  found.minAt = cursor;
  return true;
}

bool scanValleyThenPeak(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found) {
  const int distance = walkDistance(extremumDistance);
  // Above every reading, so that the minimum recorded is always one of them.
  Real runningMinimum = std::numeric_limits<Real>::infinity();
  int minimumAt = 0;
  int runLength = 0;
  while (runLength < distance && cursor < series.n) {
    walk(series, cursor, false);
    if (sampleAt(series, cursor) < runningMinimum) {
      runningMinimum = sampleAt(series, cursor);
      minimumAt = cursor;
    }
    runLength = walk(series, cursor, true);
  }
  if (cursor >= series.n) return false;
  found.imax = sampleAt(series, cursor);
  found.imin = runningMinimum;
  found.maxAt = cursor;
  found.minAt = minimumAt;
  return true;
}

WalkStart walkStart(const SampleSeries& series) {
  WalkStart start;
  while (start.at < series.n && sampleAt(series, start.at) == sampleAt(series, start.at + 1)) ++start.at;
  start.found = start.at < series.n;
  start.rising = start.found && sampleAt(series, start.at) < sampleAt(series, start.at + 1);
  return start;
}

void extractPeriods(const SampleSeries& series, int extremumDistance, Real guideLengthCm, PeriodTable& table,
                    const ContrastRule& rule) {
  table.periodCount = 0;
  table.rejectedCount = 0;
  forEachCut(series, walkStart(series), extremumDistance, [&](const PeriodRecord& found) {
    retainPeriod(table, found, guideLengthCm, rule);
    return true;
  });
}

}  // namespace standwave
