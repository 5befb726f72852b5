// The CSV file: the period table for spreadsheets.
#pragma once

#include "output/json_writer.h"
#include "output/text_sink.h"

namespace standwave {

// Writes the periods as RFC 4180 text: a header row of the JSON periods'
// member names, then one row per period in the same columns, every row ended
// with CR LF, numbers with a decimal point. A failed write raises its error number.
void writeCsv(TextSink& sink, const ExportInput& input);

}  // namespace standwave
