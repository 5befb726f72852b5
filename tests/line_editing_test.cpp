// End-to-end: answers typed at a terminal are edited before they are read.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "support/run_program.h"

namespace standwave_test {
namespace {

// The keys an xterm sends.
const std::string kLeft = "\x1b[D";
const std::string kUp = "\x1b[A";
const std::string kHome = "\x1b[H";
const std::string kEnd = "\x1b[F";
const std::string kTab = "\t";
const std::string kEnter = "\r";
const std::string kCtrlC = "\x03";
const std::string kCtrlD = "\x04";

const std::string kGolden = std::string(STANDWAVE_SOURCE_DIR) + "/tests/golden/";

class LineEditing : public ::testing::Test {
 protected:
  void SetUp() override {
    SKIP_ON_WINDOWS("no terminal line editing");
    std::filesystem::create_directory(dir.file("examples"));
    for (const char* name : {"waveguide.txt", "falling_start.txt"})
      writeFile(dir.file("examples/") + name, readFile(std::string(STANDWAVE_SOURCE_DIR) + "/examples/" + name));
  }

  // Types each answer's keys once its prompt is shown and the program waits for keys.
  TerminalResult answer(const std::vector<std::string>& keys) {
    TerminalProgram program = startOnTerminal(dir.path());
    for (std::size_t i = 0; i < keys.size(); ++i) {
      const std::size_t from = program.screen.size();
      EXPECT_TRUE(waitForPrompt(program, kPromptTexts[i], from)) << "no prompt " << i + 1 << " in " << program.screen;
      typeKeys(program, keys[i]);
    }
    return finishOnTerminal(program);
  }

  // The example's answers with `measurementKeys` typed at the measurement prompt.
  TerminalResult runExample(const std::string& measurementKeys, const std::string& distanceKeys = "10" + kEnter) {
    return answer({distanceKeys, "20" + kEnter, measurementKeys, "report.txt" + kEnter, "plot.txt" + kEnter});
  }

  void expectExampleReport(const TerminalResult& run) {
    EXPECT_EQ(run.result.exitCode, 0) << run.result.output;
    EXPECT_EQ(readFile(dir.file("report.txt")), readFile(kGolden + "waveguide.report"));
    EXPECT_EQ(readFile(dir.file("plot.txt")), readFile(kGolden + "waveguide.plot"));
  }

