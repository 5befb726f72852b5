// Process plumbing for the end-to-end tests.
#include "support/run_program.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace standwave_test {

namespace {

// Forks the program under test with its standard streams on pipes, files, /dev/null or a
// pseudo-terminal, then gathers what it wrote and how it ended. runProgram and killedMidway do
// this in one call. startProgram and startOnTerminal return a handle for the reading and typing
// helpers, and finishProgram or finishOnTerminal must follow, since they close the descriptors and
// reap the child. In the child, a checked step that fails leaves through _exit with its own
// status, from 121 to 127, so it never runs on into the test. In the parent, fail reads errno and
// so must directly follow the failed call.
[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what + ": " + std::strerror(errno)); }

// The program under test: the one this build made, or another build of it
// named in STANDWAVE_PROGRAM and started through STANDWAVE_EMULATOR (wine).
void execProgram(const std::string& workDir, const std::vector<std::string>& arguments = {}) {
  // The directory changes before the exec, so a relative program path containing a slash is looked
  // up from workDir.
  if (!workDir.empty() && ::chdir(workDir.c_str()) != 0) ::_exit(121);
  ::signal(SIGPIPE, SIG_DFL);
  const char* program = std::getenv("STANDWAVE_PROGRAM");
  const char* emulator = std::getenv("STANDWAVE_EMULATOR");
  // Holds borrowed pointers only: the environment's strings and `arguments` must stay unchanged
  // until execvp. With the emulator set to wine and one argument, the array is wine, the program,
  // the argument, null.
  std::vector<char*> argv;
  if (emulator != nullptr && *emulator != '\0') argv.push_back(const_cast<char*>(emulator));
  argv.push_back(const_cast<char*>(program != nullptr && *program != '\0' ? program : STANDWAVE_EXE));
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  ::execvp(argv[0], argv.data());
  ::_exit(127);
}

// A pseudo-terminal pair: the program writes to the second, the test reads the first.
void openTerminal(int (&ends)[2]) {
  // O_NOCTTY keeps this terminal from becoming the test process's controlling terminal.
  ends[0] = ::posix_openpt(O_RDWR | O_NOCTTY);
  if (ends[0] < 0 || ::grantpt(ends[0]) != 0 || ::unlockpt(ends[0]) != 0) fail("posix_openpt");
  // The second side can be opened only after grantpt and unlockpt have succeeded on the first.
  ends[1] = ::open(::ptsname(ends[0]), O_RDWR | O_NOCTTY);
  if (ends[1] < 0) fail("open pts");
}

// Only one of the two fields leaves its default: exit status 3 gives exitCode 3 and signal 0,
// while SIGKILL gives exitCode -1 and signal 9.
ProgramResult statusOf(int status, std::string output) {
  ProgramResult result;
  result.output = std::move(output);
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  return result;
}

// Appends until end of file or a read error, retrying only reads interrupted by a signal. A pipe
// reaches its end only when every write end is closed, so callers close their own copy first.
void readAll(int fd, std::string& into) {
  char chunk[4096];
  for (;;) {
    const ssize_t got = ::read(fd, chunk, sizeof chunk);
    if (got > 0) {
      into.append(chunk, static_cast<std::size_t>(got));
    } else if (got == 0 || errno != EINTR) {
      return;
    }
  }
}

}  // namespace

