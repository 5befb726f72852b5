// The alternative contrast of every period and the summary of both series.
#pragma once

#include "analysis/contrast.h"
#include "analysis/period_table.h"

namespace standwave {

// Forms kAlt and aAlt of slots 1..periodCount and the whole summary. With
// fewer than three periods, or when any kAlt falls outside (0, 1), every kAlt
// is its k and altAbandoned is set. No period at all, a zero denominator or a
// mean attenuation of exactly 0 raises 200; a result beyond the range 205.
// Under a detector law other than linear the alternative contrasts are formed
// from the readings' roots, as the direct ones are.
void summarizeSeries(PeriodTable& table, Real guideLengthCm, SeriesSummary& summary, const ContrastRule& rule = {});

}  // namespace standwave
