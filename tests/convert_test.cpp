// End-to-end: standwave convert on tables as spreadsheets and loggers write
// them, and what it refuses before writing anything.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// Runs the program's convert command on small tables in a temporary folder and checks the exit
// code, both output streams and the bytes of the measurement file. The first test feeds the
// converted file to a normal measuring run and compares its report and plot with the golden files.
// The other two are lists of rows: tables with the file and message they must give, and refusals,
// after each of which out.txt must still be absent.
const std::string kSource = STANDWAVE_SOURCE_DIR;
// Passed as --title, it becomes the first line of the converted file, in place of the default
// built from the table's name and column.
const std::string kTitle = "Ghid WR-90, sectiune cu fanta, 0.1 dB/cm, L = 20 cm";

class Convert : public ::testing::Test {
 protected:
  ProgramResult run(std::vector<std::string> arguments, const std::string& input = "") {
    return runProgram({.input = input, .workDir = dir.path(), .arguments = std::move(arguments)});
  }
  TempDir dir;
};

// ssconvert's exports of the example with a position column (tools/make-table-fixtures.sh):
// converted, they give the example's report and plot file byte for byte.
TEST_F(Convert, ASpreadsheetsExportsRunAsTheExample) {
  for (const char* table : {"waveguide-quoted.csv", "waveguide.tsv"}) {
    writeFile(dir.file(table), readFile(kSource + "/tests/tables/" + table));
    const ProgramResult converted = run({"convert", "--title", kTitle, table, "w.txt"});
    EXPECT_EQ(converted.exitCode, 0) << table << converted.errors;
    EXPECT_EQ(converted.errors, "");
    // One expectation serves both tables, so the quoted and the tab-separated export must be
    // understood alike. Row 1 is the header, which leaves rows 2 to 481: 480 readings.
    EXPECT_EQ(converted.output,
              "480 readings of column 2 (U (mV)), rows 2 to 481, written to w.txt\n"
              "the positions in column 1 (Position (mm)) advance by 0.5 a reading: --step 0.5 when they are mm\n");
    const ProgramResult ran =
        run({"--distance", "10", "--length", "20", "--input", "w.txt", "--report", "report.txt", "--plot", "plot.txt"});
    EXPECT_EQ(ran.exitCode, 0) << table;
    EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/waveguide.report")) << table;
    EXPECT_EQ(readFile(dir.file("plot.txt")), readFile(kSource + "/tests/golden/waveguide.plot")) << table;
  }
}

// A Romanian spreadsheet's CSV (BOM, sep=, semicolons, decimal commas, CR LF) and a logger's text.
TEST_F(Convert, WritesTheMeasurementFileAndTellsWhatItTook) {
  // In the first row the "sep=;" line counts as row 1 and the header as row 2, so the readings are
  // rows 3 to 5. In the second, "u" finds the column headed U despite its case. In the last,
  // --decimal makes "855,24" one number, 855.24, in a table of one column without a header, and so
  // no positions are reported.
  const struct {
    std::string table;
    std::vector<std::string> options;
    // Title, number of readings, then one reading a line, with decimal points and CR LF whatever
    // the table used. The Ctrl-Z of the header becomes a space here but is shown as \x1A in the
    // message.
    std::string written;
    std::string told;
  } cases[] = {
      {"\xEF\xBB\xBFsep=;\r\nPozitie [mm];U [mV]\r\n0,0;855,24\r\n0,5;856,1\r\n1,0;857\r\n",
       {},
       "t.csv, column 2 (U [mV])\r\n3\r\n855.24\r\n856.1\r\n857\r\n",
       "3 readings of column 2 (U [mV]), rows 3 to 5, written to out.txt\n"
       "the positions in column 1 (Pozitie [mm]) advance by 0.5 a reading: --step 0.5 when they are mm\n"},
      {"Logger 7\nstarted 12:00\n  t   U   I\n  0   855.2   1\n  1   856   2\n",
       {"--column", "u", "--title", "probe A"},
       "probe A\r\n2\r\n855.2\r\n856\r\n",
       "2 readings of column 2 (U), rows 4 to 5, written to out.txt\n"
       "the positions in column 1 (t) advance by 1 a reading: --step 1 when they are mm\n"},
      // A Ctrl-Z in the header would end the written file before its readings.
      {"p,U\x1AX\n1,2\n2,3\n",
       {},
       "t.csv, column 2 (U X)\r\n2\r\n2\r\n3\r\n",
       "2 readings of column 2 (U\\x1AX), rows 2 to 3, written to out.txt\n"
       "the positions in column 1 (p) advance by 1 a reading: --step 1 when they are mm\n"},
      {"p,v\n3,1\n2,2\n1,3\n",
       {},
       "t.csv, column 2 (v)\r\n3\r\n1\r\n2\r\n3\r\n",
       "3 readings of column 2 (v), rows 2 to 4, written to out.txt\n"
       "the positions in column 1 (p) fall by 1 a reading: --step 1 when they are mm, the readings kept in the "
       "order recorded\n"},
      {"855,24\n856,1\n",
       {"--decimal", ","},
       "t.csv, column 1\r\n2\r\n855.24\r\n856.1\r\n",
       "2 readings of column 1, rows 1 to 2, written to out.txt\n"},
  };
  for (const auto& c : cases) {
    // Both names are reused by each row. No two rows expect the same written text, so an out.txt
    // left by the row before cannot pass for the new one.
    writeFile(dir.file("t.csv"), c.table);
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    // The two file names go last, the table before the file to write.
    arguments.insert(arguments.end(), {"t.csv", "out.txt"});
    const ProgramResult result = run(arguments);
    EXPECT_EQ(result.exitCode, 0) << result.errors;
    EXPECT_EQ(result.output, c.told);
    EXPECT_EQ(readFile(dir.file("out.txt")), c.written);
  }
}

