// The CSV table reader.
#include "input/csv_table.h"

namespace standwave {

CsvTable readCsvTable(std::string_view bytes) {
  CsvTable table;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string> row;
  std::string cell;
  std::size_t rowNumber = 1;
  const auto refuse = [&](std::string why) {
    table.rows.clear();
    table.refusal = std::move(why);
    table.refusedRow = rowNumber;
    return table;
  };
  const auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    if (!(row.size() == 1 && row.front().empty())) table.rows.push_back(std::move(row));
    row.clear();
    ++rowNumber;
  };
  std::size_t at = 0;
  bool cellStarted = false;  // something of the current cell has been read
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\0') return refuse("holds a NUL byte");
    if (c == '"' && !cellStarted) {
      // A quoted cell: up to the quote that is not doubled.
      const std::size_t startRow = rowNumber;
      ++at;
      for (;;) {
        if (at == bytes.size()) {
          rowNumber = startRow;
          return refuse("has a quote that is never closed");
        }
        if (bytes[at] == '"') {
          if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
            cell.push_back('"');
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        if (bytes[at] == '\0') return refuse("holds a NUL byte");
        cell.push_back(bytes[at++]);
      }
      if (at < bytes.size() && bytes[at] != ',' && bytes[at] != '\r' && bytes[at] != '\n')
        return refuse("has text after a closing quote");
      cellStarted = true;
      continue;
    }
    if (c == '"') return refuse("has a quote inside a cell that does not start with one");
    if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      cellStarted = false;
      ++at;
      continue;
    }
    if (c == '\r' || c == '\n') {
      at += c == '\r' && at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2U : 1U;
      endRow();
      cellStarted = false;
      continue;
    }
    cell.push_back(c);
    cellStarted = true;
    ++at;
  }
  if (cellStarted || !row.empty()) endRow();
  return table;
}

}  // namespace standwave
