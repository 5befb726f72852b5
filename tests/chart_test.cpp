// End-to-end: --chart adds an SVG chart after the report and plot file,
// leaves both byte for byte as without it, and keeps the fault rules.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <iostream>
#include <string>

#include "support/run_program.h"
#include "support/xml_test_support.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;
// Expected outputs are read from the source tree, so a deliberate change to the report, plot or
// chart format needs the matching golden files changed with it.
std::string golden(const std::string& name) { return readFile(kSource + "/tests/golden/" + name); }

class Chart : public ::testing::Test {
 protected:
  // Works on copies of the examples, because one case names the measurement file itself as the
  // chart. The directory "sub" is there so that a chart name can hit something that exists but
  // cannot be opened as a file.
  void SetUp() override {
    for (const char* name : {"waveguide.txt", "falling_start.txt"})
      writeFile(dir.file(name), readFile(kSource + "/examples/" + name));
    ASSERT_EQ(::mkdir(dir.file("sub").c_str(), 0755), 0);
  }
  ProgramResult run(const std::string& chart, const std::string& input) {
    return runProgram({.input = input, .workDir = dir.path(), .arguments = {"--chart", chart}});
  }
  // GoogleTest builds a new fixture for each test, so files never carry over between tests, but
  // runs in a loop within one test share this directory.
  TempDir dir;
};

TEST_F(Chart, ExamplesGiveTheGoldenChartAndUnchangedReportAndPlot) {
  const struct {
    const char* example;
    const char* guideLength;
  } cases[] = {{"waveguide", "20"}, {"falling_start", "12"}};
  for (const auto& c : cases) {
    // For the first case the input is "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n": five
    // answers, hence promptsUpTo(5) below. The second run reuses the same output names, so it must
    // replace the first run's files completely.
    const ProgramResult result =
        run("chart.svg", std::string("10\n") + c.guideLength + "\n" + c.example + ".txt\nreport.txt\nplot.txt\n");
    EXPECT_EQ(result.exitCode, 0) << c.example;
    EXPECT_EQ(result.output, promptsUpTo(5));
    EXPECT_EQ(result.errors, "");
    EXPECT_EQ(readFile(dir.file("report.txt")), golden(std::string(c.example) + ".report")) << c.example;
    EXPECT_EQ(readFile(dir.file("plot.txt")), golden(std::string(c.example) + ".plot")) << c.example;
    const std::string chart = readFile(dir.file("chart.svg"));
    EXPECT_EQ(chart, golden(std::string(c.example) + ".svg")) << c.example;
    // Matching the golden file only proves the bytes are the expected ones; this also requires
    // them to parse without an XML problem.
    EXPECT_EQ(standwave::xmlProblem(chart), "") << c.example;
  }
}

TEST_F(Chart, FaultsOfTheChartComeAfterACompleteReportAndPlot) {
  const std::string answers = "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n";
  // /dev/full can be opened but fails on writing, so its message ends in 0051, while charts
  // refused earlier end in 0050. "./report.txt" is spelled unlike the answer "report.txt", so
  // comparing the names as plain text would not catch it.
  const struct {
    const char* chart;
    const char* message;
    const char* explanation;
  } cases[] = {
      {"/dev/full", "Runtime error 101 at 0001:0051.\r\n",
       "cannot write the chart '/dev/full': No space left on device"},
      {"sub", "Runtime error 005 at 0001:0050.\r\n", "cannot create the chart 'sub': Is a directory"},
      {"none/chart.svg", "Runtime error 003 at 0001:0050.\r\n",
       "a folder in the path of the chart 'none/chart.svg' does not exist"},
      {"waveguide.txt", "Runtime error 005 at 0001:0050.\r\n",
       "the chart 'waveguide.txt' would replace the measurement file"},
      {"./report.txt", "Runtime error 005 at 0001:0050.\r\n", "the chart './report.txt' would replace the report"},
      {"plot.txt", "Runtime error 005 at 0001:0050.\r\n", "the chart 'plot.txt' would replace the plot file"},
  };
  for (const auto& c : cases) {
    // Skips one case with a printed note, since GTEST_SKIP would leave the whole test and drop the
    // remaining cases.
    if (testingWindowsBuild() && std::string(c.chart) == "/dev/full") {
      std::cout << "[ SKIPPED  ] the chart on /dev/full: not on Windows: no /dev/full\n";
      continue;
    }
    const ProgramResult result = run(c.chart, answers);
    // The runtime error follows the fifth prompt on standard output, while the explanation goes to
    // the error stream.
    EXPECT_EQ(result.output, promptsUpTo(5) + c.message) << c.chart;
    EXPECT_EQ(result.errors, std::string("standwave: ") + c.explanation + "\n");
    EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report")) << c.chart;
    EXPECT_EQ(readFile(dir.file("plot.txt")), golden("waveguide.plot")) << c.chart;
  }
  // The measurement file must survive the case that names it as the chart.
  EXPECT_EQ(readFile(dir.file("waveguide.txt")), readFile(kSource + "/examples/waveguide.txt"));
}

TEST_F(Chart, NoChartWhenTheRunEndsEarlyAndANameIsNeeded) {
  // The second answer, 0, ends the run with code 200 before a chart is made.
  EXPECT_EQ(run("chart.svg", "10\n0\nwaveguide.txt\nreport.txt\nplot.txt\n").exitCode, 200);
  EXPECT_FALSE(fileExists(dir.file("chart.svg")));
  // Calls runProgram directly because run() always passes a name after --chart. The empty output
  // shows the option is rejected before the first prompt.
  const ProgramResult missing = runProgram({.input = "", .workDir = dir.path(), .arguments = {"--chart"}});
  EXPECT_EQ(missing.exitCode, 64);
  EXPECT_EQ(missing.errors, "standwave: option '--chart' needs a file name; try 'standwave --help'\n");
  EXPECT_EQ(missing.output, "");
}

}  // namespace
}  // namespace standwave_test