// A table it cannot read right, a file it must not replace, a command line it does not understand.
TEST_F(Convert, RefusesBeforeWritingAnything) {
  writeFile(dir.file("utf16.csv"), readFile(kSource + "/tests/tables/utf16.csv"));
  // The positions 0, 0.5 and 1.5 advance by 0.5 and then by 1, so the fault lies in row 4,
  // counting the header as row 1.
  writeFile(dir.file("uneven.csv"), "x;U\n0;1\n0,5;2\n1,5;3\n");
  // A table that converts without fault, so the rows that use it are refused for their paths or
  // options and not for its content.
  writeFile(dir.file("ok.csv"), "1\n2\n");
  // The first reading written wrong, below a header whose quoted cell holds a line end.
  writeFile(dir.file("dollar.csv"), "x,\"U\r\n(mV)\"\r\n0,$10\r\n1,82.1\r\n2,82.3\r\n");
  // Three kinds of refusal: 65 for a table's content and 64 for the command line, both with empty
  // standard output, and 2, 3 or 5 for files, with a runtime error line there. The title's literal
  // is split after \x1A because the hex escape would otherwise take in the "b".
  const struct {
    std::vector<std::string> arguments;
    int exitCode;
    std::string output;
    std::string errors;
  } cases[] = {
      {{"utf16.csv", "out.txt"},
       65,
       "",
       "standwave: table 'utf16.csv': the table is UTF-16 text: save it as UTF-8 (or plain) text\n"},
      {{"uneven.csv", "out.txt"},
       65,
       "",
       "standwave: table 'uneven.csv': row 4: the position '1,5' lies 1 after the one before, where the positions "
       "in column 1 advanced by 0.5: the readings must stand at equal steps\n"},
      {{"dollar.csv", "out.txt"}, 65, "", "standwave: table 'dollar.csv': row 2, column 2: '$10' is not a number\n"},
      {{"missing.csv", "out.txt"},
       2,
       "Runtime error 002 at 0002:0030.\r\n",
       "standwave: table 'missing.csv' does not exist\n"},
      {{"ok.csv", "ok.csv"},
       5,
       "Runtime error 005 at 0001:00C0.\r\n",
       "standwave: the measurement file written 'ok.csv' would replace the table\n"},
      {{"ok.csv", "none/out.txt"},
       3,
       "Runtime error 003 at 0001:00C0.\r\n",
       "standwave: a folder in the path of the measurement file written 'none/out.txt' does not exist\n"},
      {{"ok.csv"},
       64,
       "",
       "standwave: convert needs the table to read and the measurement file to write: standwave convert IN OUT; "
       "try 'standwave --help'\n"},
      {{"--decimal", ";", "ok.csv", "out.txt"},
       64,
       "",
       "standwave: option '--decimal' takes '.' or ',', not ';'; try 'standwave --help'\n"},
      {{"--title",
        "a\x1A"
        "b",
        "ok.csv", "out.txt"},
       64,
       "",
       "standwave: option '--title' holds a Ctrl-Z (0x1A), which would end it there; try 'standwave --help'\n"},
      {{"--step", "1", "ok.csv", "out.txt"},
       64,
       "",
       "standwave: unrecognized option '--step' for convert; try 'standwave --help'\n"},
  };
  for (const auto& c : cases) {
    std::vector<std::string> arguments = {"convert"};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const ProgramResult result = run(arguments);
    EXPECT_EQ(result.exitCode, c.exitCode) << c.errors;
    EXPECT_EQ(result.output, c.output);
    EXPECT_EQ(result.errors, c.errors);
    // Holds for each row because none before it may have written the file either.
    EXPECT_FALSE(fileExists(dir.file("out.txt")));
  }
  // One row named ok.csv as both table and output; its bytes must have survived.
  EXPECT_EQ(readFile(dir.file("ok.csv")), "1\n2\n");
}

}  // namespace
}  // namespace standwave_test
