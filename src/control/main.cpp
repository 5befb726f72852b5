// Entry point of standwave: signals, the console, and the one place where a
// fault becomes the termination message, its explanation and the exit code.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <new>
#include <span>
#include <string_view>

#include "common/fault.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "control/command_line.h"
#include "control/fault_explanation.h"
#include "control/run.h"

namespace {

extern "C" void endOnInterrupt(int) { ::_exit(standwave::kInterruptExitCode); }

void installSignalHandlers() {
  struct sigaction interrupt {};
  interrupt.sa_handler = endOnInterrupt;
  sigemptyset(&interrupt.sa_mask);
  static_cast<void>(::sigaction(SIGINT, &interrupt, nullptr));
  // A closed output or a file-size limit must surface as a write error
  // (160, 101) with its message, not end the process unannounced.
  static_cast<void>(::signal(SIGPIPE, SIG_IGN));
  static_cast<void>(::signal(SIGXFSZ, SIG_IGN));
}

void writeOut(int fd, std::string_view text) {
  // The console may itself be what failed; the exit code still tells.
  [[maybe_unused]] const ssize_t ignored = ::write(fd, text.data(), text.size());
}

// Standard output gets the termination message, standard error the plain
// explanation; the exit code is the error number. Nothing here allocates.
int endWithFault(const standwave::Fault& fault) {
  writeOut(STDOUT_FILENO, standwave::terminationMessage(fault).view());
  writeOut(STDERR_FILENO, standwave::explainFault(fault).view());
  return static_cast<int>(fault.code);
}

// Throwing needs memory for the exception; when even that is gone the runtime
// calls terminate, which in this program means memory ran out.
[[noreturn]] void endOnTerminate() {
  ::_exit(endWithFault(standwave::Fault(standwave::ErrorCode::kHeapOverflow, standwave::site::kMemory)));
}

// --help and --version: their text on standard output, exit 0.
int printText(std::string_view text) {
  standwave::writeAll(STDOUT_FILENO, text.data(), text.size(), standwave::site::kConsoleWrite);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  installSignalHandlers();
  std::set_terminate(endOnTerminate);
  try {
    // A program started with no argument vector at all has argc 0.
    const std::size_t count = argc > 1 ? static_cast<std::size_t>(argc - 1) : 0;
    const standwave::CommandLine commandLine =
        standwave::parseCommandLine(std::span<const char* const>(argc > 0 ? argv + 1 : argv, count));
    switch (commandLine.action) {
      case standwave::Action::kHelp:
        return printText(standwave::usageText());
      case standwave::Action::kVersion:
        return printText(standwave::versionText());
      case standwave::Action::kRefuse:
        writeOut(STDERR_FILENO, "standwave: " + commandLine.refusal + "\n");
        return standwave::kUsageExitCode;
      case standwave::Action::kRun:
        break;
    }
    standwave::Console console{standwave::sourceFromFd(STDIN_FILENO, standwave::site::kConsoleRead),
                               standwave::sinkToFd(STDOUT_FILENO, standwave::site::kConsoleWrite)};
    standwave::RunState state;
    const standwave::RunOptions options{commandLine.chartName};
    standwave::runSession(console, standwave::fileSystemFiles(), state, options);
    // A person at a terminal hears how it went; scripts and pipes see nothing new.
    if (::isatty(STDERR_FILENO) == 1) writeOut(STDERR_FILENO, standwave::completionLine(state, options));
  } catch (const standwave::Fault& fault) {
    return endWithFault(fault);
  } catch (const std::bad_alloc&) {
    return endWithFault(standwave::Fault(standwave::ErrorCode::kHeapOverflow, standwave::site::kMemory));
  }
  return 0;
}
