// End-to-end: the console dialogue takes each answer as it arrives (the
// faults of the dialogue and loading are rows of fault_injection_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "support/run_program.h"

namespace standwave_test {
namespace {

const std::string kAllPrompts = promptsUpTo(3);

class Dialogue : public ::testing::Test {
 protected:
  TempDir dir;
};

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
