// Runs the real standwave executable with real pipes and files, for the
// end-to-end tests.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <string>
#include <vector>

namespace standwave_test {

// A fresh directory, removed with all it holds when the object goes.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

struct ProgramRun {
  std::string input;                     // standard input, written through a pipe then closed
  std::string workDir;                   // the program's working directory
  std::string stdinPath;                 // when set, standard input is this file instead
  std::string stdoutPath;                // when set, standard output goes to this file
  std::string stderrPath;                // when set, standard error goes to this file (errors stay empty)
  bool closedStdout = false;             // standard output a pipe whose reader is gone
  long fileSizeLimit = -1;               // when set, RLIMIT_FSIZE of the program in bytes
  long addressSpaceLimit = -1;           // when set, RLIMIT_AS of the program in bytes
  std::vector<std::string> arguments;    // after the program's name
  bool errorsToTerminal = false;         // standard error a terminal (a pseudo-terminal)
  std::vector<std::string> environment;  // "NAME=VALUE" set for the program, "NAME" alone removed
};

struct ProgramResult {
  int exitCode = -1;  // -1 when ended by a signal
  int signal = 0;
  std::string output;  // standard output, when it was a pipe
  std::string errors;  // standard error
};

ProgramResult runProgram(const ProgramRun& run);

// The program's prompts, in the order it writes them.
inline const std::string kPromptTexts[] = {
    "valoarea distantei dintre un max si un min consecutiv:", "lungimea ghidului in cm:", "nome del file da caricare:",
    "nome del file di uscita:", "nome del file per la grafica:"};

// The first `count` prompts, as they stand on one line with redirected input.
inline std::string promptsUpTo(int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += kPromptTexts[i];
  return text;
}

// A program left running with its standard input open, for interrupt tests.
struct RunningProgram {
  pid_t pid = -1;
  int toProgram = -1;
  int fromProgram = -1;
  int errorsFromProgram = -1;
};

RunningProgram startProgram(const std::string& workDir);
// Starts the program with `arguments` and its streams on /dev/null, kills it
// with SIGKILL `after` its start and waits for it; true when the kill ended
// it (false when it had ended by itself).
bool killedMidway(const std::string& workDir, const std::vector<std::string>& arguments,
                  std::chrono::microseconds after);
// Reads standard output until it ends with `text` or a few seconds pass.
std::string readUntil(RunningProgram& program, const std::string& text);
void sendInput(RunningProgram& program, const std::string& text);
// Waits for the end and collects the rest of standard output.
ProgramResult finishProgram(RunningProgram& program, std::string outputSoFar);

// A program whose standard input, output and error are one pseudo-terminal,
// as when a person runs it, for the line-editing tests.
struct TerminalProgram {
  pid_t pid = -1;
  int terminal = -1;   // the terminal's other side: keys go in, the screen's bytes come out
  std::string screen;  // every byte the program wrote on the terminal so far
};

// Starts the program on a fresh terminal of 80 columns with TERM=`type` and
// no locale named in the environment.
TerminalProgram startOnTerminal(const std::string& workDir, const std::string& type = "xterm");
// Reads the screen until, past `from`, it holds `text` and the program waits
// for keys (the terminal left line mode), or a few seconds pass; false then.
bool waitForPrompt(TerminalProgram& program, const std::string& text, std::size_t from = 0);
void typeKeys(TerminalProgram& program, const std::string& keys);
// Waits for the end; `output` is the whole screen. `terminalRestored` tells
// whether the terminal was left in line mode with echo, as the program found it.
struct TerminalResult {
  ProgramResult result;
  bool terminalRestored = false;
};
TerminalResult finishOnTerminal(TerminalProgram& program);

// Whether the program under test is the Windows build (run under wine).
bool testingWindowsBuild();
// Skips the current test, with the reason, when the program is the Windows build.
#define SKIP_ON_WINDOWS(reason) \
  if (::standwave_test::testingWindowsBuild()) GTEST_SKIP() << "not on Windows: " << (reason)

std::string readFile(const std::string& path);
void writeFile(const std::string& path, const std::string& bytes);
bool fileExists(const std::string& path);

}  // namespace standwave_test
