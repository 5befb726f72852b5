// The CSV table reader: RFC 4180 cells and rows, and the tables it refuses.
#include "input/csv_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standwave {
namespace {

using Rows = std::vector<std::vector<std::string>>;

TEST(CsvTable, ReadsCellsAndRowsAsRfc4180WritesThem) {
  const struct {
    std::string bytes;
    Rows rows;
  } cases[] = {
      {"file,distance\r\na.txt,10\r\n", {{"file", "distance"}, {"a.txt", "10"}}},
      {"file\nb.txt", {{"file"}, {"b.txt"}}},  // LF, and no line end at the end
      {"\xEF\xBB\xBF"
       "file\r\n\r\nc.txt\r\n\r\n",
       {{"file"}, {"c.txt"}}},  // a BOM and blank lines
      {"a,\"b,c\",\"d\"\"e\"\r\n", {{"a", "b,c", "d\"e"}}},
      {"\"two\r\nlines\",x\r\n", {{"two\r\nlines", "x"}}},
      {"a,,\r\n", {{"a", "", ""}}},
      {"\"\",x\r\n", {{"", "x"}}},
  };
  for (const auto& c : cases) {
    const CsvTable table = readCsvTable(c.bytes);
    EXPECT_EQ(table.refusal, "") << c.bytes;
    EXPECT_EQ(table.rows, c.rows) << c.bytes;
  }
}

TEST(CsvTable, RefusesWhatIsNoCsvNamingTheRow) {
  const struct {
    std::string bytes;
    const char* refusal;
    std::size_t row;
  } cases[] = {
      {"file\r\na\"b\r\n", "has a quote inside a cell that does not start with one", 2},
      {"file\r\n\"a\"b\r\n", "has text after a closing quote", 2},
      {"file\r\nx\r\n\"open\r\n", "has a quote that is never closed", 3},
      {std::string("file\r\na\0b\r\n", 11), "holds a NUL byte", 2},
  };
  for (const auto& c : cases) {
    const CsvTable table = readCsvTable(c.bytes);
    EXPECT_EQ(table.refusal, c.refusal);
    EXPECT_EQ(table.refusedRow, c.row) << c.refusal;
    EXPECT_TRUE(table.rows.empty());
  }
}

}  // namespace
}  // namespace standwave
