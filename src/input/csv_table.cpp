// The CSV table reader.
#include "input/csv_table.h"

#include "common/message.h"

namespace standwave {

// Walks the bytes once with a single index, building the current cell, then the current row, then
// the table. A comma moves the cell into the row and a line end moves the row into the table,
// while a quoted cell is consumed whole by an inner loop. The row and line counters advance along
// the way, so a refusal can report where it arose, and it drops the rows gathered so far.
CsvTable readCsvTable(std::string_view bytes) {
  CsvTable table;
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  std::vector<std::string> row;
  std::string cell;
  std::size_t rowNumber = 1;
  std::size_t line = 1;
  std::size_t rowLine = 1;  // the line the current row started on
  const auto refuse = [&](std::string why) {
    table.rows.clear();
    table.rowNumbers.clear();
    table.lineNumbers.clear();
    table.refusal = std::move(why);
    table.refusedRow = rowNumber;
    table.refusedLine = line;
    return table;
  };
  const auto endRow = [&] {
    row.push_back(std::move(cell));
    cell.clear();
    // A lone empty cell is a blank line: it is not stored, but the row number below still
    // advances.
    if (!(row.size() == 1 && row.front().empty())) {
      table.rows.push_back(std::move(row));
      table.rowNumbers.push_back(rowNumber);
      table.lineNumbers.push_back(rowLine);
    }
    row.clear();
    ++rowNumber;
    rowLine = line;
  };
  // A line end of CR LF, LF or CR at `at`: its length, else 0.
  const auto lineEnd = [&bytes](std::size_t at) -> std::size_t {
    if (bytes[at] == '\n') return 1;
    if (bytes[at] != '\r') return 0;
    return at + 1 < bytes.size() && bytes[at + 1] == '\n' ? 2 : 1;
  };
  std::size_t at = 0;
  bool cellStarted = false;  // something of the current cell has been read
  while (at < bytes.size()) {
    const char c = bytes[at];
    if (c == '\0') return refuse(marked("holds a NUL byte"));
    if (c == '"' && !cellStarted) {
      // A quoted cell: up to the quote that is not doubled.
      const std::size_t startLine = line;
      ++at;
      for (;;) {
        if (at == bytes.size()) {
          line = startLine;
          return refuse(marked("has a quote that is never closed"));
        }
        // CR LF is copied as it stands but counts as one line; the row number stays.
        if (const std::size_t end = lineEnd(at); end > 0) {
          cell.append(bytes.substr(at, end));
          at += end;
          ++line;
          continue;
        }
        if (bytes[at] == '"') {
          // For `"d""e"` the doubled quote adds one quote and the cell goes on, giving `d"e`.
          if (at + 1 < bytes.size() && bytes[at + 1] == '"') {
            cell.push_back('"');
            at += 2;
            continue;
          }
          ++at;
          break;
        }
        if (bytes[at] == '\0') return refuse(marked("holds a NUL byte"));
        cell.push_back(bytes[at++]);
      }
      if (at < bytes.size() && bytes[at] != ',' && bytes[at] != '\r' && bytes[at] != '\n')
        return refuse(marked("has text after a closing quote"));
      // Lets a quoted last cell without a line end still close its row after the loop.
      cellStarted = true;
      continue;
    }
    if (c == '"') return refuse(marked("has a quote inside a cell that does not start with one"));
    if (c == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      cellStarted = false;
      ++at;
      continue;
    }
    if (const std::size_t end = lineEnd(at); end > 0) {
      at += end;
      // Must precede endRow, which records this as the next row's starting line.
      ++line;
      endRow();
      cellStarted = false;
      continue;
    }
    cell.push_back(c);
    cellStarted = true;
    ++at;
  }
  // Closes a last row that has no line end. `a,` gives `a` and an empty cell, because the row
  // already holds `a`.
  if (cellStarted || !row.empty()) endRow();
  return table;
}

}  // namespace standwave
