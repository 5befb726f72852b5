// Cutting the series of readings into periods of one maximum and one minimum.
#pragma once

#include "analysis/contrast.h"
#include "analysis/period_table.h"
#include "common/measurement.h"

namespace standwave {

// The two scans share the cursor (1..n, only moving forward). Each runs walks
// until its counted walk is at least extremumDistance steps long or the cursor
// reaches n; it records a period into `found` (imax, imin and the sample
// numbers where they were read) only when the cursor is still below n, and
// returns whether it did. extremumDistance below 1 is
// used as 1.
bool scanPeakThenValley(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found);
bool scanValleyThenPeak(const SampleSeries& series, int& cursor, int extremumDistance, PeriodRecord& found);

// Fills the table with the periods of the series, each with k and a by
// `rule`; the candidates that the contrast test dropped are listed in the
// table's rejected entries. A 31st period that would be retained raises 201; arithmetic faults
// of the contrast are raised as they occur. The alternative contrasts and the
// summary are summarizeSeries' work, which the caller runs next.
void extractPeriods(const SampleSeries& series, int extremumDistance, Real guideLengthCm, PeriodTable& table,
                    const ContrastRule& rule = {});

}  // namespace standwave
