// End-to-end: the options, refused arguments, and the word on success that
// only a person at a terminal is shown.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kSource = STANDWAVE_SOURCE_DIR;

class Options : public ::testing::Test {
 protected:
  ProgramResult run(std::vector<std::string> arguments, const std::string& input = "") {
    return runProgram({.input = input, .workDir = dir.path(), .arguments = std::move(arguments)});
  }
  TempDir dir;
};

TEST_F(Options, HelpAndVersionPrintAndExitWithoutADialogue) {
  const ProgramResult help = run({"--help"}, "10\n");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with(
      "Usage: standwave [--chart FILE] [--json FILE] [--csv FILE]\n       standwave --help | --version\n"))
      << help.output;
  EXPECT_NE(help.output.find("nome del file per la grafica:"), std::string::npos);
  EXPECT_NE(help.output.find("man standwave"), std::string::npos);
  EXPECT_EQ(help.errors, "");
  const ProgramResult version = run({"--version"});
  EXPECT_EQ(version.exitCode, 0);
  EXPECT_EQ(version.output, std::string("standwave ") + STANDWAVE_VERSION +
                                "\n"
                                "Copyright (C) 2026 The standwave developers\n"
                                "License MIT: <https://opensource.org/licenses/MIT>.\n"
                                "This is free software: you are free to change and redistribute it.\n"
                                "There is NO WARRANTY, to the extent permitted by law.\n");
  EXPECT_EQ(version.errors, "");
}

TEST_F(Options, AnythingElseIsRefusedBeforeAnyPrompt) {
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--verbose"}, "unrecognized option '--verbose'"},
      {{"waveguide.txt"}, "unexpected argument 'waveguide.txt'"},
      {{"-"}, "unrecognized option '-'"},
  };
  for (const auto& c : cases) {
    const ProgramResult result = run(c.arguments, "10\n20\n");
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, std::string("standwave: ") + c.message + "; try 'standwave --help'\n");
  }
}

TEST_F(Options, ACompleteRunSpeaksOnlyToATerminal) {
  SKIP_ON_WINDOWS("a pseudo-terminal under wine is no Windows console");
  writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
  const std::string answers = "10\n20\nwaveguide.txt\nreport.txt\nplot.txt\n";
  const ProgramResult atTerminal = runProgram({.input = answers, .workDir = dir.path(), .errorsToTerminal = true});
  EXPECT_EQ(atTerminal.exitCode, 0);
  EXPECT_EQ(atTerminal.output, promptsUpTo(5));
  // The terminal turns the line's LF into CR LF.
  EXPECT_EQ(atTerminal.errors,
            "standwave: 7 periods, mean attenuation 1.0013E-01 dB/cm; wrote report.txt and plot.txt\r\n");
  const ProgramResult piped = runProgram({.input = answers, .workDir = dir.path()});
  EXPECT_EQ(piped.errors, "");
  EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/waveguide.report"));
}

}  // namespace
}  // namespace standwave_test
