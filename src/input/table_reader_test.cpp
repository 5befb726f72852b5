// Tables as spreadsheets and loggers write them: what is found in them, and what is refused.
#include "input/table_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace standwave {
namespace {

// The options given, as TableOptions takes them.
struct Given {
  // Zero here and the empty name below leave all three to be found from the table, so a case that
  // gives `{}` tests detection alone.
  char delimiter = 0;
  char decimal = 0;
  // Must not be null: optionsOf turns it into a std::string.
  const char* column = "";
};

// Fills TableOptions by position, so the order must follow its fields. Swapping the two chars
// would still compile and pass a decimal sign as the delimiter.
TableOptions optionsOf(const Given& given) { return {given.delimiter, given.decimal, given.column}; }

// One table and what convertTable must report for it. The cases fill it by position: name, bytes
// and options go in, and the fields from `delimiter` on are the expected result.
struct Layout {
  const char* name;
  std::string bytes;
  Given options;
  // A table of one column has no delimiter to find and reports ' ', the same as one split at runs
  // of blanks.
  char delimiter;
  char decimal;
  int column;
  std::string columnName;
  // Compared as text, not as numbers: "855,24" must come back as "855.24", while "1e-3" and
  // "-2E+1" keep their spelling.
  std::vector<std::string> readings;
  // Signed: positions 10, 9,5, 9 give "-0.5". Empty when the first column is itself the readings,
  // when it holds a single position, or when it neither rises nor falls throughout, as 1, 3, 2.
  std::string step;
};

// Several cases depend on the order of detection. In "0,5;856,1" the semicolon is settled as the
// delimiter first, which leaves the comma free to be the decimal sign. In "\"0\",\"855,24\"" the
// comma does both jobs, told apart by the quotes. Bare "855,24" could be either, so the two cases
// of that kind here must give an option.
TEST(TableReader, FindsTheLayoutOfCommonExports) {
  const std::vector<Layout> cases = {
      {"one column", "855.24\n856\n", {}, ' ', '.', 1, "", {"855.24", "856"}, ""},
      {"a header row, CR LF", "U\r\n855.24\r\n856\r\n", {}, ' ', '.', 1, "U", {"855.24", "856"}, ""},
      {"CR alone", "U\r855.24\r856\r", {}, ' ', '.', 1, "U", {"855.24", "856"}, ""},
      {"semicolons and decimal commas, BOM and sep=",
       "\xEF\xBB\xBFsep=;\r\nx;U\r\n0,0;855,24\r\n0,5;856,1\r\n1,0;857\r\n",
       {},
       ';',
       ',',
       2,
       "U",
       {"855.24", "856.1", "857"},
       "0.5"},
      {"quoted cells with commas",
       "\"x\",\"U\"\n\"0\",\"855,24\"\n\"1\",\"856,5\"\n",
       {},
       ',',
       ',',
       2,
       "U",
       {"855.24", "856.5"},
       "1"},
      {"a quote in a quoted header", "\"the \"\"U\"\"\",b\n1,2\n", {}, ',', '.', 2, "b", {"2"}, ""},
      {"tabs", "x\tU\n0.25\t1e-3\n0.5\t-2E+1\n", {}, '\t', '.', 2, "U", {"1e-3", "-2E+1"}, "0.25"},
      {"a logger's columns with title lines",
       "Logger 7\nstarted 12:00\n  t   U\n  0   855.2\n  1   856\n  2   857.5\n",
       {},
       ' ',
       '.',
       2,
       "U",
       {"855.2", "856", "857.5"},
       "1"},
      {"positions falling", "10;1\n9,5;2\n9;3\n", {}, ';', ',', 2, "", {"1", "2", "3"}, "-0.5"},
      {"a second column that is no position", "1;5\n3;6\n2;7\n", {}, ';', '.', 2, "", {"5", "6", "7"}, ""},
      {"a column by name", "x;U;I\n0;1;2\n1;3;4\n", {.column = "i"}, ';', '.', 3, "I", {"2", "4"}, "1"},
      {"a column by number", "x;U;I\n0;1;2\n1;3;4\n", {.column = "1"}, ';', '.', 1, "x", {"0", "1"}, ""},
      {"commas said to be decimals", "855,24\n856,1\n", {.decimal = ','}, ' ', ',', 1, "", {"855.24", "856.1"}, ""},
      {"commas said to be columns", "1,5\n2,6\n", {.delimiter = ','}, ',', '.', 2, "", {"5", "6"}, "1"},
      {"a measurement file with a second column",
       "x mV\r\n2\r\n0.0 855\r\n0.5 856\r\n",
       {},
       ' ',
       '.',
       2,
       "",
       {"855", "856"},
       "0.5"},
      {"a multi-line quoted header", "\"U\nin mV\"\n1\n2\n", {}, ' ', '.', 1, "U\nin mV", {"1", "2"}, ""},
      // A title row that holds a date stays a header; a reading without its position is no header.
      {"a date above the header", "date;2026-12-25\nx;U\n0;1\n1;2\n", {}, ';', '.', 2, "U", {"1", "2"}, "1"},
      {"a reading without its position", "x;U\n;1\n1;2\n2;3\n", {}, ';', '.', 2, "U", {"1", "2", "3"}, ""},
  };
  for (const auto& c : cases) {
    const ConvertedTable table = convertTable(c.bytes, optionsOf(c.options));
    // Checked first because a refusal explains the mismatches that follow it. EXPECT rather than
    // ASSERT lets the other fields and the later cases still be reported.
    EXPECT_EQ(table.refusal, "") << c.name;
    EXPECT_EQ(table.delimiter, c.delimiter) << c.name;
    EXPECT_EQ(table.decimal, c.decimal) << c.name;
    EXPECT_EQ(table.column, c.column) << c.name;
    // The name comes from the header row next to the readings: below "date;2026-12-25" it is "U",
    // not the date. A quoted name keeps its line end.
    EXPECT_EQ(table.columnName, c.columnName) << c.name;
    EXPECT_EQ(table.readings, c.readings) << c.name;
    EXPECT_EQ(table.stepText, c.step) << c.name;
  }
}

// Rows are numbered as a spreadsheet numbers them: a line end inside quotes
// starts no row, a blank line is one.
TEST(TableReader, NumbersRowsAsRecords) {
  const ConvertedTable table = convertTable("\"U\nin mV\"\n1\n\n2\n", {});
  EXPECT_EQ(table.firstRow, 2);
  EXPECT_EQ(table.lastRow, 4);
  // Counting lines would put 'n/a' in row 4. The "2" after it matters too: with 'n/a' as the last
  // row there would be no number below it, and the refusal would be the one for a table without
  // readings.
  EXPECT_EQ(convertTable("\"U\r\nin mV\"\r\n1\r\nn/a\r\n2\r\n", {}).refusal, "row 3, column 1: 'n/a' is not a number");
}

// A column's name is its header cell, never a number above the readings.
TEST(TableReader, NamesThePositionsByTheirHeader) {
  EXPECT_EQ(convertTable("x;U\n0;1\n1;2\n", {}).positionName, "x");
  // The lone "2" stands directly above the readings, so it hides "x mV" from the naming: both
  // names stay empty instead of becoming "2", "x" or "mV".
  const ConvertedTable counted = convertTable("x mV\r\n2\r\n0.0 855\r\n0.5 856\r\n", {});
  EXPECT_EQ(counted.positionColumn, 1);
  EXPECT_EQ(counted.positionName, "");
  EXPECT_EQ(counted.columnName, "");
}

// The whole refusal is compared, so a change of wording in convertTable must be made here as well.
TEST(TableReader, RefusesWhatItCannotReadRightNamingTheRow) {
  std::string many = "U\n";
  // 798 readings, one more than the limit the refusal names. Only their count matters; the
  // remainder by 7 keeps each to one digit.
  for (int i = 0; i < 798; ++i) many += std::to_string(i % 7) + "\n";
  struct Refused {
    // A literal ends at its first NUL when it becomes a std::string. The case about NUL bytes
    // therefore passes its length, 4; without it the bytes would be "1\n", a valid table.
    std::string bytes;
    Given options;
    const char* refusal;
  };
  // Neighbouring cases differ by little to separate two refusals. With '.' given, "2,5" in the
  // last row leaves no reading below the header, but with "3" after it the cell itself is named.
  // In the case of unequal steps the positions 0, 0.5, 1.5, 2 first break the step at 1.5, which
  // is row 4 because the header is row 1.
  const std::vector<Refused> cases = {
      {"", {}, "the table holds no readings"},
      {"\xFF\xFE"
       "1\0",
       {},
       "the table is UTF-16 text: save it as UTF-8 (or plain) text"},
      {std::string("1\n\0\n", 4), {}, "the table holds NUL bytes: it is no text (a UTF-16 or binary file?)"},
      {"855,24\n856,1\n",
       {},
       "the commas may separate columns or decimals: give --delimiter , for columns or --decimal , for decimals"},
      {"x;U\n0;1\n1;n/a\n2;3\n", {.column = "2"}, "row 3, column 2: 'n/a' is not a number"},
      {"x;U\n0;1\n1;\n", {.column = "2"}, "row 3, column 2 is empty"},
      {"x;U\n0;1\n1\n2;3\n", {.column = "2"}, "row 3 has no column 2"},
      {"U\n1.5\n2,5\n",
       {.decimal = '.'},
       "row 3, the table's last, holds no number: no readings were found (a decimal comma: give --decimal ,)"},
      {"U\n1.5\n2,5\n3\n",
       {.decimal = '.'},
       "row 3, column 1: '2,5' is not a number (a decimal comma: give --decimal ,)"},
      {"0.5 1,5\n1.0 2,5\n",
       {},
       "both a point (row 1, '0.5') and a comma (row 1, '1,5') stand as decimal separators: give --decimal . or "
       "--decimal ,"},
      {"x;U;I\n0;1;2\n1;3;4\n",
       {},
       "the table has 3 columns of numbers (1 'x', 2 'U', 3 'I'): choose the readings with --column N or --column "
       "NAME"},
      {"x;U\n0;1\n1;3\n", {.column = "V"}, "no column is headed 'V' (the headers: 'x', 'U')"},
      {"0;1\n1;3\n", {.column = "V"}, "no column is headed 'V' (the table has no header row)"},
      {"x;U\n0;1\n1;3\n", {.column = "0"}, "--column takes a column's number from 1, or the name in its header"},
      {"x;U\n0;1\n0,5;2\n1,5;3\n2;4\n",
       {},
       "row 4: the position '1,5' lies 1 after the one before, where the positions in column 1 advanced by 0.5: the "
       "readings must stand at equal steps"},
      {"U\nend\n", {}, "row 2, the table's last, holds no number: no readings were found"},
      // The first reading written wrong is refused, not taken for one more header row.
      {"U\n$10\n82.1\n82.3\n", {}, "row 2, column 1: '$10' is not a number"},
      {"x;U\n0;-inf\n1;82.3\n2;82.5\n", {}, "row 2, column 2: '-inf' is not a number"},
      {"U\nNaN\n82.1\n", {}, "row 2, column 1: 'NaN' is not a number"},
      {"x;U\n0;1.2.3\n1;82.3\n", {}, "row 2, column 2: '1.2.3' is not a number"},
      {many, {}, "the table holds 798 readings, more than the 797 a run takes: split it"},
  };
  for (const auto& c : cases) {
    const ConvertedTable table = convertTable(c.bytes, optionsOf(c.options));
    // The start of the table serves as the case's name; the cut keeps the table of 798 readings
    // from flooding the message.
    EXPECT_EQ(table.refusal, c.refusal) << c.bytes.substr(0, 40);
    // A refusal leaves no partial result, even where good rows came before the bad one, as "0;1"
    // before "1;n/a".
    EXPECT_TRUE(table.readings.empty()) << c.bytes.substr(0, 40);
  }
}

}  // namespace
}  // namespace standwave
