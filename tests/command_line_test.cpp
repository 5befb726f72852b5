// End-to-end: the options, refused arguments, and the word on success that
// only a person at a terminal is shown.
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// Runs the program with chosen arguments and typed answers and checks its exit code, standard
// output and error text. Each test gets a fresh temporary folder as working directory, so a test
// that measures first copies the example in, and later runs in that test overwrite the files of
// earlier ones. Where options replace typed answers, a fully typed run serves as the reference, so
// the two ways in are held to each other.
const std::string kSource = STANDWAVE_SOURCE_DIR;

class Options : public ::testing::Test {
 protected:
  // Leaves errorsToTerminal at its default, so the error text checked through this helper is what
  // a run without a terminal gives; the terminal test calls runProgram itself.
  ProgramResult run(std::vector<std::string> arguments, const std::string& input = "") {
    return runProgram({.input = input, .workDir = dir.path(), .arguments = std::move(arguments)});
  }
  TempDir dir;
};

TEST_F(Options, HelpAndVersionPrintAndExitWithoutADialogue) {
  // An answer is waiting on standard input, so a program that entered the dialogue would have
  // something to read; a prompt printed first would break the starts_with check below.
  const ProgramResult help = run({"--help"}, "10\n");
  EXPECT_EQ(help.exitCode, 0);
  EXPECT_TRUE(help.output.starts_with("Usage: standwave [--distance N] [--length CM] [--input FILE] [--report FILE]\n"))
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
  // Each message is the middle of the error line; the loop adds the prefix and the hint. After
  // "--" even '--input' counts as a plain argument, and '--bogus' is reported although '--help'
  // follows it. In the last row the ESC and BEL bytes must come back as the visible text \x1B and
  // \x07.
  const struct {
    std::vector<std::string> arguments;
    const char* message;
  } cases[] = {
      {{"--verbose"}, "unrecognized option '--verbose'"},
      {{"--", "--input"}, "unexpected argument '--input'"},
      {{"waveguide.txt"}, "unexpected argument 'waveguide.txt'"},
      {{"-"}, "unrecognized option '-'"},
      {{"--bogus", "--help"}, "unrecognized option '--bogus'"},
      {{"--chart", "a.svg", "--chart", "b.svg"}, "option '--chart' given twice"},
      // (A byte that is not UTF-8 would not reach a Windows program as it is.)
      {{"\x1B]0;owned\x07"}, "unexpected argument '\\x1B]0;owned\\x07'"},
  };
  for (const auto& c : cases) {
    // The input would answer the first two prompts, so the empty output shows that the refusal
    // came before the dialogue.
    const ProgramResult result = run(c.arguments, "10\n20\n");
    EXPECT_EQ(result.exitCode, 64);
    EXPECT_EQ(result.output, "");
    EXPECT_EQ(result.errors, std::string("standwave: ") + c.message + "; try 'standwave --help'\n");
  }
}

TEST_F(Options, AnswersAsOptionsGiveTheDialoguesFilesAndSkipOnlyTheirPrompts) {
  writeFile(dir.file("waveguide.txt"), readFile(kSource + "/examples/waveguide.txt"));
  // The typed run is the reference. Its report and plot are read into strings at once, because the
  // runs below write to the same names.
  const ProgramResult typed = run({}, "10\n20\nwaveguide.txt\nr.txt\np.txt\n");
  const std::string report = readFile(dir.file("r.txt"));
  const std::string plot = readFile(dir.file("p.txt"));
  // Both spellings are mixed on purpose, "--distance=10" and "--length 20", and must mean the
  // same.
  const ProgramResult given =
      run({"--distance=10", "--length", "20", "--input", "waveguide.txt", "--report", "r.txt", "--plot=p.txt"});
  EXPECT_EQ(given.exitCode, 0);
  EXPECT_EQ(given.output, "");
  EXPECT_EQ(readFile(dir.file("r.txt")), report);
  EXPECT_EQ(readFile(dir.file("p.txt")), plot);
  // Mixed: the missing answers are asked, in order, from standard input.
  const ProgramResult mixed = run({"--length", "20", "--report", "r.txt"}, "10\nwaveguide.txt\np.txt\n");
  EXPECT_EQ(mixed.exitCode, 0);
  // Length and report came as options, so of the five prompts, counted from 0, numbers 1 and 3 are
  // left out.
  EXPECT_EQ(mixed.output, kPromptTexts[0] + kPromptTexts[2] + kPromptTexts[4]);
  EXPECT_EQ(readFile(dir.file("r.txt")), report);
  EXPECT_EQ(typed.exitCode, 0);
}

TEST_F(Options, AnAnswerGivenAsAnOptionFaultsAsTheTypedOneDoes) {
  const struct {
    std::vector<std::string> arguments;
    std::string input;
  } cases[] = {
      {{"--length", "12,5"}, "10\n"},
      {{"--distance", "10", "--input", "missing.txt"}, "20\n"},
      {{"--distance", "99999", "--length", "20"}, ""},
  };
  // Matched to cases by position: entry i types every answer that row i splits between options and
  // input. A new row needs its partner here.
  const std::string typedAnswers[] = {"10\n12,5\n", "10\n20\nmissing.txt\n", "99999\n20\n"};
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const ProgramResult given = run(cases[i].arguments, cases[i].input);
    const ProgramResult typed = run({}, typedAnswers[i]);
    EXPECT_EQ(given.exitCode, typed.exitCode) << i;
    // Without this, two runs that both succeeded would pass as equal.
    EXPECT_NE(given.exitCode, 0) << i;
    EXPECT_EQ(given.errors, typed.errors) << i;
    // The termination message is the same; only the prompts answered are missing.
    const std::string ending = typed.output.substr(typed.output.find("Runtime error"));
    EXPECT_TRUE(given.output.ends_with(ending)) << given.output;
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
  EXPECT_EQ(
      atTerminal.errors,
      "standwave: 7 periods, mean attenuation 1.0013E-01 dB/cm \xC2\xB1 1.6E-04 (95 %, scatter of 7 periods), relative "
      "deviation 0.16 %; the fit gives 1.0002E-01 dB/cm \xC2\xB1 9.0E-05 (95 %); wrote report.txt and plot.txt\r\n");
  // A name from the arguments reaches the terminal with its controls shown as codes.
  const ProgramResult named = runProgram({.input = "10\n20\nwaveguide.txt\n",
                                          .workDir = dir.path(),
                                          .arguments = {"--report", "r\x1B[2J.txt", "--plot", "p.txt"},
                                          .errorsToTerminal = true});
  EXPECT_EQ(named.exitCode, 0);
  EXPECT_EQ(
      named.errors,
      "standwave: 7 periods, mean attenuation 1.0013E-01 dB/cm \xC2\xB1 1.6E-04 (95 %, scatter of 7 periods), relative "
      "deviation 0.16 %; the fit gives 1.0002E-01 dB/cm \xC2\xB1 9.0E-05 (95 %); wrote r\\x1B[2J.txt and p.txt\r\n");
  // This run overwrites report.txt, so the golden comparison below is made on the output of the
  // silent run.
  const ProgramResult piped = runProgram({.input = answers, .workDir = dir.path()});
  EXPECT_EQ(piped.errors, "");
  EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kSource + "/tests/golden/waveguide.report"));
}

}  // namespace
}  // namespace standwave_test
