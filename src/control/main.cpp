// Entry point of standwave: signals, the console, and the one place where a
// fault becomes the termination message and the exit code.
#include <unistd.h>

#include <csignal>
#include <string>

#include "common/fault.h"
#include "control/run.h"

namespace {

constexpr standwave::Location kConsoleReadSite{standwave::subsystem::kControl, 0x0010};
constexpr standwave::Location kConsoleWriteSite{standwave::subsystem::kControl, 0x0011};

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

}  // namespace

int main() {
  installSignalHandlers();
  standwave::Console console{standwave::sourceFromFd(STDIN_FILENO, kConsoleReadSite),
                             standwave::sinkToFd(STDOUT_FILENO, kConsoleWriteSite)};
  standwave::RunState state;
  try {
    standwave::runSession(console, standwave::fileSystemFiles(), state);
  } catch (const standwave::Fault& fault) {
    const std::string message = standwave::terminationMessage(fault);
    // The console may itself be what failed; the exit code still tells.
    [[maybe_unused]] const ssize_t ignored = ::write(STDOUT_FILENO, message.data(), message.size());
    return static_cast<int>(fault.code);
  }
  return 0;
}
