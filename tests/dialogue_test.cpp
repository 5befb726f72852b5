// End-to-end: the console dialogue, loading and the faults of those phases.
#include <gtest/gtest.h>
#include <signal.h>

#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kAllPrompts = promptsUpTo(3);

class Dialogue : public ::testing::Test {
 protected:
  ProgramResult run(const std::string& input) { return runProgram({.input = input, .workDir = dir.path()}); }
  TempDir dir;
};

TEST_F(Dialogue, MissingMeasurementFileEndsWith2AndCreatesNothing) {
  const ProgramResult result = run("2\r\n100\r\nmissing.txt\r\nreport.txt\r\nplot.txt\r\n");
  EXPECT_EQ(result.exitCode, 2);
  EXPECT_EQ(result.output, kAllPrompts + "Runtime error 002 at 0002:0010.\r\n");
  EXPECT_FALSE(fileExists(dir.file("report.txt")));
  EXPECT_FALSE(fileExists(dir.file("plot.txt")));
}

TEST_F(Dialogue, MissingDirectoryEndsWith3) {
  const ProgramResult result = run("2\n100\nnowhere/data.txt\n");
  EXPECT_EQ(result.exitCode, 3);
  EXPECT_EQ(result.output, kAllPrompts + "Runtime error 003 at 0002:0010.\r\n");
}

TEST_F(Dialogue, DirectoryAsMeasurementFileEndsWith5) {
  const ProgramResult result = run("2\n100\n.\n");
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.output, kAllPrompts + "Runtime error 005 at 0002:0010.\r\n");
}

TEST_F(Dialogue, BlankNameEndsWith2) {
  const ProgramResult result = run("2\n100\n\n");
  EXPECT_EQ(result.exitCode, 2);
  const ProgramResult ended = run("2\n100\n");
  EXPECT_EQ(ended.exitCode, 2);
  EXPECT_EQ(ended.output, kAllPrompts + "Runtime error 002 at 0002:0010.\r\n");
}

TEST_F(Dialogue, DecimalCommaAtSecondPromptEndsWith106) {
  const ProgramResult result = run("2\r\n12,5\r\ndata.txt\r\n");
  EXPECT_EQ(result.exitCode, 106);
  EXPECT_EQ(result.output,
            "valoarea distantei dintre un max si un min consecutiv:lungimea ghidului in cm:"
            "Runtime error 106 at 0001:0002.\r\n");
}

TEST_F(Dialogue, BadMeasurementNumberEndsWith106) {
  writeFile(dir.file("data.txt"), "h\r\n1\r\n12,5\r\n");
  const ProgramResult result = run("2\r\n100\r\ndata.txt\r\n");
  EXPECT_EQ(result.exitCode, 106);
  EXPECT_EQ(result.output, kAllPrompts + "Runtime error 106 at 0002:0021.\r\n");
}

TEST_F(Dialogue, TooManyReadingsEndWith201) {
  std::string bytes = "h\r\n1\r\n";
  for (int i = 0; i < 798; ++i) bytes += std::to_string(i % 5 + 1) + "\r\n";
  writeFile(dir.file("data.txt"), bytes);
  const ProgramResult result = run("2\r\n100\r\ndata.txt\r\n");
  EXPECT_EQ(result.exitCode, 201);
  EXPECT_EQ(result.output, kAllPrompts + "Runtime error 201 at 0002:0022.\r\n");
}

TEST_F(Dialogue, StandardOutputOnDevFullEndsWith101) {
  SKIP_ON_WINDOWS("no /dev/full");
  const ProgramResult result = runProgram({.input = "2\n", .workDir = dir.path(), .stdoutPath = "/dev/full"});
  EXPECT_EQ(result.exitCode, 101);
}

TEST_F(Dialogue, StandardOutputAClosedPipeEndsWith160) {
  const ProgramResult result = runProgram({.input = "2\n", .workDir = dir.path(), .closedStdout = true});
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.exitCode, 160);
}

TEST_F(Dialogue, StandardInputADirectoryEndsWith5) {
  const ProgramResult result = runProgram({.workDir = dir.path(), .stdinPath = dir.path()});
  EXPECT_EQ(result.exitCode, 5);
  EXPECT_EQ(result.output, "valoarea distantei dintre un max si un min consecutiv:Runtime error 005 at 0001:0010.\r\n");
}

TEST_F(Dialogue, InterruptAtAPromptEndsWith255AndNoMessage) {
  RunningProgram program = startProgram(dir.path());
  const std::string prompt = "valoarea distantei dintre un max si un min consecutiv:";
  const std::string seen = readUntil(program, prompt);
  ASSERT_EQ(seen, prompt);
  ::kill(program.pid, SIGINT);
  const ProgramResult result = finishProgram(program, seen);
  EXPECT_EQ(result.exitCode, 255);
  EXPECT_EQ(result.output, prompt);
}

TEST_F(Dialogue, EachAnswerIsTakenAsSoonAsItsLineEndArrives) {
  RunningProgram program = startProgram(dir.path());
  std::string seen = readUntil(program, "consecutiv:");
  sendInput(program, "2\n");
  seen += readUntil(program, "lungimea ghidului in cm:");
  sendInput(program, "100\r");  // a CR alone must not wait for an LF
  seen += readUntil(program, "nome del file da caricare:");
  EXPECT_EQ(seen, kAllPrompts);
  sendInput(program, "\nmissing.txt\n");
  const ProgramResult result = finishProgram(program, seen);
  EXPECT_EQ(result.exitCode, 2);
}

}  // namespace
}  // namespace standwave_test
