// Reading a CSV table (RFC 4180), as a batch's manifest is written.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace standwave {

// The rows of a table, each a list of cells, or why it could not be read.
// Rows are numbered as a spreadsheet shows them: each record from 1, a blank
// line a row of its own, a cell's quoted line breaks inside its row; lines
// as a text editor shows them.
struct CsvTable {
  std::vector<std::vector<std::string>> rows;  // the header row first, without blank lines
  std::vector<std::size_t> rowNumbers;         // per row of `rows`, its number
  std::vector<std::size_t> lineNumbers;        // per row of `rows`, the line it starts on
  std::string refusal;                         // empty when the table was read
  std::size_t refusedRow = 0;                  // the row the refusal is about
  std::size_t refusedLine = 0;                 // the line the fault is on (of a quote never closed: its opening)
};

// Reads RFC 4180 text: cells separated by commas, rows ended by CR LF (a
// lone LF or CR is taken too), a cell in double quotes holding commas, line
// ends and doubled quotes. A UTF-8 byte order mark before the first row is
// dropped, and so are rows of nothing but one empty cell (blank lines), which
// still count in the numbers of the rows after them. A
// quote inside an unquoted cell, text after a closing quote, a quote never
// closed or a NUL byte refuse the table, naming the row.
CsvTable readCsvTable(std::string_view bytes);

}  // namespace standwave
