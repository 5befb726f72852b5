// End-to-end: complete runs on the example files, byte for byte (the faults
// of the output phases are rows of fault_injection_test.cpp).
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;
const std::string kPrompts = promptsUpTo(5);

class CompleteRun : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"waveguide.txt", "falling_start.txt"})
      writeFile(dir.file(name), readFile(kSource + "/examples/" + name));
  }
  ProgramResult run(const std::string& input) { return runProgram({.input = input, .workDir = dir.path()}); }
  TempDir dir;
};

TEST_F(CompleteRun, ExampleFilesGiveTheGoldenReportAndPlot) {
  const struct {
    const char* example;
    const char* guideLength;
  } cases[] = {{"waveguide", "20"}, {"falling_start", "12"}};
  for (const auto& c : cases) {
    const ProgramResult result =
        run(std::string("10\r\n") + c.guideLength + "\r\n" + c.example + ".txt\r\nreport.txt\r\nplot.txt\r\n");
    EXPECT_EQ(result.exitCode, 0) << c.example;
    EXPECT_EQ(result.output, kPrompts) << c.example;
    EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/" + c.example + ".report"))
        << c.example;
    EXPECT_EQ(readFile(dir.file("plot.txt")), readFile(kSource + "/tests/golden/" + c.example + ".plot")) << c.example;
  }
}

// The mean attenuation printed on the report's line with this label.
double meanAttenuation(const std::string& report) {
  const std::string label = "valoarea atenuarii medii:";
  const std::size_t at = report.find(label);
  EXPECT_NE(at, std::string::npos);
  return std::strtod(report.c_str() + at + label.size(), nullptr);
}

TEST_F(CompleteRun, MeanAttenuationRecoversTheGuidesKnownAttenuation) {
  // The examples model guides of 0.1 and 0.25 dB/cm; the noise moves the result by well under 1 %.
  ASSERT_EQ(run("10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n").exitCode, 0);
  EXPECT_NEAR(meanAttenuation(readFile(dir.file("report.txt"))), 0.1, 0.002);
  ASSERT_EQ(run("10\n12\nfalling_start.txt\nreport.txt\nplot.txt\n").exitCode, 0);
  EXPECT_NEAR(meanAttenuation(readFile(dir.file("report.txt"))), 0.25, 0.005);
}

TEST_F(CompleteRun, ExistingOutputFilesAreEmptiedFirst) {
  writeFile(dir.file("report.txt"), std::string(100'000, 'x'));
  writeFile(dir.file("plot.txt"), std::string(100'000, 'y'));
  ASSERT_EQ(run("10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n").exitCode, 0);
  EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/waveguide.report"));
  EXPECT_EQ(readFile(dir.file("plot.txt")), readFile(kSource + "/tests/golden/waveguide.plot"));
}

TEST_F(CompleteRun, AnswersSpreadOverLinesAndTrailingTextAreHandled) {
  // Blank lines before a number are skipped; text after it on its line is discarded.
  const ProgramResult result = run("\r\n\r\n10 steps\r\n20 cm\r\nwaveguide.txt\r\nreport.txt\r\nplot.txt\r\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/waveguide.report"));
}

}  // namespace
}  // namespace standwave_test
