// The report's layout line by line.
#include "output/report_writer.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "support/sink_test_support.h"

namespace standwave {
namespace {

// Cuts the text at each CR LF and leaves the pair out of the piece. A lone CR or LF stays inside
// its line, so a wrong line end shows up as a wrong count or a wrong text.
std::vector<std::string> linesOf(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end = text.find("\r\n"); end != std::string::npos; end = text.find("\r\n", start)) {
    lines.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  // After the loop start stands just past the last CR LF, so it equals the size only when the
  // final line was ended too. The check is not fatal, and the lines found so far are still
  // returned.
  EXPECT_EQ(start, text.size()) << "text after the last CR LF";
  return lines;
}

struct ReportFixture {
  std::array<char, kNameWidth> nameField{};
  Measurement measurement;
  PeriodTable table;
  SeriesSummary summary;

  // Both fields are padded with blanks behind one letter, so the tests can tell a full-width copy
  // from a trimmed one.
  ReportFixture() {
    nameField.fill(' ');
    nameField[0] = 'r';
    measurement.headerLine.fill(' ');
    measurement.headerLine[0] = 'H';
    measurement.headerNumber = -5;
  }

  std::string write() {
    return textWrittenBy([&](TextSink& sink) { writeReport(sink, nameField, measurement, table, summary); });
  }
};

TEST(ReportWriter, LineCountAndFixedRows) {
  // 0 gives the bare 19 lines, and 9 and 10 lie on either side of the index growing a second
  // digit.
  for (const int count : {0, 1, 9, 10, 30}) {
    ReportFixture report;
    report.table.periodCount = count;
    for (int i = 1; i <= count; ++i) slot(report.table, i) = {0.25, 0.125, 0.5, 0.5, -12.5, 12.5};
    const std::vector<std::string> lines = linesOf(report.write());
    // This one is an ASSERT because the checks below index into the lines.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(19 + 3 * count)) << count;
    EXPECT_EQ(lines[0], "r" + std::string(29, ' '));
    EXPECT_EQ(lines[1], "H" + std::string(77, ' '));
    EXPECT_EQ(lines[2], "-5");
    EXPECT_EQ(lines[3], "numere periodice: " + std::to_string(count));
  }
}

TEST(ReportWriter, PeriodLinesAndSummaries) {
  ReportFixture report;
  report.table.periodCount = 12;
  for (int i = 1; i <= 12; ++i) slot(report.table, i) = {0.25, 0.125, 0.5, 0.25, -12.5, 12.5};
  report.summary = {0.5, -12.5, 12.5, 0.0, 0.25, 12.5, -12.5, -0.0, false};
  const std::vector<std::string> lines = linesOf(report.write());
  EXPECT_EQ(lines[4], "");
  EXPECT_EQ(lines[5], "imax[1]=  2.5000000000E-01imin[1]=  1.2500000000E-01");
  EXPECT_EQ(lines[5].size(), 52U);
  EXPECT_EQ(lines[16], "imax[12]=  2.5000000000E-01imin[12]=  1.2500000000E-01");
  EXPECT_EQ(lines[16].size(), 54U);
  EXPECT_EQ(lines[18], "k[ 1 ]=  5.0000000000E-01 a[ 1 ]= -1.2500000000E+01");
  EXPECT_EQ(lines[29], "k[ 12 ]=  5.0000000000E-01 a[ 12 ]= -1.2500000000E+01");
  EXPECT_EQ(lines[31], "valoarea contrastului mediu k: 5.0000000000E-01");
  EXPECT_EQ(lines[32], "valoarea atenuarii medii:-1.2500000000E+01db/cm");
  EXPECT_EQ(lines[33], "valoarea atenuarii,functie de k mediu: 1.2500000000E+01db/cm");
  EXPECT_EQ(lines[34], "valoarea deviatiei in procente: 0.0000000000E+00");
  EXPECT_EQ(lines[36], "valori obtinute prin calcul alternativ al lui k");
  EXPECT_EQ(lines[38], "k[ 1]=  2.5000000000E-01a[1]=  1.2500000000E+01db/cm");
  EXPECT_EQ(lines[49], "k[ 12]=  2.5000000000E-01a[12]=  1.2500000000E+01db/cm");
  EXPECT_EQ(lines[50], "");
  EXPECT_EQ(lines[51], "valoarea contrastului mediu k: 2.5000000000E-01");
  EXPECT_EQ(lines[52], "valoarea atenuarii medii: 1.2500000000E+01db/cm");
  EXPECT_EQ(lines[53], "valoarea atenuarii functie de k mediu:-1.2500000000E+01db/cm");
  EXPECT_EQ(lines[54], "valoarea procentuala a deviatiei: 0.0000000000E+00");
}

TEST(ReportWriter, AbandonedAlternativeSeriesNote) {
  ReportFixture report;
  report.summary.altAbandoned = true;
  const std::vector<std::string> lines = linesOf(report.write());
  // The table holds no periods here, so the two blocks of twelve lines ahead of this row are gone
  // and the row at 36 in the test above is at 12.
  EXPECT_EQ(lines[12], "n.b.i valorile lui k au fost calculate cu formula lui k ...");
}

TEST(ReportWriter, NameAndHeaderAreCopiedByteForByte) {
  ReportFixture report;
  // A tab, a blank and two bytes above 127 show that the name is neither trimmed nor re-encoded.
  // The header of NULs below shows that no copy stops at a terminator.
  const std::string name = "\t a\x80\xff";
  std::copy(name.begin(), name.end(), report.nameField.begin());
  report.measurement.headerLine.fill('\0');
  const std::vector<std::string> lines = linesOf(report.write());
  EXPECT_EQ(lines[0], name + std::string(30 - name.size(), ' '));
  EXPECT_EQ(lines[1], std::string(78, '\0'));
}

}  // namespace
}  // namespace standwave
