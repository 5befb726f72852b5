// The report file: a fixed layout of 19 + 3 x periodCount lines.
#pragma once

#include <span>

#include "analysis/period_table.h"
#include "common/measurement.h"
#include "output/text_sink.h"

namespace standwave {

// Writes the whole report to `report`, every line ended with CR LF: the
// report's own name field and the header copied byte for byte, then the
// periods and both summaries. A failed write raises its error number.
void writeReport(TextSink& report, std::span<const char> nameField, const Measurement& measurement,
                 const PeriodTable& table, const SeriesSummary& summary);

}  // namespace standwave
