// The CSV file of the periods.
#include "output/csv_writer.h"

#include <algorithm>
#include <string>

#include "output/number_format.h"

namespace standwave {

namespace {

// Every cell is a column name or a number, none of which holds a quote, a
// separator or a line end, so no cell needs quoting.
std::string cellText(const nlohmann::ordered_json& value, CsvDialect dialect) {
  return value.is_number_float() ? csvNumber(value.get<Real>(), dialect) : value.dump();
}

}  // namespace

std::string csvNumber(double value, CsvDialect dialect) {
  std::string text = realText(value);
  if (dialect == CsvDialect::kExcelSemicolon) std::replace(text.begin(), text.end(), '.', ',');
  return text;
}

void writeCsv(TextSink& sink, const RunResult& input, CsvDialect dialect) {
  const char separator = csvSeparator(dialect);
  std::string text;
  bool first = true;
  for (const std::string_view column : periodColumns(input)) {
    if (!first) text.push_back(separator);
    first = false;
    text.append(column);
  }
  text.append("\r\n");
  for (const nlohmann::ordered_json& period : periodsJson(input)) {
    first = true;
    for (const nlohmann::ordered_json& cell : period) {
      if (!first) text.push_back(separator);
      first = false;
      text.append(cellText(cell, dialect));
    }
    text.append("\r\n");
  }
  put(sink, text);
}

}  // namespace standwave