  TempDir dir;
};

TEST_F(LineEditing, PlainAnswersShowTheDialogueAsWithoutEditing) {
  const TerminalResult run = runExample("examples/waveguide.txt" + kEnter);
  expectExampleReport(run);
  EXPECT_EQ(
      run.result.output,
      "valoarea distantei dintre un max si un min consecutiv:10\r\n"
      "lungimea ghidului in cm:20\r\n"
      "nome del file da caricare:examples/waveguide.txt\r\n"
      "nome del file di uscita:report.txt\r\n"
      "nome del file per la grafica:plot.txt\r\n"
      "standwave: 7 periods, mean attenuation 1.0013E-01 dB/cm \xC2\xB1 1.6E-04 (95 %, scatter of 7 periods), relative "
      "deviation 0.16 %; the fit gives 1.0002E-01 dB/cm \xC2\xB1 9.0E-05 (95 %); wrote report.txt and plot.txt\r\n");
  EXPECT_TRUE(run.terminalRestored);
}

// A report that cannot be created ends the run; the answers come back as the
// command that repeats them, to mend the one that failed.
TEST_F(LineEditing, AFaultShowsTheAnswersAsACommand) {
  const TerminalResult run =
      answer({"10" + kEnter, "20" + kEnter, "examples/waveguide.txt" + kEnter, "no folder/report.txt" + kEnter});
  EXPECT_EQ(run.result.exitCode, 3);
  EXPECT_EQ(run.result.output,
            "valoarea distantei dintre un max si un min consecutiv:10\r\n"
            "lungimea ghidului in cm:20\r\n"
            "nome del file da caricare:examples/waveguide.txt\r\n"
            "nome del file di uscita:no folder/report.txt\r\n"
            "Runtime error 003 at 0001:0020.\r\r\n"
            "standwave: a folder in the path of the report 'no folder/report.txt' does not exist\r\n"
            "standwave: to run again with these answers: standwave --distance 10 --length 20.0 --input "
            "examples/waveguide.txt --report 'no folder/report.txt'\r\n");
}

struct Edit {
  const char* what;
  std::string keys;  // typed at the measurement prompt, each giving examples/waveguide.txt
};

void PrintTo(const Edit& edit, std::ostream* out) { *out << edit.what; }

class MeasurementNameEdit : public LineEditing, public ::testing::WithParamInterface<Edit> {};

TEST_P(MeasurementNameEdit, GivesTheIntendedName) { expectExampleReport(runExample(GetParam().keys + kEnter)); }

INSTANTIATE_TEST_SUITE_P(
    Keys, MeasurementNameEdit,
    ::testing::Values(Edit{"TabCompletesTheName", "examples/wav" + kTab},
                      Edit{"TabCompletesADirectoryThenTheName", "exa" + kTab + "w" + kTab},
                      Edit{"LeftArrowsInsertInside", "examples/waveguidetxt" + kLeft + kLeft + kLeft + "."},
                      Edit{"HomeAndEnd", "xamples/waveguide.tx" + kHome + "e" + kEnd + "t"},
                      Edit{"CtrlDDeletesUnderTheCursor", "examples/waveguide.txtt" + kLeft + kCtrlD}),
    [](const ::testing::TestParamInfo<Edit>& param) { return std::string(param.param.what); });

TEST_F(LineEditing, ANameBeyondAsciiIsEditedByCharacterAndReadByteForByte) {
  const std::string name = "examples/und\xc4\x83.txt";  // "undă" in UTF-8
  writeFile(dir.file(name), readFile(dir.file("examples/waveguide.txt")));
  // Seven characters back from the end, across the two bytes of one letter.
  std::string keys = "examples/nd\xc4\x83.txt";
  for (int i = 0; i < 7; ++i) keys += kLeft;
  expectExampleReport(runExample(keys + "u" + kEnter));
}

TEST_F(LineEditing, TabTakesALeadingTildeAsTypedLikeTheNameItself) {
  std::filesystem::create_directory(dir.file("~"));
  writeFile(dir.file("~/wave.txt"), readFile(dir.file("examples/waveguide.txt")));
  expectExampleReport(runExample("~/w" + kTab + kEnter));
}

TEST_F(LineEditing, TabAtANumberPromptIsTypedNotCompleted) {
  writeFile(dir.file("100"), "a file a completion would name\n");
  expectExampleReport(runExample("examples/waveguide.txt" + kEnter, "10" + kTab + kEnter));
}

TEST_F(LineEditing, UpRecallsAnEarlierAnswer) {
  const TerminalResult run = answer({"10" + kEnter, "20" + kEnter, "examples/waveguide.txt" + kEnter, kUp + kEnter});
  EXPECT_EQ(run.result.exitCode, 5);
  EXPECT_NE(run.result.output.find("the report 'examples/waveguide.txt' would replace the measurement file"),
            std::string::npos)
      << run.result.output;
}

TEST_F(LineEditing, AnswersInOneEditedLineAreReadAsTypedAndEveryPromptShown) {
  // Ctrl-V Ctrl-M puts a CR inside the line: the second answer is read from
  // it, so its prompt is written at once instead of by the editor.
  TerminalProgram program = startOnTerminal(dir.path());
  const std::vector<std::pair<std::string, std::string>> steps = {{kPromptTexts[0], "10\x16\r20" + kEnter},
                                                                  {kPromptTexts[2], "examples/waveguide.txt" + kEnter},
                                                                  {kPromptTexts[3], "report.txt" + kEnter},
                                                                  {kPromptTexts[4], "plot.txt" + kEnter}};
  for (const auto& [prompt, keys] : steps) {
    ASSERT_TRUE(waitForPrompt(program, prompt, program.screen.size())) << program.screen;
    typeKeys(program, keys);
  }
  const TerminalResult run = finishOnTerminal(program);
  expectExampleReport(run);
  const std::size_t second = run.result.output.find(kPromptTexts[1]);
  ASSERT_NE(second, std::string::npos) << run.result.output;
  EXPECT_EQ(run.result.output.find(kPromptTexts[1], second + 1), std::string::npos) << run.result.output;
}

TEST_F(LineEditing, CtrlCEndsWith255AndNoMessageAndRestoresTheTerminal) {
  TerminalProgram program = startOnTerminal(dir.path());
  ASSERT_TRUE(waitForPrompt(program, kPromptTexts[0]));
  typeKeys(program, "10" + kEnter);
  ASSERT_TRUE(waitForPrompt(program, kPromptTexts[1]));
  typeKeys(program, "12");
  // Ctrl-C is taken as the terminal receives it, so it follows once the digits are shown.
  ASSERT_TRUE(waitForPrompt(program, kPromptTexts[1] + "12"));
  typeKeys(program, kCtrlC);
  const TerminalResult run = finishOnTerminal(program);
  EXPECT_EQ(run.result.exitCode, 255);
  EXPECT_EQ(run.result.output,
            "valoarea distantei dintre un max si un min consecutiv:10\r\nlungimea ghidului in cm:12");
  EXPECT_TRUE(run.terminalRestored);
}

TEST_F(LineEditing, CtrlDOnAnEmptyLineEndsTheInputWhateverTheTerminalType) {
  // An unknown type is edited as a plain terminal, without a word about it.
  for (const char* type : {"xterm", "dumb", "no-such-terminal"}) {
    TerminalProgram program = startOnTerminal(dir.path(), type);
    ASSERT_TRUE(waitForPrompt(program, kPromptTexts[0])) << type;
    typeKeys(program, kCtrlD);
    const TerminalResult run = finishOnTerminal(program);
    EXPECT_EQ(run.result.exitCode, 2) << type;
    // The terminal shows the message's own CR LF as CR CR LF, as it always did.
    EXPECT_EQ(run.result.output, promptsUpTo(3) +
                                     "Runtime error 002 at 0002:0010.\r\r\n"
                                     "standwave: standard input ended before the extremum distance was given\r\n")
        << type;
  }
}

}  // namespace
}  // namespace standwave_test
