// Reading a spreadsheet's or a logger's table.
#include "input/table_reader.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <optional>

#include "common/constants.h"
#include "input/number_text.h"
#include "input/text_rules.h"

namespace standwave {

namespace {

struct Record {
  int row = 0;  // the record's number in the table, from 1, as a spreadsheet numbers its rows
  std::string text;
  std::vector<std::string> cells;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

std::string trimmed(std::string_view text) {
  const auto first = std::find_if_not(text.begin(), text.end(), isBlank);
  const auto last = std::find_if_not(text.rbegin(), text.rend(), isBlank).base();
  return first < last ? std::string(first, last) : std::string();
}

// The records of the table: its lines, a line end inside quotes kept in its
// record (so that the rows are numbered as a spreadsheet numbers them);
// records of nothing but blanks left out, though counted.
std::vector<Record> splitRecords(std::string_view bytes) {
  std::vector<Record> records;
  Record current{1, {}, {}};
  int row = 1;
  bool quoted = false;
  const auto finish = [&] {
    if (!trimmed(current.text).empty()) records.push_back(std::move(current));
    current = Record{row, {}, {}};
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '"') quoted = !quoted;
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (!quoted) {
        ++row;
        finish();
        continue;
      }
      current.text.push_back('\n');
      continue;
    }
    current.text.push_back(c);
  }
  finish();
  return records;
}

// How many of the delimiter stand outside quotes in `text`.
int countOutsideQuotes(std::string_view text, char delimiter) {
  int count = 0;
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (!quoted && c == delimiter) ++count;
  }
  return count;
}

// A cell without its blanks and, when it is quoted, without its quotes ("" a quote).
std::string unquoted(std::string_view raw) {
  std::string cell = trimmed(raw);
  if (cell.empty() || cell.front() != '"') return cell;
  std::string out;
  for (std::size_t i = 1; i < cell.size(); ++i) {
    if (cell[i] != '"') {
      out.push_back(cell[i]);
    } else if (i + 1 < cell.size() && cell[i + 1] == '"') {
      out.push_back('"');
      ++i;
    } else {
      out.append(cell.substr(i + 1));  // what follows a closing quote, as a lenient reader keeps it
      break;
    }
  }
  return trimmed(out);
}

std::vector<std::string> splitCells(std::string_view text, char delimiter) {
  std::vector<std::string> cells;
  std::string cell;
  bool quoted = false;
  bool inCell = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    const bool splits = !quoted && (delimiter == ' ' ? isBlank(c) : c == delimiter);
    if (splits) {
      if (delimiter != ' ' || inCell) cells.push_back(unquoted(cell));
      cell.clear();
      inCell = false;
      continue;
    }
    cell.push_back(c);
    inCell = true;
  }
  if (delimiter != ' ' || inCell) cells.push_back(unquoted(cell));
  return cells;
}

// The cell as the text of a reading (a point for the decimal separator), or
// nothing when it is no number the number read takes.
std::optional<std::string> numberText(std::string_view cell, char decimal) {
  std::string text(cell);
  if (decimal == ',') {
    if (text.find('.') != std::string::npos) return std::nullopt;
    std::replace(text.begin(), text.end(), ',', '.');
  }
  if (text.empty() || text.size() > kRealRunLimit || !parseRealText(text)) return std::nullopt;
  return text;
}

