// End-to-end: what a run tells beyond the report: extremes that are readings,
// warnings on standard error, the suggested distance and the step in mm.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "support/recording_model.h"
#include "support/run_program.h"
#include "support/xml_test_support.h"

namespace standwave_test {
namespace {

// Runs the program on example, computed and faulty measurement files and checks what it tells the
// user on standard output, standard error and in its files. pattern() and the recording model
// supply readings with a known period and contrast, and attenuations() reads the results back out
// of a report. The Results fixture puts the example file in a temporary folder and runs the
// program there, so relative names in the answers and options meet the files a test has written.
// Several runs in one test share that folder, and a later run can overwrite an earlier report.
const std::string kSource = STANDWAVE_SOURCE_DIR;
std::string golden(const std::string& name) { return readFile(kSource + "/tests/golden/" + name); }

// A measurement file of `count` readings centre + swing x cos(0.2 i): a standing
// wave of about 31 samples a period that starts on a fall.
std::string pattern(double centre, double swing, int count) {
  // Two lines come before the readings: bad.txt further down has the same layout, and its third
  // line is reported as reading 1.
  std::string text = "pattern\r\n1\r\n";
  for (int i = 0; i < count; ++i) {
    char line[40];
    // A linear detector's pattern between centre - swing and centre + swing.
    const double g = swing / centre;
    // The length of 1 plus a vector of length g turning by 0.2 a reading, scaled by the centre.
    // For centre 100 and swing 20, g is 0.2: reading 0 is 120.0000, and the lowest value, near
    // reading 16, is about 80.
    std::snprintf(line, sizeof line, "%.4f\r\n",
                  centre * std::hypot(1.0 + g * std::cos(0.2 * i), g * std::sin(0.2 * i)));
    text += line;
  }
  return text;
}

// Every value the report prints after "a[" (the periods' attenuations).
std::vector<double> attenuations(const std::string& report) {
  std::vector<double> values;
  // The leading space keeps longer names that end in "a[" from matching. From each match the
  // number starts two characters after the next "]=", and strtod skips the padding before it: "
  // a[1]=  1.0E-01" gives 0.1. Each " a[" must have a "]=" after it.
  for (std::size_t at = report.find(" a["); at != std::string::npos; at = report.find(" a[", at + 1))
    values.push_back(std::strtod(report.c_str() + report.find("]=", at) + 2, nullptr));
  return values;
}

class Results : public ::testing::Test {
 protected:
  void SetUp() override { writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt")); }
  // The input holds one answer a line, in the order of the prompts. `terminal` connects standard
  // error to a terminal, which changes both its line ends and what is written there.
  ProgramResult run(const std::string& input, std::vector<std::string> arguments = {}, bool terminal = false) {
    return runProgram(
        {.input = input, .workDir = dir.path(), .arguments = std::move(arguments), .errorsToTerminal = terminal});
  }
  TempDir dir;
};

TEST_F(Results, AFallingStartInMillivoltsHasTrueMinimaAndPositiveAttenuations) {
  // The readings run from 80 to 120, a contrast of 40 / 200 = 0.2. That is below 0.284, so the
  // attenuations are positive, about (4.34 / 20)(ln 0.284 - ln 0.2) = 0.076, and no warning is
  // due.
  writeFile(dir.file("mv.txt"), pattern(100.0, 20.0, 200));
  const ProgramResult result = run("5\n20\nmv.txt\nreport.txt\nplot.txt\n");
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  const std::string report = readFile(dir.file("report.txt"));
  // No reading is below 80, so a first minimum of 10 could not have come from the file.
  EXPECT_EQ(report.find("imin[1]=  1.0000000000E+01"), std::string::npos) << report;
  const std::vector<double> a = attenuations(report);
  // 200 readings at about 31 a period hold some six periods. Without this check the loop below
  // would pass on an empty list.
  ASSERT_GE(a.size(), 5U);
  for (const double value : a) EXPECT_GT(value, 0.0) << report;
}

TEST_F(Results, WarningsGoToStandardErrorWhateverItIsAndBeforeTheSuccessLine) {
  // Readings from 0.4 to 1.6 give a contrast of 1.2 / 2.0 = 0.6, well above 0.284, and 100 of them
  // hold the three periods the warning names.
  writeFile(dir.file("deep.txt"), pattern(1.0, 0.6, 100));
  const std::string answers = "5\n20\ndeep.txt\nreport.txt\nplot.txt\n";
  const std::string warning =
      "standwave: warning: periods 1, 2 and 3 have a contrast k of 0.284 or more, so an attenuation of 0 or less "
      "(a = (4.34 / L)(ln 0.284 - ln k))";
  const ProgramResult piped = run(answers);
  EXPECT_EQ(piped.exitCode, 0);
  EXPECT_EQ(piped.output, promptsUpTo(5));
  // An exact match: with standard error piped, the warning is there but the success line is not.
  EXPECT_EQ(piped.errors, warning + "\n");
  const std::string report = readFile(dir.file("report.txt"));
  EXPECT_TRUE(report.starts_with("report.txt")) << report;
  if (testingWindowsBuild()) return;  // a pseudo-terminal under wine is no Windows console
  const ProgramResult terminal = run(answers, {}, true);
  // The terminal turns each LF into CR LF, so the same warning ends differently here. The success
  // line must begin on a line after it.
  EXPECT_TRUE(terminal.errors.starts_with(warning + "\r\n")) << terminal.errors;
  EXPECT_NE(terminal.errors.find("\r\nstandwave: 3 periods, mean attenuation "), std::string::npos) << terminal.errors;
}

TEST_F(Results, SuggestPrintsTheDistanceThatCutsTheExampleLikeTen) {
  // --suggest takes its file from the command line, so the input is empty and no prompt appears in
  // the output.
  const ProgramResult suggested = run("", {"--suggest", "waveguide.txt"});
  EXPECT_EQ(suggested.exitCode, 0);
  EXPECT_EQ(suggested.output,
            "15 59.7 1 (suggested extremum distance, dominant period in samples, smoothing window)\n");
  EXPECT_EQ(suggested.errors, "");
  // The same 7 periods as with 10: the report does not name the distance, so it is the golden one.
  ASSERT_EQ(run("15\n20\nwaveguide.txt\nreport.txt\nplot.txt\n").exitCode, 0);
  EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report"));
}

// In noise the suggestion smooths, and the distance and window it prints cut
// one period per cycle; where the noise drowns the ripple it says so.
TEST_F(Results, SuggestKnowsTheNoiseOfTheReadings) {
  // Fields not set here keep their defaults. The exact figures expected below rely on record()
  // giving the same noise for the same setup.
  standwave::RecordingSetup setup;
  setup.count = 600;
  setup.guideWavelength = 80.0;  // 40 samples a period
  setup.noise = 0.03;
  writeFile(dir.file("noisy.txt"), standwave::measurementFileText(standwave::record(setup), "noisy"));
  const ProgramResult noisy = run("", {"--suggest", "noisy.txt"});
  EXPECT_EQ(noisy.exitCode, 0);
  EXPECT_EQ(noisy.output, "10 40.0 13 (suggested extremum distance, dominant period in samples, smoothing window)\n");
  // Distance 10 and window 13 are the figures just printed, fed back by hand. 600 readings at 40 a
  // period are 15 cycles, and the report counts 14 periods.
  ASSERT_EQ(run("10\n20\nnoisy.txt\nreport.txt\nplot.txt\n", {"--smooth", "13"}).exitCode, 0);
  EXPECT_NE(readFile(dir.file("report.txt")).find("numere periodice: 14"), std::string::npos);
  // --distance auto takes them, asks no distance, and says so in the JSON file and the chart.
  const ProgramResult automatic =
      run("20\nnoisy.txt\nauto.txt\nautoplot.txt\n", {"--distance", "auto", "--json", "a.json", "--chart", "a.svg"});
  ASSERT_EQ(automatic.exitCode, 0) << automatic.errors;
  EXPECT_EQ(automatic.output, kPromptTexts[1] + kPromptTexts[2] + kPromptTexts[3] + kPromptTexts[4]);
  // A report opens with its own file name, and the two names differ, so both are compared from
  // character 32 on.
  EXPECT_EQ(readFile(dir.file("auto.txt")).substr(32), readFile(dir.file("report.txt")).substr(32));
  const nlohmann::json json = nlohmann::json::parse(readFile(dir.file("a.json")));
  EXPECT_EQ(json["answers"]["extremumDistance"], 10);
  EXPECT_EQ(json["answers"]["suggested"], true);
  EXPECT_EQ(json["smoothing"]["window"], 13);
  EXPECT_EQ(json["smoothing"]["suggested"], true);
  EXPECT_NE(readFile(dir.file("a.svg")).find("smoothed over 13 readings (distance and window suggested)"),
            std::string::npos);

  // The setup is reused with its 600 readings and 40 samples a period; a weaker reflection shrinks
  // the ripple while the noise grows.
  setup.loadReflection = 0.05;
  setup.noise = 0.08;
  writeFile(dir.file("drowned.txt"), standwave::measurementFileText(standwave::record(setup), "drowned"));
  const ProgramResult drowned = run("", {"--suggest", "drowned.txt"});
  EXPECT_EQ(drowned.exitCode, 1);
  // All answers are given as options, so the output holds no prompts, just the error line.
  // --suggest above reports the same finding as a plain sentence on standard output, while here it
  // is a runtime error explained on standard error.
  const ProgramResult refused = run(
      "", {"--distance", "auto", "--length", "20", "--input", "drowned.txt", "--report", "r.txt", "--plot", "p.txt"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.output, "Runtime error 001 at 0003:0040.\r\n");
  EXPECT_EQ(refused.errors,
            "standwave: the readings suggest no distance for --distance auto: their noise drowns the pattern's "
            "ripple, so no extremum distance and smoothing window cut one period per cycle; give them with "
            "--distance N and --smooth N, or read the fit of the whole pattern (with --json, --chart or --csv), which "
            "uses every reading\n");
  // A refused run must leave no report behind.
  EXPECT_FALSE(fileExists(dir.file("r.txt")));
  EXPECT_EQ(drowned.output,
            "the noise (about 185.3 % of the pattern's ripple) drowns the ripple: no extremum distance and smoothing "
            "window cut one period per cycle; the fit of the whole pattern (with --json, --chart or --csv) uses every "
            "reading\n");
}

TEST_F(Results, SuggestFaultsAsLoadingAndSaysWhenThereIsNoPeriod) {
  const ProgramResult missing = run("", {"--suggest", "missing.txt"});
  EXPECT_EQ(missing.exitCode, 2);
  EXPECT_EQ(missing.output, "Runtime error 002 at 0002:0010.\r\n");
  EXPECT_EQ(missing.errors, "standwave: measurement file 'missing.txt' does not exist\n");
  writeFile(dir.file("bad.txt"), "h\r\n1\r\n12,5\r\n");
  // The file name is joined with "=" here and given as a separate argument in the other runs; both
  // forms must work.
  const ProgramResult bad = run("", {"--suggest=bad.txt"});
  EXPECT_EQ(bad.exitCode, 106);
  EXPECT_EQ(bad.errors,
            "standwave: measurement file 'bad.txt', reading 1: '12,5' is not a number: the decimal separator is a "
            "point (12.5); 'standwave convert' rewrites a file with decimal commas\n");
  writeFile(dir.file("flat.txt"), "flat\r\n0\r\n2\r\n2\r\n2\r\n");
  // Equal readings are not a loading fault: the answer goes to standard output with exit code 1,
  // and standard error stays empty.
  const ProgramResult flat = run("", {"--suggest", "flat.txt"});
  EXPECT_EQ(flat.exitCode, 1);
  EXPECT_EQ(flat.output, "no period found in the readings: no extremum distance to suggest\n");
  EXPECT_EQ(flat.errors, "");
}

TEST_F(Results, StepDrawsMillimetresAndTheGuideWavelengthAndLeavesTheFilesAsTheyAre) {
  const ProgramResult result = run("10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n",
                                   {"--step", "2", "--chart", "chart.svg", "--unit", "mV", "--json", "run.json"});
  EXPECT_EQ(result.exitCode, 0);
  EXPECT_EQ(result.errors, "");
  // --step, --unit, --chart and --json add to what is written elsewhere; the report and plot must
  // still match the golden files byte for byte.
  EXPECT_EQ(readFile(dir.file("report.txt")), golden("waveguide.report"));
  EXPECT_EQ(readFile(dir.file("plot.txt")), golden("waveguide.plot"));
  const std::string chart = readFile(dir.file("chart.svg"));
  EXPECT_EQ(standwave::xmlProblem(chart), "");
  EXPECT_NE(chart.find("position in mm"), std::string::npos);
  EXPECT_NE(chart.find(", step 2 mm;"), std::string::npos);
  // 59.7 samples a period, 2 mm a sample: minima 119 mm apart, a guide wavelength near 239 mm.
  const std::size_t at = chart.find("wavelength, minima ");
  ASSERT_NE(at, std::string::npos);
  // 19 is the length of "wavelength, minima ", so strtod starts at the number after it. Change
  // both together.
  EXPECT_NEAR(std::strtod(chart.c_str() + at + 19, nullptr), 239.0, 3.0);
  // The unit on the readings' axis and in the JSON file.
  EXPECT_NE(chart.find(">reading (mV)</text>"), std::string::npos);
  // The line break and two spaces pin the key to the top level of the indented document, and the
  // comma shows that another key follows.
  EXPECT_NE(readFile(dir.file("run.json")).find("\n  \"unit\": \"mV\",\n"), std::string::npos);
  // The option is refused before the first prompt: the output is empty although an answer was
  // waiting in the input.
  const ProgramResult refused = run("10\n", {"--step", "-1"});
  EXPECT_EQ(refused.exitCode, 64);
  EXPECT_EQ(refused.output, "");
  EXPECT_EQ(refused.errors,
            "standwave: option '--step' needs a positive number of mm, not '-1'; try 'standwave "
            "--help'\n");
}

}  // namespace
}  // namespace standwave_test
