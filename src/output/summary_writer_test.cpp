// The batch summary's CSV, JSON and SVG from two small rows.
#include "output/summary_writer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>
#include <utility>

#include "support/sink_test_support.h"

namespace standwave {
namespace {

// Renders a few small rows through the CSV, JSON and SVG summary writers into memory, then
// compares the text, searches it or parses it back. The tests start from the two rows built here,
// one completed and one failed, and change their own copy, so no change reaches another test. CSV
// and SVG go through a helper each, while the JSON tests call textWrittenBy themselves, one of
// them inside a timer.
std::vector<SummaryRow> sampleRows() {
  SummaryRow done;
  done.file = "a,b.txt";
  done.label = "a,b";
  done.completed = true;
  done.header = "Ghid \"WR-90\"";
  done.headerNumber = 7;
  done.periods = 3;
  done.meanK = 0.1;
  done.meanA = 0.30000000000000004;
  done.deviationPercent = 1.5e-3;
  SummaryRow failed;
  failed.file = "gone.txt";
  failed.label = "gone<&>";
  failed.errorNumber = 2;
  failed.errorText = "measurement file 'gone.txt' does not exist";
  return {done, failed};
}

// With xColumn left empty the chart keeps the file order; a name switches it to a scale of each
// row's x.
std::string svgWritten(const std::vector<SummaryRow>& rows, std::string_view xColumn = {}) {
  return textWrittenBy([&](TextSink& sink) { writeSummarySvg(sink, rows, xColumn); });
}

std::string csvWritten(const std::vector<SummaryRow>& rows, CsvDialect dialect = CsvDialect::kRfc4180) {
  return textWrittenBy([&](TextSink& sink) { writeSummaryCsv(sink, rows, dialect); });
}

// The failed row leaves its number fields empty instead of printing their zeros, and the completed
// row likewise leaves errorNumber empty. The mean 0.30000000000000004 needs all 17 digits: a
// shorter text would read back as another double, such as 0.3.
TEST(SummaryWriter, CsvQuotesWhatNeedsItAndGivesNumbersThatReadBack) {
  EXPECT_EQ(csvWritten(sampleRows()),
            "file,header,headerNumber,periods,meanK,meanA,standardError,interval95Low,interval95High,"
            "deviationPercent,fitA,fitStandardUncertainty,fitInterval95Low,fitInterval95High,fitReflection,fitVswr,"
            "warnings,errorNumber,error\r\n"
            "\"a,b.txt\",\"Ghid \"\"WR-90\"\"\",7,3,0.1,0.30000000000000004,,,,0.0015,,,,,,,,,\r\n"
            "gone.txt,,,,,,,,,,,,,,,,,2,measurement file 'gone.txt' does not exist\r\n");
}

// The file name holds both separators and must come out quoted, while 0,1 stands unquoted because
// a comma separates nothing in this dialect. The exponent form keeps its shape and only its point
// changes: 6,646157574453569e-05.
TEST(SummaryWriter, CsvForASpreadsheetWithADecimalCommaSeparatesBySemicolons) {
  std::vector<SummaryRow> rows = sampleRows();
  rows[0].file = "a;b,c.txt";
  rows[0].standardError = 6.646157574453569e-05;
  EXPECT_EQ(
      csvWritten(rows, CsvDialect::kExcelSemicolon),
      "file;header;headerNumber;periods;meanK;meanA;standardError;interval95Low;interval95High;"
      "deviationPercent;fitA;fitStandardUncertainty;fitInterval95Low;fitInterval95High;fitReflection;fitVswr;"
      "warnings;errorNumber;error\r\n"
      "\"a;b,c.txt\";\"Ghid \"\"WR-90\"\"\";7;3;0,1;0,30000000000000004;6,646157574453569e-05;;;0,0015;;;;;;;;;\r\n"
      "gone.txt;;;;;;;;;;;;;;;;;2;measurement file 'gone.txt' does not exist\r\n");
}

// A cell that begins with =, +, -, @, a tab or a carriage return gets a leading apostrophe and
// quotes. Only the first character counts, so a=1 stays bare, and an empty cell stays empty.
TEST(SummaryWriter, CsvKeepsTextThatASpreadsheetWouldComputeAsText) {
  const struct {
    const char* header;
    const char* cell;
  } cases[] = {
      {"=1+2", "\"'=1+2\""},
      {"+1", "\"'+1\""},
      {"-2+3", "\"'-2+3\""},
      {"@SUM(A1)", "\"'@SUM(A1)\""},
      {"\tx", "\"'\tx\""},
      {"\rx", "\"'\rx\""},
      {"=\"a\",b", "\"'=\"\"a\"\",b\""},
      {"a=1", "a=1"},
      {"", ""},
  };
  for (const auto& c : cases) {
    std::vector<SummaryRow> rows = sampleRows();
    rows[0].file = c.header;
    rows[0].header = c.header;
    const std::string csv = csvWritten(rows);
    // The line end before the cell ties the match to the start of a row, and the numbers after it
    // show that the fields which follow have not shifted. One search thus covers both the file and
    // the header column.
    EXPECT_NE(csv.find(std::string("\r\n") + c.cell + "," + c.cell + ",7,3,0.1,"), std::string::npos) << csv;
  }
}

TEST(SummaryWriter, JsonHoldsEveryRowAndEscapesNothingByHand) {
  std::vector<SummaryRow> rows = sampleRows();
  // The length counts the bytes: four of "bad ", then 0xFF, a space, four of "byte" and 0x01 make
  // 11. Neither 0xFF nor a raw 0x01 may stand in a JSON string, so the parse below would throw if
  // either were written as it is.
  rows[0].header = std::string("bad \xFF byte\x01", 11);
  const auto document = nlohmann::json::parse(textWrittenBy([&](TextSink& sink) { writeSummaryJson(sink, rows); }));
  EXPECT_EQ(document["program"], "standwave");
  ASSERT_EQ(document["files"].size(), 2U);
  const auto& done = document["files"][0];
  EXPECT_EQ(done["file"], "a,b.txt");
  EXPECT_EQ(done["header"], "bad \xC3\xBF byte\xEF\xBF\xBD");  // 0xFF as Windows-1252, a control as U+FFFD
  EXPECT_EQ(done["meanA"].get<double>(), 0.30000000000000004);
  EXPECT_EQ(done["deviationPercent"].get<double>(), 1.5e-3);
  // The document is const, so operator[] cannot add a null for an absent key: the members without
  // a value have to be written as null, not left out.
  EXPECT_TRUE(done["standardError"].is_null());
  EXPECT_TRUE(done["interval95"].is_null());
  EXPECT_TRUE(done["error"].is_null());
  const auto& failed = document["files"][1];
  EXPECT_FALSE(failed["completed"].get<bool>());
  EXPECT_EQ(failed["error"]["number"], 2);
  EXPECT_EQ(failed["error"]["text"], "measurement file 'gone.txt' does not exist");
}

TEST(SummaryWriter, JsonOfAWideManifestKeepsItsColumnsInOrderAtLinearCost) {
  // A lookup of each name among those before it took 13 s at 100,000 columns.
  // The cost is judged against a tenth as many columns, so a slow build or a
  // busy machine does not fail it: linear writing costs about 10 times as
  // much, the quadratic lookup about 100.
  const auto wide = [](int count) {
    std::vector<std::string> columns;
    for (int c = 0; c < count; ++c) columns.push_back(std::string("c").append(std::to_string(c)));
    std::vector<SummaryRow> rows = sampleRows();
    // A second full row after the failed one, so that rows 0 and 2 have every cell and only row 1
    // is cut short below.
    rows.push_back(rows[0]);
    for (SummaryRow& row : rows)
      for (int c = 0; c < count; ++c) row.columns.push_back(std::to_string(c * 7));
    // Keeps the cells 0, 7 and 14 for c0 to c2; from c3 on the names have no cell in this row.
    rows[1].columns.resize(3);  // a row short of cells shows the rest empty
    return std::pair{columns, rows};
  };
  const auto timed = [](const std::vector<std::string>& columns, const std::vector<SummaryRow>& rows,
                        std::string& text) {
    // The steady clock never goes back, so setting the system time during the run cannot spoil the
    // difference.
    const auto started = std::chrono::steady_clock::now();
    text = textWrittenBy([&](TextSink& sink) { writeSummaryJson(sink, rows, columns); });
    return std::chrono::steady_clock::now() - started;
  };
  const auto [fewColumns, fewRows] = wide(10000);
  const auto [columns, rows] = wide(100000);
  std::string text;
  auto fewCost = timed(fewColumns, fewRows, text);
  // The smaller of two runs is the baseline, so one interrupted or cold run does not inflate it
  // and loosen the limit.
  fewCost = std::min(fewCost, timed(fewColumns, fewRows, text));
  const auto cost = timed(columns, rows, text);
  // 40 lies between the factor of about 10 for linear writing and about 100 for quadratic, with
  // room for noise on both sides.
  EXPECT_LT(cost, 40 * fewCost);
  // Read back without order (an ordered reader looks each name up too); the
  // order from the text.
  const auto document = nlohmann::json::parse(text);
  for (const std::size_t r : {0U, 2U}) {
    const auto& own = document["files"][r]["columns"];
    ASSERT_EQ(own.size(), 100000U);
    // The last cell is 99999 * 7 = 699993.
    EXPECT_EQ(own["c99999"], "699993");
  }
  // Searching from the first "columns" member keeps the order check within the first row. The
  // quotes in the patterns matter too: without them c1 would also match c10.
  const std::size_t first = text.find("\"columns\"");
  ASSERT_NE(first, std::string::npos);
  EXPECT_LT(text.find("\"c0\"", first), text.find("\"c1\"", first));
  EXPECT_LT(text.find("\"c99998\"", first), text.find("\"c99999\"", first));
  EXPECT_EQ(document["files"][1]["columns"]["c2"], "14");
  EXPECT_EQ(document["files"][1]["columns"]["c3"], "");
}

TEST(SummaryWriter, SvgMarksEachFileInOrderWithItsLabelEscaped) {
  const std::string svg = svgWritten(sampleRows());
  EXPECT_TRUE(svg.starts_with("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<svg "));
  EXPECT_TRUE(svg.ends_with("</svg>\n"));
  const std::size_t first = svg.find("<circle");
  const std::size_t second = svg.find("gone&lt;&amp;&gt;: error 2");
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  EXPECT_LT(first, second);
  EXPECT_EQ(svg.find("gone<"), std::string::npos);
}

TEST(SummaryWriter, SvgAgainstAColumnJoinsTheMeansTheFitAndTheWallLossInItsOrder) {
  std::vector<SummaryRow> rows = sampleRows();
  // Copied before the fit and the wall loss are set on rows[0], then given its own values and
  // pushed last, so file order and x order differ.
  SummaryRow lower = rows[0];
  lower.meanA = 0.2;
  lower.fitAttenuation = 0.21;
  lower.wallAttenuation = 0.05;
  rows[0].fitAttenuation = 0.31;
  rows[0].wallAttenuation = 0.06;
  rows[0].x = 9.4;
  rows[1].x = 8.0;
  lower.x = 8.2;
  rows.push_back(lower);
  const std::string svg = svgWritten(rows, "frequency");
  // Joined by frequency, not by file order: 8.2 GHz (the third row) first.
  const std::size_t means = svg.find("<polyline points=\"");
  ASSERT_NE(means, std::string::npos);
  // 18 is the length of the searched text up to and including its opening quote, so the next quote
  // found closes the list of points.
  const std::string line = svg.substr(means, svg.find('"', means + 18) - means);
  // One comma per point: the two completed files give two, and the failed one at x = 8.0 adds
  // none, though the caption counts it among the 3 files.
  EXPECT_EQ(std::count(line.begin(), line.end(), ','), 2) << line;
  EXPECT_NE(svg.find("stroke=\"#2ca02c\"/>"), std::string::npos);
  EXPECT_NE(svg.find("stroke-dasharray=\"4 3\"/>"), std::string::npos);
  for (const char* text : {">the fit's attenuation</text>", ">TE10 wall loss</text>",
                           ">frequency (GHz) (3 files, 1 failed)</text>", ">8</text>", ">9</text>"})
    EXPECT_NE(svg.find(text), std::string::npos) << text;
  EXPECT_EQ(svg.find("rotate(-45"), std::string::npos);  // no file names under a scale of values
}

TEST(SummaryWriter, SvgInFileOrderDrawsTheFitsAttenuationOverEachMeanWithItsLegend) {
  std::vector<SummaryRow> rows = sampleRows();
  const std::string without = svgWritten(rows);
  EXPECT_EQ(without.find("the fit's attenuation"), std::string::npos);
  EXPECT_EQ(without.find("fill=\"#2ca02c\""), std::string::npos);
  rows[0].fitAttenuation = 0.9;  // far above the mean: the value axis takes it in
  const std::string svg = svgWritten(rows);
  EXPECT_NE(svg.find(">the fit's attenuation</text>"), std::string::npos);
  EXPECT_NE(svg.find(">1</text>"), std::string::npos);  // the top tick, above 0.9
  // One square, for the completed file, drawn after its mean so that a fit that
  // agrees with the mean is not hidden under it.
  const std::size_t mean = svg.find("<circle cx=\"", svg.find("</text>\n<line"));
  // Searched from the end, since the legend has a square of the same colour further up.
  const std::size_t square = svg.rfind("<rect x=");
  ASSERT_NE(mean, std::string::npos);
  ASSERT_NE(square, std::string::npos);
  EXPECT_LT(mean, square);
  EXPECT_NE(svg.find("fill=\"#2ca02c\"/>\n", square), std::string::npos);
  std::size_t squares = 0;
  for (std::size_t at = svg.find("fill=\"#2ca02c\""); at != std::string::npos;
       at = svg.find("fill=\"#2ca02c\"", at + 1))
    ++squares;
  EXPECT_EQ(squares, 2U) << "the legend's square and the file's";
}

TEST(SummaryWriter, SvgHasALegendNiceTicksAndMarksWarningsApartFromFailures) {
  std::vector<SummaryRow> rows = sampleRows();
  SummaryRow warned = rows[0];
  warned.label = "w";
  warned.meanA = 0.1878;
  warned.warnings = {"few-periods"};
  rows.push_back(warned);
  // With the means -0.0215 and 0.1878 and a step of 0.05, the axis widens to the ticks around
  // them, -0.05 and 0.2.
  rows[0].meanA = -0.0215;
  const std::string svg = svgWritten(rows);
  for (const char* legend : {">mean attenuation</text>", ">with warnings (see summary.csv)</text>",
                             ">95 % interval</text>", ">run failed</text>"})
    EXPECT_NE(svg.find(legend), std::string::npos) << legend;
  // The value axis from tick to tick, 0.05 apart, and no tick of four digits.
  for (const char* tick : {">-0.05</text>", ">0</text>", ">0.05</text>", ">0.2</text>"})
    EXPECT_NE(svg.find(tick), std::string::npos) << tick;
  EXPECT_EQ(svg.find(">0.1878</text>"), std::string::npos);
  // A file with warnings is drawn hollow, and its title gives the value and the warning's name; it
  // does not count as failed in the caption checked next.
  EXPECT_NE(svg.find("fill=\"white\" stroke=\"#ff7f0e\" stroke-width=\"2\"><title>w: 0.1878 dB/cm (few-periods)"),
            std::string::npos);
  EXPECT_NE(svg.find("(3 files, 1 failed)"), std::string::npos);
}

}  // namespace
}  // namespace standwave