// Whether the cell is written as a number, right or wrong: a sign, then
// "inf", "infinity" or "nan", or "$" and hexadecimal digits, or digits with
// points, commas and an exponent; no blank. So "$10", "-inf" and "1.2.3"
// are, and "U (mV)", "12:00" and "2026-12-25" are not.
bool looksLikeNumber(std::string_view cell) {
  if (!cell.empty() && (cell.front() == '-' || cell.front() == '+')) cell.remove_prefix(1);
  if (cell.empty()) return false;
  std::string word(cell);
  std::transform(word.begin(), word.end(), word.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  if (word == "inf" || word == "infinity" || word == "nan") return true;
  const auto isHex = [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'); };
  if (word.front() == '$') return word.size() > 1 && std::all_of(word.begin() + 1, word.end(), isHex);
  const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
  bool digit = false;
  for (std::size_t i = 0; i < word.size(); ++i) {
    const char c = word[i];
    const bool exponentSign = (c == '-' || c == '+') && i > 0 && word[i - 1] == 'e';
    if (!isDigit(c) && c != '.' && c != ',' && !(c == 'e' && digit) && !exponentSign) return false;
    digit = digit || isDigit(c);
  }
  return digit;
}

bool hasDigit(std::string_view text) {
  return std::any_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool isInteger(std::string_view text) {
  if (!text.empty() && (text.front() == '-' || text.front() == '+')) text.remove_prefix(1);
  return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

char findDelimiter(const std::vector<Record>& records, char decimal) {
  const auto most = [&](char delimiter) {
    const auto holding = std::count_if(records.begin(), records.end(), [&](const Record& record) {
      return countOutsideQuotes(record.text, delimiter) > 0;
    });
    return 2 * holding > static_cast<std::ptrdiff_t>(records.size());
  };
  if (most('\t')) return '\t';
  if (most(';')) return ';';
  // Columns set apart by blanks, their numbers perhaps with decimal commas;
  // but "0.0, 855.24" is a CSV file with a blank after each comma.
  const auto blankColumns = std::count_if(records.begin(), records.end(), [](const Record& record) {
    const std::vector<std::string> cells = splitCells(record.text, ' ');
    return cells.size() >= 2 && std::none_of(cells.begin(), cells.end(), [](const std::string& cell) {
             return !cell.empty() && (cell.front() == ',' || cell.back() == ',');
           });
  });
  if (2 * blankColumns > static_cast<std::ptrdiff_t>(records.size())) return ' ';
  if (decimal != ',' && most(',')) return ',';
  return ' ';
}

// A comma between two whole numbers on every line that holds one, and no line
// of more: the commas may as well be decimal commas.
bool commasAreAmbiguous(const std::vector<Record>& records) {
  bool pairs = false;
  for (const Record& record : records) {
    if (record.cells.size() > 2) return false;
    if (record.cells.size() < 2) continue;
    if (!isInteger(record.cells[0]) || !isInteger(record.cells[1])) return false;
    pairs = true;
  }
  return pairs;
}

// Refuses the table: the message for the catalog with its values, and its
// English text.
void refuse(ConvertedTable& table, const char* message, std::vector<std::string> values) {
  table.refusalMessage = {message, nullptr, 0, {}};
  for (std::string& value : values) table.refusalMessage.values.push_back(textValue(std::move(value)));
  table.refusal = renderMessage(table.refusalMessage, english());
}

std::string quotedCell(std::string_view cell) {
  std::string shown(cell.substr(0, 40));
  std::replace(shown.begin(), shown.end(), '\n', ' ');
  return "'" + shown + (cell.size() > 40 ? "...'" : "'");
}

// The decimal separator the numbers of the table use, or a refusal.
char findDecimal(const std::vector<Record>& records, ConvertedTable& table) {
  const Record* pointLine = nullptr;
  const Record* commaLine = nullptr;
  std::string pointCell;
  std::string commaCell;
  for (const Record& record : records) {
    for (const std::string& cell : record.cells) {
      if (pointLine == nullptr && cell.find('.') != std::string::npos && hasDigit(cell) && numberText(cell, '.')) {
        pointLine = &record;
        pointCell = cell;
      }
      if (commaLine == nullptr && std::count(cell.begin(), cell.end(), ',') == 1 && hasDigit(cell) &&
          numberText(cell, ',')) {
        commaLine = &record;
        commaCell = cell;
      }
    }
  }
  if (pointLine != nullptr && commaLine != nullptr) {
    refuse(
        table,
        marked("both a point (row %1$s, %2$s) and a comma (row %3$s, %4$s) stand as decimal separators: give "
               "--decimal . or --decimal ,"),
        {std::to_string(pointLine->row), quotedCell(pointCell), std::to_string(commaLine->row), quotedCell(commaCell)});
    return 0;
  }
  return commaLine != nullptr ? ',' : '.';
}

bool numericAt(const Record& record, int column, char decimal) {
  const auto index = static_cast<std::size_t>(column - 1);
  return index < record.cells.size() && numberText(record.cells[index], decimal).has_value();
}

// The columns (from 1) that hold numbers on the table's last row.
std::vector<int> numericColumns(const Record& record, char decimal) {
  std::vector<int> columns;
  for (std::size_t i = 0; i < record.cells.size(); ++i)
    if (numberText(record.cells[i], decimal)) columns.push_back(static_cast<int>(i) + 1);
  return columns;
}

std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(),
                 [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; });
  return out;
}

// The header cells of the columns, as "1 'x', 2 'U'" (a column without one by its number alone).
std::string columnList(const std::vector<int>& columns, const Record* header) {
  std::string list;
  for (const int column : columns) {
    if (!list.empty()) list += ", ";
    list += std::to_string(column);
    const auto index = static_cast<std::size_t>(column - 1);
    if (header != nullptr && index < header->cells.size() && !header->cells[index].empty())
      list += " " + quotedCell(header->cells[index]);
  }
  return list;
}

// The digits after the point of a number's text, or -1 when it has an exponent.
int fractionDigits(std::string_view text) {
  if (text.find_first_of("eE") != std::string_view::npos) return -1;
  const std::size_t point = text.find('.');
  return point == std::string_view::npos ? 0 : static_cast<int>(text.size() - point - 1);
}

std::string stepText(double value, int digits) {
  std::array<char, 64> text{};
  const int length = digits < 0 ? std::snprintf(text.data(), text.size(), "%.6g", value)
                                : std::snprintf(text.data(), text.size(), "%.*f", std::min(digits + 1, 12), value);
  std::string out(text.data(), static_cast<std::size_t>(std::max(length, 0)));
  // One more digit than the positions show; trailing zeros say nothing.
  if (digits >= 0 && out.find('.') != std::string::npos) {
    while (out.back() == '0') out.pop_back();
    if (out.back() == '.') out.pop_back();
  }
  return out;
}

// The positions' step, or a refusal naming the row where it breaks.
void takePositions(const std::vector<const Record*>& rows, ConvertedTable& table, char decimal) {
  std::vector<double> positions;
  int digits = 0;
  const auto index = static_cast<std::size_t>(table.positionColumn - 1);
  for (const Record* row : rows) {
    const std::string text = *numberText(row->cells[index], decimal);
    positions.push_back(*parseRealText(text));
    const int shown = fractionDigits(text);
    digits = shown < 0 || digits < 0 ? -1 : std::max(digits, shown);
  }
  const std::size_t n = positions.size();
  if (n < 2) return;
  const double step = (positions[n - 1] - positions[0]) / static_cast<double>(n - 1);
  const std::string column = std::to_string(table.positionColumn);
  if (step == 0.0) {
    refuse(table, marked("the positions in column %1$s do not advance"), {column});
    return;
  }
  // Each advance against the first: the row named is where the spacing changes.
  const double first = positions[1] - positions[0];
  for (std::size_t i = 2; i < n; ++i) {
    const double advance = positions[i] - positions[i - 1];
    if (std::fabs(advance - first) > 0.01 * std::fabs(first)) {
      refuse(table,
             marked("row %1$s: the position %2$s lies %3$s after the one before, where the positions in column %4$s "
                    "advanced by %5$s: the readings must stand at equal steps"),
             {std::to_string(rows[i]->row), quotedCell(rows[i]->cells[index]), stepText(advance, digits), column,
              stepText(first, digits)});
      return;
    }
  }
  table.stepText = stepText(step, digits);
}

// Strictly rising or strictly falling numbers in the column, on every row.
bool advancesSteadily(const std::vector<const Record*>& rows, int column, char decimal) {
  if (rows.size() < 2) return false;
  int direction = 0;
  std::optional<double> previous;
  for (const Record* row : rows) {
    if (!numericAt(*row, column, decimal)) return false;
    const double value = *parseRealText(*numberText(row->cells[static_cast<std::size_t>(column - 1)], decimal));
    if (previous) {
      const int sign = value > *previous ? 1 : value < *previous ? -1 : 0;
      if (sign == 0 || (direction != 0 && sign != direction)) return false;
      direction = sign;
    }
    previous = value;
  }
  return true;
}

// The column of the readings from the option or the table, or 0 with a refusal.
int chooseColumn(const std::vector<Record>& records, const TableOptions& options, char decimal, ConvertedTable& table) {
  const Record& last = records.back();
  const std::vector<int> numeric = numericColumns(last, decimal);
  if (!options.column.empty() && isInteger(options.column) && options.column.front() != '-' &&
      options.column.front() != '+') {
    const long column = options.column.size() > 4 ? 0 : std::stol(options.column);
    if (column < 1) refuse(table, marked("--column takes a column's number from 1, or the name in its header"), {});
    return static_cast<int>(column);
  }
  if (!options.column.empty()) {
    const std::string wanted = lower(trimmed(options.column));
    std::vector<std::string> seen;
    for (const Record& record : records) {
      const std::vector<int> here = numericColumns(record, decimal);
      if (std::includes(here.begin(), here.end(), numeric.begin(), numeric.end())) break;  // the data begin
      const bool header = std::none_of(here.begin(), here.end(), [&](int column) {
        return std::find(numeric.begin(), numeric.end(), column) != numeric.end();
      });
      if (!header) continue;
      for (std::size_t i = 0; i < record.cells.size(); ++i) {
        if (lower(record.cells[i]) == wanted) return static_cast<int>(i) + 1;
        if (!record.cells[i].empty()) seen.push_back(quotedCell(record.cells[i]));
      }
    }
    std::string names;
    for (const std::string& name : seen) names += (names.empty() ? "" : ", ") + name;
    if (names.empty())
      refuse(table, marked("no column is headed %1$s (the table has no header row)"), {quotedCell(options.column)});
    else
      refuse(table, marked("no column is headed %1$s (the headers: %2$s)"), {quotedCell(options.column), names});
    return 0;
  }
  if (numeric.size() == 1) return numeric[0];
  if (numeric.size() == 2) return numeric[1];
  if (numeric.empty()) {
    const bool commas = std::any_of(last.cells.begin(), last.cells.end(),
                                    [](const std::string& cell) { return numberText(cell, ',').has_value(); });
    refuse(table,
           decimal == '.' && commas ? marked("row %1$s, the table's last, holds no number: no readings were found (a "
                                             "decimal comma: give --decimal ,)")
                                    : marked("row %1$s, the table's last, holds no number: no readings were found"),
           {std::to_string(last.row)});
    return 0;
  }
  const auto header = std::find_if(records.begin(), records.end(),
                                   [&](const Record& record) { return numericColumns(record, decimal).empty(); });
  // TRANSLATORS: three columns or more.
  refuse(table,
         marked("the table has %1$s columns of numbers (%2$s): choose the readings with --column N or --column NAME"),
         {std::to_string(numeric.size()), columnList(numeric, header == records.end() ? nullptr : &*header)});
  return 0;
}

// A column's name: its cell on the row above the readings, unless that is
// none or a number (the count line of a measurement file, say).
std::string headerCell(const std::vector<Record>& records, std::vector<Record>::const_iterator data, std::size_t index,
                       char decimal) {
  if (data == records.begin() || index >= std::prev(data)->cells.size()) return {};
  const std::string& cell = std::prev(data)->cells[index];
  return numberText(cell, decimal) ? std::string() : cell;
}

ConvertedTable readTable(std::string_view bytes, const TableOptions& options) {
  ConvertedTable table;
  if (bytes.starts_with("\xFF\xFE") || bytes.starts_with("\xFE\xFF")) {
    refuse(table, marked("the table is UTF-16 text: save it as UTF-8 (or plain) text"), {});
    return table;
  }
  if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
  if (bytes.find('\0') != std::string_view::npos) {
    refuse(table, marked("the table holds NUL bytes: it is no text (a UTF-16 or binary file?)"), {});
    return table;
  }
  std::vector<Record> records = splitRecords(bytes);
  char delimiter = options.delimiter;
  if (!records.empty()) {
    const std::string first = trimmed(records.front().text);
    if (first.size() == 5 && lower(first.substr(0, 4)) == "sep=") {
      if (delimiter == 0) delimiter = first[4];
      records.erase(records.begin());
    }
  }
  if (records.empty()) {
    refuse(table, marked("the table holds no readings"), {});
    return table;
  }
  if (delimiter == 0) delimiter = findDelimiter(records, options.decimal);
  for (Record& record : records) record.cells = splitCells(record.text, delimiter);
  if (options.delimiter == 0 && options.decimal == 0 && delimiter == ',' && commasAreAmbiguous(records)) {
    refuse(table,
           marked("the commas may separate columns or decimals: give --delimiter , for columns or --decimal , for "
                  "decimals"),
           {});
    return table;
  }
  char decimal = options.decimal;
  if (decimal == 0) decimal = findDecimal(records, table);
  if (decimal == 0) return table;
  table.delimiter = delimiter;
  table.decimal = decimal;
  const int column = chooseColumn(records, options, decimal, table);
  if (column == 0) return table;
  table.column = column;
  const auto index = static_cast<std::size_t>(column - 1);
  // The readings begin on the first row with a number in the column and in
  // every column that holds one on the last row, or with the column's number
  // and the others empty, or with a cell that is a number written wrong
  // ($10, -inf): the rows above are the header.
  std::vector<int> needed = numericColumns(records.back(), decimal);
  needed.push_back(column);
  const auto data = std::find_if(records.begin(), records.end(), [&](const Record& record) {
    const auto cellAt = [&](int c) {
      const auto at = static_cast<std::size_t>(c - 1);
      return at < record.cells.size() ? std::string_view(record.cells[at]) : std::string_view();
    };
    const auto malformed = [&](int c) { return looksLikeNumber(cellAt(c)) && !numericAt(record, c, decimal); };
    const auto numberOrEmpty = [&](int c) { return cellAt(c).empty() || numericAt(record, c, decimal); };
    return std::all_of(needed.begin(), needed.end(), [&](int c) { return numericAt(record, c, decimal); }) ||
           std::any_of(needed.begin(), needed.end(), malformed) ||
           (numericAt(record, column, decimal) && std::all_of(needed.begin(), needed.end(), numberOrEmpty));
  });
  if (data == records.end()) {
    refuse(table, marked("column %1$s holds no number: no readings were found"), {std::to_string(column)});
    return table;
  }
  table.columnName = headerCell(records, data, index, decimal);
  std::vector<const Record*> rows;
  for (auto record = data; record != records.end(); ++record) {
    const std::string row = std::to_string(record->row);
    if (index >= record->cells.size()) {
      refuse(table, marked("row %1$s has no column %2$s"), {row, std::to_string(column)});
      return table;
    }
    const std::string& cell = record->cells[index];
    const std::optional<std::string> text = numberText(cell, decimal);
    if (!text) {
      if (cell.empty())
        refuse(table, marked("row %1$s, column %2$s is empty"), {row, std::to_string(column)});
      else if (decimal == '.' && numberText(cell, ','))
        refuse(table, marked("row %1$s, column %2$s: %3$s is not a number (a decimal comma: give --decimal ,)"),
               {row, std::to_string(column), quotedCell(cell)});
      else
        refuse(table, marked("row %1$s, column %2$s: %3$s is not a number"),
               {row, std::to_string(column), quotedCell(cell)});
      return table;
    }
    table.readings.push_back(*text);
    rows.push_back(&*record);
  }
  if (table.readings.size() > static_cast<std::size_t>(kMaxSamples)) {
    refuse(table, marked("the table holds %1$s readings, more than the %2$s a run takes: split it"),
           {std::to_string(table.readings.size()), std::to_string(kMaxSamples)});
    return table;
  }
  table.firstRow = rows.front()->row;
  table.lastRow = rows.back()->row;
  // Positions: the first other column of numbers, when it rises or falls on every row.
  const std::vector<int> numeric = numericColumns(records.back(), decimal);
  const auto other = std::find_if(numeric.begin(), numeric.end(), [&](int c) { return c != column; });
  if (other != numeric.end() && *other < column && advancesSteadily(rows, *other, decimal)) {
    table.positionColumn = *other;
    const auto positionIndex = static_cast<std::size_t>(*other - 1);
    table.positionName = headerCell(records, data, positionIndex, decimal);
    takePositions(rows, table, decimal);
  }
  return table;
}

}  // namespace

ConvertedTable convertTable(std::string_view bytes, const TableOptions& options) {
  ConvertedTable table = readTable(bytes, options);
  if (!table.refusal.empty()) table.readings.clear();  // a refused table gives no reading at all
  return table;
}

}  // namespace standwave
