// Entry point of standwave: signals, the console, and the one place where a
// fault becomes the termination message, its explanation and the exit code.
#include <unistd.h>

#include <csignal>
#include <exception>
#include <new>
#include <string_view>

#include "common/fault.h"
#include "common/sites.h"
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

}  // namespace

int main() {
  installSignalHandlers();
  std::set_terminate(endOnTerminate);
  try {
    standwave::Console console{standwave::sourceFromFd(STDIN_FILENO, standwave::site::kConsoleRead),
                               standwave::sinkToFd(STDOUT_FILENO, standwave::site::kConsoleWrite)};
    standwave::RunState state;
    standwave::runSession(console, standwave::fileSystemFiles(), state);
  } catch (const standwave::Fault& fault) {
    return endWithFault(fault);
  } catch (const std::bad_alloc&) {
    return endWithFault(standwave::Fault(standwave::ErrorCode::kHeapOverflow, standwave::site::kMemory));
  }
  return 0;
}
