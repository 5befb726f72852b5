// Reading a CSV table (RFC 4180), as a batch's manifest is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standwave {

// The rows of a table, each a list of cells, or why it could not be read.
struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // the header row first
  std::string refusal;                         // empty when the table was read
  std::size_t refusedRow = 0;                  // the row (from 1) the refusal is about
};

// Reads RFC 4180 text: cells separated by commas, rows ended by CR LF (a
// lone LF or CR is taken too), a cell in double quotes holding commas, line
// ends and doubled quotes. A UTF-8 byte order mark before the first row is
// dropped, and so are rows of nothing but one empty cell (blank lines). A
// quote inside an unquoted cell, text after a closing quote, a quote never
// closed or a NUL byte refuse the table, naming the row.
CsvTable readCsvTable(std::string_view bytes);

}  // namespace standwave
