// Entry point of standwave: signals, the console, and how the console
// presents a run's end: a fault's messages on its streams and the exit code.
#include <cstdlib>
#include <exception>
#include <new>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "common/sites.h"
#include "control/batch.h"
#include "control/command_line.h"
#include "control/convert.h"
#include "control/fault_explanation.h"
#include "control/outputs.h"
#include "control/retry_line.h"
#include "control/run.h"
#include "input/measurement_reader.h"
#include "platform/line_editor.h"
#include "platform/platform.h"

namespace {

// Standard output gets the termination message, standard error the plain
// explanation; the exit code is the error number. Nothing here allocates.
int endWithFault(const standwave::Fault& fault, const standwave::FaultCircumstances& circumstances = {}) {
  // The console may itself be what failed; the exit code still tells.
  const standwave::FaultMessages messages = standwave::faultMessages(fault, circumstances);
  standwave::writeBestEffort(standwave::standardOutput(), messages.termination.view());
  standwave::writeBestEffort(standwave::standardError(), messages.explanation.view());
  return static_cast<int>(fault.code);
}

// An exception that is neither a Fault nor bad_alloc: a fault of the program
// itself, shown with what the exception says (nullptr: it says nothing).
standwave::Fault unexpectedFault(const char* what) {
  standwave::Fault fault(standwave::ErrorCode::kInternalError, standwave::site::kUnexpected);
  standwave::assignText(fault.detail, what != nullptr ? what : "an exception of unknown type");
  return fault;
}

[[noreturn]] void endOutOfMemory() {
  std::_Exit(endWithFault(standwave::Fault(standwave::ErrorCode::kHeapOverflow, standwave::site::kMemory)));
}

// The runtime calls terminate when throwing finds no memory for the exception
// (memory ran out; no exception is current then) or when an exception leaves
// a function that may not throw (then it is current and tells what it was).
[[noreturn]] void endOnTerminate() {
  const std::exception_ptr current = std::current_exception();
  if (current == nullptr) endOutOfMemory();
  // Rethrowing may itself need memory; if that fails, terminate comes back
  // here no more and the run ends as out of memory.
  std::set_terminate(endOutOfMemory);
  try {
    std::rethrow_exception(current);
  } catch (const standwave::Fault& fault) {
    std::_Exit(endWithFault(fault));
  } catch (const std::bad_alloc&) {
    endOutOfMemory();
  } catch (const std::exception& error) {
    std::_Exit(endWithFault(unexpectedFault(error.what())));
  } catch (...) {
    std::_Exit(endWithFault(unexpectedFault(nullptr)));
  }
}

}  // namespace

#if defined(__GLIBCXX__)
// libstdc++'s default terminate handler, which prints the exception's
// demangled type, never runs here: main installs endOnTerminate before
// anything can throw. Defined here, it leaves that handler and the demangler
// it calls out of the static program: 3 KB of pointer tables fewer to
// relocate, a page of memory fewer to fault in, at every start.
namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx
#endif

namespace {

// --help and --version: their text on standard output, exit 0.
int printText(std::string_view text) {
  standwave::writeAll(standwave::standardOutput(), text.data(), text.size(), standwave::site::kConsoleWrite);
  return 0;
}

// --suggest FILE: the file loaded as for a run, one line on standard output,
// exit 0 or, when the readings show no period, kNoSuggestionExitCode. Apart
// from main so that a run's frame and unwinding carry none of it.
[[gnu::cold, gnu::noinline]] int printSuggestion(const std::string& name) {
  standwave::Measurement measurement;
  // No answer is read: the readings may come from standard input.
  standwave::loadMeasurementFile(standwave::systemFiles(), name, measurement, standwave::StandardInputUse::kFree);
  const standwave::DistanceSuggestion suggestion = standwave::suggestCut(measurement.series);
  printText(standwave::suggestionLine(suggestion));
  return suggestion.found ? 0 : standwave::kNoSuggestionExitCode;
}

}  // namespace

int main(int argc, char** argv) {
  standwave::prepareConsole();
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
        standwave::writeBestEffort(standwave::standardError(), "standwave: " + commandLine.refusal + "\n");
        return standwave::kUsageExitCode;
      case standwave::Action::kSuggest:
        return printSuggestion(commandLine.suggestName);
      case standwave::Action::kConvert:
        return standwave::runConvert(commandLine);
      case standwave::Action::kBatch:
        return standwave::runBatch(commandLine);
      case standwave::Action::kRun:
        break;
    }
    // A person at a terminal edits each answer before it is read; anything
    // else is read byte for byte as it comes.
    const standwave::LineEditorPtr editor =
        standwave::openLineEditor(standwave::standardInput(), standwave::standardOutput());
    standwave::Console console{standwave::sourceFromFd(standwave::standardInput(), standwave::site::kConsoleRead),
                               standwave::sinkToFd(standwave::standardOutput(), standwave::site::kConsoleWrite)};
    console.input.editor = editor.get();
    standwave::RunState state;
    // Outputs must not land on the file the console's own streams write to.
    state.standardOutputFile = standwave::identityOfHandle(standwave::standardOutput());
    state.standardErrorFile = standwave::identityOfHandle(standwave::standardError());
    standwave::RunOptions options;
    options.answers = commandLine.answers;
    options.stepMm = commandLine.stepMm;
    standwave::takeModelOptions(commandLine, options);
    options.outputNames = commandLine.outputNames;
    // A person at a terminal is told the fit's attenuation too, and its findings.
    const bool terminal = standwave::isTerminal(standwave::standardError());
    options.fitAtEnd = terminal;
    if (const std::optional<standwave::Fault> fault =
            standwave::runToEnd(console, standwave::fileSystemFiles(), state, options)) {
      const int code = endWithFault(*fault, standwave::circumstancesOf(state));
      // A person who typed answers is shown them as options, to mend one and
      // run again; a run out of memory makes no more text.
      if (fault->code != standwave::ErrorCode::kHeapOverflow && terminal) {
        try {
          standwave::writeBestEffort(standwave::standardError(), standwave::retryLine(state, options, *fault));
        } catch (...) {  // NOLINT(bugprone-empty-catch): the fault has been told; the line is a courtesy
        }
      }
      return code;
    }
    // What to check is said to everyone; how it went only to a person at a
    // terminal, with every name escaped (completionLine), since names may
    // come from the arguments.
    if (!state.result.findings.empty())
      standwave::writeBestEffort(standwave::standardError(), standwave::warningLines(state.result.findings));
    if (terminal) standwave::writeBestEffort(standwave::standardError(), standwave::completionLine(state, options));
  } catch (const standwave::Fault& fault) {
    return endWithFault(fault);
  } catch (const std::bad_alloc&) {
    return endWithFault(standwave::Fault(standwave::ErrorCode::kHeapOverflow, standwave::site::kMemory));
  } catch (const std::exception& error) {
    return endWithFault(unexpectedFault(error.what()));
  } catch (...) {
    return endWithFault(unexpectedFault(nullptr));
  }
  return 0;
}
