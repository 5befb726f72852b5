// Cutting the series of readings into periods of one maximum and one minimum.
#pragma once

#include "analysis/contrast.h"
#include "analysis/period_table.h"
#include "common/measurement.h"

namespace standwave {

// The distance the walk goes by for the distance answered: at least 1.
inline int walkDistance(int extremumDistance) { return extremumDistance < 1 ? 1 : extremumDistance; }

// The two scans share the cursor (1..n, only moving forward). Each runs walks
// until its counted walk is at least extremumDistance steps long or the cursor
// reaches n; it records a period into `found` (imax, imin and the sample
// numbers where they were read) only when the cursor is still below n, and
// returns whether it did. They go by walkDistance(extremumDistance).
bool scanPeakThenValley(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found);
bool scanValleyThenPeak(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found);

// Where the walk starts: the first reading that differs from its successor
// (equal readings at the start are passed over), and whether the readings
// rise from there, which makes every scan peak-then-valley; `found` is false
// when all readings are equal (the walk then cuts nothing).
struct WalkStart {
  bool found = false;
  int at = 1;
  bool rising = true;
};
WalkStart walkStart(const SampleSeries& series);

// Walks `series` from `start` with `extremumDistance` as the extraction does
// and hands each period its scans record to `visit` (a PeriodRecord, before
// any contrast test) until the readings end or `visit` returns false; returns
// whether the walk reached the end. The one rule of where the walk starts and
// where it cuts, for the extraction, the suggestion and the tests.
template <typename Visit>
bool forEachCut(const SampleSeries& series, const WalkStart& start, int extremumDistance, Visit visit) {
  if (!start.found) return true;
  int cursor = start.at;
  while (cursor < series.n) {
    PeriodRecord found;
    const bool recorded = start.rising ? scanPeakThenValley(series, cursor, extremumDistance, found)
                                       : scanValleyThenPeak(series, cursor, extremumDistance, found);
    if (recorded && !visit(static_cast<const PeriodRecord&>(found))) return false;
  }
  return true;
}

// Fills the table with the periods of the series, each with k and a by
// `rule`; the candidates that the contrast test dropped are listed in the
// table's rejected entries. A 31st period that would be retained raises 201; arithmetic faults
// of the contrast are raised as they occur. The alternative contrasts and the
// summary are summarizeSeries' work, which the caller runs next.
void extractPeriods(const SampleSeries& series, int extremumDistance, Real guideLengthCm, PeriodTable& table,
                    const ContrastRule& rule = {});

}  // namespace standwave
