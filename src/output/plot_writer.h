// The plot file: kAlt and aAlt of every period, one 38-character line each.
#pragma once

#include "analysis/period_table.h"
#include "output/text_sink.h"

namespace standwave {

// Writes periodCount lines (none for no period), each kAlt in width 18, aAlt
// in width 20 and CR LF. A failed write raises its error number.
void writePlotFile(TextSink& plot, const PeriodTable& table);

}  // namespace standwave