TempDir::TempDir() {
  // mkdtemp overwrites the six X's in place, so it needs this writable string, which afterwards
  // holds the real path.
  std::string pattern = (std::filesystem::temp_directory_path() / "standwave-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) fail("mkdtemp");
  path_ = pattern;
}

TempDir::~TempDir() {
  // With an error code remove_all reports failures there instead of throwing a filesystem error
  // out of the destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

ProgramResult runProgram(const ProgramRun& run) {
  // An end still at -1 was not opened, or is closed already, and the child's closing loop skips
  // it.
  int inPipe[2] = {-1, -1};
  int outPipe[2] = {-1, -1};
  int errPipe[2] = {-1, -1};
  if (run.errorsToTerminal) {
    openTerminal(errPipe);
  } else if (::pipe(errPipe) != 0) {
    fail("pipe");
  }
  if (run.stdinPath.empty() && ::pipe(inPipe) != 0) fail("pipe");
  if (run.stdoutPath.empty() && ::pipe(outPipe) != 0) fail("pipe");
  if (run.closedStdout) {
    // No reader may exist at any moment, or early prompts could still get through.
    ::close(outPipe[0]);
    outPipe[0] = -1;
  }
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // Each stream from its pipe, or from the file named for it; a file that
    // cannot be opened ends the child with its own status.
    const auto connect = [](const std::string& path, int pipeEnd, int stream, int flags, int failure) {
      const int fd = path.empty() ? pipeEnd : ::open(path.c_str(), flags);
      if (fd < 0) ::_exit(failure);
      ::dup2(fd, stream);
    };
    // The files are opened before execProgram changes directory, so relative paths here start from
    // the test's directory, not from workDir.
    connect(run.stdinPath, inPipe[0], STDIN_FILENO, O_RDONLY, 122);
    connect(run.stdoutPath, outPipe[1], STDOUT_FILENO, O_WRONLY, 123);
    connect(run.stderrPath, errPipe[1], STDERR_FILENO, O_WRONLY, 126);
    // The duplicates on 0, 1 and 2 are enough. If the child kept inPipe[1], it would hold its own
    // input open and never see its end.
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]})
      if (fd >= 0) ::close(fd);
    // Zero is a real limit, and only negative values mean unset. Limits set here survive the exec,
    // so they bind the program and not the test.
    if (run.fileSizeLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(run.fileSizeLimit), static_cast<rlim_t>(run.fileSizeLimit)};
      if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(124);
    }
    if (run.addressSpaceLimit >= 0) {
      const rlimit limit{static_cast<rlim_t>(run.addressSpaceLimit), static_cast<rlim_t>(run.addressSpaceLimit)};
      if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(125);
    }
    for (const std::string& setting : run.environment) {
      // Splits at the first equals sign: "A=b=c" sets A to "b=c", and "A=" sets an empty value
      // rather than removing A. execProgram reads its own variables after these changes.
      const std::size_t equals = setting.find('=');
      if (equals == std::string::npos)
        ::unsetenv(setting.c_str());
      else
        ::setenv(setting.substr(0, equals).c_str(), setting.substr(equals + 1).c_str(), 1);
    }
    execProgram(run.workDir, run.arguments);
  }
  std::string output;
  ::close(errPipe[1]);
  if (run.stdinPath.empty()) {
    ::close(inPipe[0]);
    // The program may end before reading everything; that is no failure here.
    ::signal(SIGPIPE, SIG_IGN);
    std::size_t done = 0;
    // A pipe may take only part of the input, so each round goes on from `done`. With SIGPIPE
    // ignored, a program that has gone shows up as a failed write, which ends the loop.
    while (done < run.input.size()) {
      const ssize_t put = ::write(inPipe[1], run.input.data() + done, run.input.size() - done);
      if (put <= 0) break;
      done += static_cast<std::size_t>(put);
    }
    ::close(inPipe[1]);
  }
  if (run.stdoutPath.empty()) {
    ::close(outPipe[1]);
    if (!run.closedStdout) {
      readAll(outPipe[0], output);
      ::close(outPipe[0]);
    }
  }
  // A fault writes one short line here, well within a pipe's buffer.
  std::string errors;
  // When stderrPath is set, nobody holds the write end any more, so this returns at once with
  // nothing.
  readAll(errPipe[0], errors);  // a terminal's master side ends with EIO once the program is gone
  ::close(errPipe[0]);
  int status = 0;
  // Waiting comes after the reading: a program blocked on a full pipe could not end until its
  // output was drained.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProgramResult result = statusOf(status, std::move(output));
  result.errors = std::move(errors);
  return result;
}

bool killedMidway(const std::string& workDir, const std::vector<std::string>& arguments,
                  std::chrono::microseconds after) {
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    // Opened for both reading and writing because the one descriptor serves all three streams.
    const int none = ::open("/dev/null", O_RDWR);
    for (int stream : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(none, stream);
    execProgram(workDir, arguments);
  }
  std::this_thread::sleep_for(after);
  ::kill(pid, SIGKILL);
  int status = 0;
  // A child that ended before the kill stays a zombie until this wait, so its pid cannot have
  // passed to another process, and its normal exit makes the result false.
  while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  return WIFSIGNALED(status);
}

RunningProgram startProgram(const std::string& workDir) {
  int inPipe[2];
  int outPipe[2];
  int errPipe[2];
  if (::pipe(inPipe) != 0 || ::pipe(outPipe) != 0 || ::pipe(errPipe) != 0) fail("pipe");
  const pid_t pid = ::fork();
  if (pid < 0) fail("fork");
  if (pid == 0) {
    ::dup2(inPipe[0], STDIN_FILENO);
    ::dup2(outPipe[1], STDOUT_FILENO);
    ::dup2(errPipe[1], STDERR_FILENO);
    for (int fd : {inPipe[0], inPipe[1], outPipe[0], outPipe[1], errPipe[0], errPipe[1]}) ::close(fd);
    execProgram(workDir);
  }
  ::close(inPipe[0]);
  ::close(outPipe[1]);
  ::close(errPipe[1]);
  // The caller now owns these three descriptors and the unreaped child until finishProgram.
  return RunningProgram{pid, inPipe[1], outPipe[0], errPipe[0]};
}

