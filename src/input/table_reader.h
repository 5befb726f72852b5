// Reading a table as spreadsheets and loggers write it (CSV, TSV, columns of
// text) into the readings of a measurement file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "common/message.h"

namespace standwave {

// How to read the table; each 0 or empty is found from the table itself.
struct TableOptions {
  char delimiter = 0;    // ',', ';', '\t', or ' ' for runs of blanks and tabs
  char decimal = 0;      // '.' or ','
  std::string column{};  // a column's number (from 1) or the name in its header cell
};

struct ConvertedTable {
  // Why the table cannot be converted (one line, without "standwave: "), in
  // English; empty when it can. The same as a message of the catalog.
  std::string refusal;
  Message refusalMessage;
  // The readings, each as the text a measurement file holds (a decimal point).
  std::vector<std::string> readings;
  char delimiter = 0;  // as found or given
  char decimal = 0;
  int column = 0;          // the readings' column, from 1
  std::string columnName;  // its header cell; empty without one
  int firstRow = 0;        // the rows (records) of the table that held the first and the last reading
  int lastRow = 0;
  int positionColumn = 0;    // the column of positions (1) when the readings are another; 0 for none
  std::string positionName;  // its header cell
  std::string stepText;      // the positions' step, in their own digits; empty for none
};

// Reads the table in `bytes`: a UTF-8 byte order mark is skipped; CR LF, LF
// and CR end lines (outside quotes); a cell in double quotes may hold the
// delimiter, line ends and "" for a quote; a first line "sep=X" names the
// delimiter. Found from the table unless given: the delimiter (tab, then ';',
// then ',' when most lines hold one, else blanks), the decimal separator (a
// comma when cells hold numbers with a comma and none with a point), the
// header rows (the leading rows whose cells in the columns read are not all
// numbers, unless the readings' cell is a number and the others are empty, or
// a cell is a number written wrong, as "$10" or "-inf", which is refused) and
// the column (the only column of numbers, or the second of two, the first
// then being positions). Refused, with the row named: a cell that is no
// number below the header, a table with no or more than kMaxSamples
// readings, several columns of numbers with none chosen, commas that could
// separate columns or decimals, points and commas mixed, positions (the first
// other column of numbers, when it rises or falls throughout) that do not
// advance by equal steps (within 1 % of their mean step), UTF-16 or NUL bytes.
// A row is a record's number in the file, blank ones counted and a line end
// inside quotes starting none, as a spreadsheet numbers its rows.
ConvertedTable convertTable(std::string_view bytes, const TableOptions& options);

}  // namespace standwave
