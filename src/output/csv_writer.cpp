// The CSV file of the periods.
#include "output/csv_writer.h"

#include <string>

namespace standwave {

namespace {

// Every cell is a column name or a number, none of which holds a quote, a
// comma or a line end, so no cell needs quoting.
std::string cellText(const nlohmann::ordered_json& value) {
  return value.is_number_float() ? realText(value.get<Real>()) : value.dump();
}

}  // namespace

void writeCsv(TextSink& sink, const ExportInput& input) {
  std::string text;
  bool first = true;
  for (const std::string_view column : periodColumns(input)) {
    if (!first) text.push_back(',');
    first = false;
    text.append(column);
  }
  text.append("\r\n");
  for (const nlohmann::ordered_json& period : periodsJson(input)) {
    first = true;
    for (const nlohmann::ordered_json& cell : period) {
      if (!first) text.push_back(',');
      first = false;
      text.append(cellText(cell));
    }
    text.append("\r\n");
  }
  put(sink, text);
}

}  // namespace standwave
