// The CSV file: the period table for spreadsheets.
#pragma once

#include <string>

#include "output/csv_dialect.h"
#include "output/json_writer.h"
#include "output/text_sink.h"

namespace standwave {

// The shortest text that reads back to `value`, with the decimal mark of `dialect`.
std::string csvNumber(double value, CsvDialect dialect);

// Writes the periods as CSV text of `dialect`: a header row of the JSON
// periods' member names, then one row per period in the same columns, every
// row ended with CR LF. A failed write raises its error number.
void writeCsv(TextSink& sink, const RunResult& input, CsvDialect dialect = CsvDialect::kRfc4180);

}  // namespace standwave
