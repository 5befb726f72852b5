// The in-memory run gives what the console program gives: the golden files,
// the prompts, the termination message and its explanation.
#include "control/memory_run.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>

namespace standwave {
namespace {

// Reads in binary mode so that the line ends arrive unchanged and golden files compare byte for
// byte. The path is relative to the source folder set by the build; a file that cannot be opened
// gives an empty string.
std::string sourceFile(const std::string& path) {
  std::ifstream in(std::string(STANDWAVE_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// The request of a run on the one file `name`, with its chart at `chart` (empty for none).
MemoryRequest charted(std::string answers, std::string name, std::string measurement, std::string chart) {
  // The three values fill the first members of the request by position, so their order must follow
  // the struct; the other members keep their defaults.
  MemoryRequest request{std::move(answers), std::move(name), std::move(measurement)};
  nameOf(request.outputNames, FileKind::kChart) = std::move(chart);
  return request;
}

// The five prompts run together without line ends, since the answers are not echoed to the
// console. The first three take 54, 24 and 26 bytes.
const std::string kPrompts =
    "valoarea distantei dintre un max si un min consecutiv:lungimea ghidului in cm:nome del file da caricare:"
    "nome del file di uscita:nome del file per la grafica:";

// After a fault the page still shows the readings: drawn alone, the place of a
// reading that could not be read marked; no file of the run is added.
TEST(MemoryRun, AFaultDrawsTheReadingsAlone) {
  // The three ways a run can fail with readings held: a reading that cannot be read (the comma in
  // 855,24), readings without a period at distance 40, and a report that would replace the
  // measurement file. Only the first is found at a particular reading.
  const struct {
    std::string answers;
    std::string file;
    int exitCode;
    const char* mark;  // the marked reading's label as its text element ends; empty for none
  } cases[] = {
      {"10\n20\nm.txt\nr.txt\np.txt\n", "m\r\n4\r\n1\r\n3\r\n855,24\r\n2\r\n", 106, ">reading 3: not read</text>"},
      {"40\n20\nm.txt\nr.txt\np.txt\n", sourceFile("examples/waveguide.txt"), 200, ""},
      {"10\n20\nm.txt\nm.txt\np.txt\n", sourceFile("examples/waveguide.txt"), 5, ""},
  };
  for (const auto& c : cases) {
    const MemoryResult result = runInMemory(charted(c.answers, "m.txt", c.file, "chart.svg"));
    EXPECT_EQ(result.exitCode, c.exitCode);
    // In the last case the report name is refused before the file is created, so even that run
    // leaves nothing behind.
    EXPECT_TRUE(result.files.empty());
    EXPECT_NE(result.faultChart.find("<polyline class=\"readings\""), std::string::npos) << c.exitCode;
    // The picture is drawn from a fresh result that holds only the readings and the answers, so no
    // period may appear in it.
    EXPECT_EQ(result.faultChart.find("class=\"periods\""), std::string::npos);
    // A mark is drawn for a fault tied to a reading; the other cases leave the fault's place at 0
    // and must show none.
    if (*c.mark != 0)
      EXPECT_NE(result.faultChart.find(c.mark), std::string::npos) << result.faultChart;
    else
      EXPECT_EQ(result.faultChart.find("fault-mark"), std::string::npos);
  }
  // No readings read, or no chart asked for: no picture.
  EXPECT_EQ(runInMemory(charted("10\n20\nm.txt\n", "m.txt", "m\r\nU\r\n1\r\n", "chart.svg")).faultChart, "");
  // The readings are held here when the run ends for want of a period; the blank chart name alone
  // keeps the picture away.
  EXPECT_EQ(runInMemory(charted("40\n20\nm.txt\n", "m.txt", sourceFile("examples/waveguide.txt"), "")).faultChart, "");
}

TEST(MemoryRun, TheExampleGivesTheGoldenFilesInTheOrderWritten) {
  const MemoryResult result = runInMemory(charted("10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n", "waveguide.txt",
                                                  sourceFile("examples/waveguide.txt"), "chart.svg"));
  EXPECT_EQ(result.exitCode, 0);
  // A complete run adds nothing to the console after the last prompt.
  EXPECT_EQ(result.console, kPrompts);
  EXPECT_EQ(result.explanation, "");
  EXPECT_EQ(result.standardError, "");
  EXPECT_EQ(result.periodCount, 7);
  // The files come in the order they were created: report, plot, chart. The size is asserted first
  // because the lines below index into the list.
  ASSERT_EQ(result.files.size(), 3U);
  EXPECT_EQ(result.files[0].name, "report.txt");
  EXPECT_EQ(result.files[0].bytes, sourceFile("tests/golden/waveguide.report"));
  EXPECT_EQ(result.files[1].bytes, sourceFile("tests/golden/waveguide.plot"));
  EXPECT_EQ(result.files[2].name, "chart.svg");
  EXPECT_EQ(result.files[2].bytes, sourceFile("tests/golden/waveguide.svg"));
  // The run itself used distance 10. The suggestion is only offered beside it, because the chart
  // is an output that shows the fit.
  EXPECT_EQ(result.suggestion.distance, 15);
  // The count matches the seven periods, so each of them entered the mean.
  EXPECT_EQ(result.uncertainty.a.count, 7);
  EXPECT_NEAR(result.uncertainty.a.halfWidth, 1.6e-4, 0.05e-4);
}

TEST(MemoryRun, TheJsonAndCsvFilesFollowTheChartAndAreGuardedLikeIt) {
  MemoryRequest request{"10\n20\nwaveguide.txt\nr.txt\np.txt\n", "waveguide.txt", sourceFile("examples/waveguide.txt")};
  nameOf(request.outputNames, FileKind::kChart) = "c.svg";
  nameOf(request.outputNames, FileKind::kJson) = "r.json";
  nameOf(request.outputNames, FileKind::kCsv) = "r.csv";
  const MemoryResult result = runInMemory(request);
  EXPECT_EQ(result.exitCode, 0);
  ASSERT_EQ(result.files.size(), 5U);
  EXPECT_EQ(result.files[3].name, "r.json");
  EXPECT_TRUE(result.files[3].bytes.starts_with("{\n  \"program\": \"standwave\""));
  EXPECT_EQ(result.files[4].name, "r.csv");
  EXPECT_TRUE(result.files[4].bytes.starts_with("number,"));
  // Only the CSV name changes. './r.json' is spelled differently from 'r.json' but leads to the
  // same file, so the guard must compare where names lead.
  nameOf(request.outputNames, FileKind::kCsv) = "./r.json";
  const MemoryResult replacing = runInMemory(request);
  EXPECT_EQ(replacing.exitCode, 5);
  EXPECT_EQ(replacing.explanation, "standwave: the CSV file './r.json' would replace the JSON file\n");
  // The second run starts from a new folder. Report, plot, chart and JSON file were created before
  // the CSV name was refused, and they stay in the result.
  EXPECT_EQ(replacing.files.size(), 4U);
}

TEST(MemoryRun, ReturnsTheWarningsOfACompleteRunWithTheirCodes) {
  EXPECT_TRUE(runInMemory(charted("10\n20\nm.txt\nr.txt\np.txt\n", "m.txt", sourceFile("examples/waveguide.txt"), ""))
                  .warnings.empty());
  // Two periods of contrast 0.5, read in mV well above 10.
  const MemoryResult deep = runInMemory(
      charted("1\n20\nm.txt\nr.txt\np.txt\n", "m.txt", "deep\r\n0\r\n100\r\n300\r\n100\r\n300\r\n100\r\n300\r\n", ""));
  EXPECT_EQ(deep.exitCode, 0);
  // Codes and texts are checked by position below, so the order of the findings matters as well as
  // their number.
  ASSERT_EQ(deep.warnings.size(), 3U);
  EXPECT_EQ(deep.warnings[0].code, "contrast-above-reflection");
  EXPECT_EQ(deep.warnings[1].code, "few-periods");
  EXPECT_EQ(deep.warnings[1].text, "only 2 periods: the alternative contrasts need three, so they are equal to k");
  EXPECT_EQ(deep.warnings[2].code, "coarse-sampling");
  EXPECT_TRUE(deep.standardError.starts_with("standwave: warning: periods 1 and 2 have a contrast k of 0.284"))
      << deep.standardError;  // as standard error gets it from the console program
  // Standard error opens with the first finding and closes with the third, one line each, in the
  // order of the list.
  EXPECT_TRUE(deep.standardError.ends_with("standwave: warning: " + deep.warnings[2].text + "\n"));
  // Warnings go to standard error only; the explanation is set by a fault alone.
  EXPECT_EQ(deep.explanation, "");
  // This series is too short to hold a period, so the run ends with 200 and the findings are never
  // copied to the result.
  const MemoryResult fault = runInMemory(charted("1\n20\nm.txt\nr.txt\np.txt\n", "m.txt", "deep\r\n0\r\n1\r\n", ""));
  EXPECT_EQ(fault.exitCode, 200);
  EXPECT_TRUE(fault.warnings.empty());
}

TEST(MemoryRun, ARunWithoutAPeriodOffersTheDistanceItsExplanationNames) {
  const std::string measurement = sourceFile("examples/waveguide.txt");
  // The answers stop after the measurement file's name. A blank report name would give 2, so the
  // 200 expected here also shows that the fault comes before that name is used.
  const MemoryResult none = runInMemory(charted("40\n20\nm.txt\n", "m.txt", measurement, ""));
  EXPECT_EQ(none.exitCode, 200);
  EXPECT_EQ(none.explanation,
            "standwave: no period was found in the readings (the readings suggest an extremum distance of 15)\n");
  EXPECT_TRUE(none.suggestion.found);
  // The page's field must agree with the number in the explanation above, since both tell the user
  // what to try.
  EXPECT_EQ(none.suggestion.distance, 15);
  EXPECT_NEAR(none.suggestion.dominantPeriod, 59.7, 0.05);
  // Other faults and runs without a chart compute nothing of it.
  EXPECT_FALSE(runInMemory(charted("10\n0\nm.txt\nr.txt\n", "m.txt", measurement, "")).suggestion.found);
  // This run completes, but with only a report and a plot file it computes neither a fit nor a
  // suggested distance, so the suggestion keeps its default of not found.
  EXPECT_FALSE(runInMemory(charted("10\n20\nm.txt\nr.txt\np.txt\n", "m.txt", measurement, "")).suggestion.found);
}

TEST(MemoryRun, AFaultLeavesOnlyWhatTheConsoleProgramWouldHaveWritten) {
  const std::string measurement = sourceFile("examples/waveguide.txt");
  // The name typed lacks a letter of the one held, so the lookup fails.
  const MemoryResult missing = runInMemory(charted("10\n20\nwavegide.txt\n", "waveguide.txt", measurement, ""));
  EXPECT_EQ(missing.exitCode, 2);
  // 104 is 54 + 24 + 26, the length of the first three prompts: the run stops at the measurement
  // file, and the termination message follows the third prompt directly, without a line break.
  EXPECT_EQ(missing.console, kPrompts.substr(0, 104) + "Runtime error 002 at 0002:0010.\r\n");
  EXPECT_EQ(missing.explanation, "standwave: measurement file 'wavegide.txt' does not exist\n");
  EXPECT_EQ(missing.standardError, missing.explanation);
  EXPECT_TRUE(missing.files.empty());
  const MemoryResult replacing =
      runInMemory(charted("10\n20\nwaveguide.txt\nr.txt\nwaveguide.txt\n", "waveguide.txt", measurement, ""));
  EXPECT_EQ(replacing.exitCode, 5);
  EXPECT_EQ(replacing.explanation, "standwave: the plot file 'waveguide.txt' would replace the measurement file\n");
  // The report was created before the plot name was refused, so it remains, as it would on disk.
  ASSERT_EQ(replacing.files.size(), 1U);
  EXPECT_EQ(replacing.files[0].name, "r.txt");
}

}  // namespace
}  // namespace standwave