std::string readUntil(RunningProgram& program, const std::string& text) {
  std::string output;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // The text must be the very end of what was read: if more bytes arrive with it, the loop reads
  // on. Time running out and end of file both return what there is, so the caller has to check it.
  while (!output.ends_with(text) && std::chrono::steady_clock::now() < deadline) {
    pollfd ready{program.fromProgram, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char chunk[256];
    const ssize_t got = ::read(program.fromProgram, chunk, sizeof chunk);
    if (got <= 0) break;
    output.append(chunk, static_cast<std::size_t>(got));
  }
  return output;
}

void sendInput(RunningProgram& program, const std::string& text) {
  ::signal(SIGPIPE, SIG_IGN);
  // The text has to go in one write; a partial write counts as a failure too.
  if (::write(program.toProgram, text.data(), text.size()) != static_cast<ssize_t>(text.size())) fail("write");
}

ProgramResult finishProgram(RunningProgram& program, std::string outputSoFar) {
  // Standard input stays open during this read, so the program must be able to finish without
  // seeing the end of its input.
  readAll(program.fromProgram, outputSoFar);
  ::close(program.fromProgram);
  ::close(program.toProgram);
  std::string errors;
  readAll(program.errorsFromProgram, errors);
  ::close(program.errorsFromProgram);
  int status = 0;
  while (::waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
  }
  ProgramResult result = statusOf(status, std::move(outputSoFar));
  result.errors = std::move(errors);
  return result;
}

TerminalProgram startOnTerminal(const std::string& workDir, const std::string& type) {
  int terminal = -1;
  winsize size{};
  size.ws_row = 24;
  size.ws_col = 80;
  // forkpty makes the new terminal the child's controlling terminal and all three of its streams.
  const pid_t pid = ::forkpty(&terminal, nullptr, nullptr, &size);
  if (pid < 0) fail("forkpty");
  if (pid == 0) {
    ::setenv("TERM", type.c_str(), 1);
    // LC_ALL overrides LC_CTYPE, which overrides LANG, so all three have to go.
    for (const char* name : {"LC_ALL", "LC_CTYPE", "LANG"}) ::unsetenv(name);
    execProgram(workDir);
  }
  return TerminalProgram{pid, terminal, {}};
}

namespace {

// The program reads keys one at a time once the terminal has left line mode.
bool waitsForKeys(const TerminalProgram& program) {
  termios modes{};
  return ::tcgetattr(program.terminal, &modes) == 0 && (modes.c_lflag & ICANON) == 0;
}

}  // namespace

bool waitForPrompt(TerminalProgram& program, const std::string& text, std::size_t from) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (std::chrono::steady_clock::now() < deadline) {
    // The prompt can appear before the terminal leaves line mode, and keys typed in between would
    // be handled as a line. The short poll below rechecks the mode even when no new bytes come.
    if (program.screen.find(text, from) != std::string::npos && waitsForKeys(program)) return true;
    pollfd ready{program.terminal, POLLIN, 0};
    if (::poll(&ready, 1, 20) <= 0) continue;
    char chunk[1024];
    const ssize_t got = ::read(program.terminal, chunk, sizeof chunk);
    if (got <= 0) return false;  // EIO: the program is gone
    program.screen.append(chunk, static_cast<std::size_t>(got));
  }
  return false;
}

void typeKeys(TerminalProgram& program, const std::string& keys) {
  if (::write(program.terminal, keys.data(), keys.size()) != static_cast<ssize_t>(keys.size())) fail("write");
}

TerminalResult finishOnTerminal(TerminalProgram& program) {
  // The screen is read to its end (EIO once the program is gone), so that a
  // program writing more than the terminal holds is never left blocked.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    // A program that hangs is killed after ten seconds, so the wait below can finish; the result
    // then shows signal 9.
    if (std::chrono::steady_clock::now() >= deadline) {
      ::kill(program.pid, SIGKILL);
      break;
    }
    pollfd ready{program.terminal, POLLIN, 0};
    if (::poll(&ready, 1, 100) <= 0) continue;
    char chunk[1024];
    const ssize_t got = ::read(program.terminal, chunk, sizeof chunk);
    if (got <= 0) break;
    program.screen.append(chunk, static_cast<std::size_t>(got));
  }
  int status = 0;
  while (::waitpid(program.pid, &status, 0) < 0 && errno == EINTR) {
  }
  // The modes are read after the program has ended but before the close, while the terminal still
  // exists.
  termios modes{};
  const bool restored =
      ::tcgetattr(program.terminal, &modes) == 0 && (modes.c_lflag & ICANON) != 0 && (modes.c_lflag & ECHO) != 0;
  ::close(program.terminal);
  return TerminalResult{statusOf(status, program.screen), restored};
}

bool testingWindowsBuild() {
  const char* target = std::getenv("STANDWAVE_TARGET");
  return target != nullptr && std::string(target) == "windows";
}

// A file that cannot be opened gives an empty string, just as an empty file does; fileExists tells
// the two apart.
std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

void writeFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

bool fileExists(const std::string& path) {
  struct stat info {};
  // lstat does not follow links, so a symbolic link whose target is missing still counts as
  // existing.
  return ::lstat(path.c_str(), &info) == 0;
}

}  // namespace standwave_test
