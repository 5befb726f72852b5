// The CSV table reader: RFC 4180 cells and rows, and the tables it refuses.
#include "input/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standwave {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsCellsAndRowsAsRfc4180WritesThem) {
  using Numbers = std::vector<std::size_t>;
  const struct {
    std::string bytes;
    Rows rows;
    Numbers rowNumbers;  // as a spreadsheet numbers them
    Numbers lineNumbers;
  } cases[] = {
      {"file,distance\r\na.txt,10\r\n", {{"file", "distance"}, {"a.txt", "10"}}, {1, 2}, {1, 2}},
      {"file\nb.txt", {{"file"}, {"b.txt"}}, {1, 2}, {1, 2}},  // LF, and no line end at the end
      {"\xEF\xBB\xBF"
       "file\r\n\r\nc.txt\r\n\r\n",
       {{"file"}, {"c.txt"}},
       {1, 3},
       {1, 3}},  // a BOM and blank lines
      {"a,\"b,c\",\"d\"\"e\"\r\n", {{"a", "b,c", "d\"e"}}, {1}, {1}},
      {"\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}, {1}, {1}},
      {"a,,\r\n", {{"a", "", ""}}, {1}, {1}},
      {"\"\",x\r\n", {{"", "x"}}, {1}, {1}},
      // Quoted line breaks of every kind keep their row and move the lines on.
      {"h\n\"1\r\n2\r3\n4\"\n\ny\rz\r\n", {{"h"}, {"1\r\n2\r3\n4"}, {"y"}, {"z"}}, {1, 2, 4, 5}, {1, 2, 7, 8}},
  };
  for (const auto& c : cases) {
    const CsvTable table = readCsvTable(c.bytes);
    EXPECT_EQ(table.refusal, "") << c.bytes;
    EXPECT_EQ(table.rows, c.rows) << c.bytes;
    EXPECT_EQ(table.rowNumbers, c.rowNumbers) << c.bytes;
    EXPECT_EQ(table.lineNumbers, c.lineNumbers) << c.bytes;
  }
}

TEST(CsvTable, RefusesWhatIsNoCsvNamingTheRowAndLine) {
  const struct {
    std::string bytes;
    const char* refusal;
    std::size_t row;
    std::size_t line;
  } cases[] = {
      {"file\r\na\"b\r\n", "has a quote inside a cell that does not start with one", 2, 2},
      {"file\r\n\"a\"b\r\n", "has text after a closing quote", 2, 2},
      {"file\r\nx\r\n\"open\r\n", "has a quote that is never closed", 3, 3},
      {std::string("file\r\na\0b\r\n", 11), "holds a NUL byte", 2, 2},
      // After a blank line and a quoted line break: the row a spreadsheet
      // shows, the line an editor shows (for a quote never closed, its own).
      {"file\r\n\r\n\"a\nb\",c\"d\r\n", "has a quote inside a cell that does not start with one", 3, 4},
      {"file\r\n\r\n\"a\nb\",\"c\nd\r\n", "has a quote that is never closed", 3, 4},
  };
  for (const auto& c : cases) {
    const CsvTable table = readCsvTable(c.bytes);
    EXPECT_EQ(table.refusal, c.refusal);
    EXPECT_EQ(table.refusedRow, c.row) << c.refusal;
    EXPECT_EQ(table.refusedLine, c.line) << c.refusal;
    EXPECT_TRUE(table.rows.empty());
  }
}

}  // namespace
}  // namespace standwave
