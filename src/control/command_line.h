// The command line: without arguments the program is the dialogue; a few
// options ask for help, the version, or a chart, JSON or CSV file besides.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace standwave {

// Exit status of a refused command line: no error number of a run uses it.
inline constexpr int kUsageExitCode = 64;

enum class Action { kRun, kHelp, kVersion, kRefuse };

struct CommandLine {
  Action action = Action::kRun;
  std::string refusal;    // with kRefuse: the one-line message, without "standwave: "
  std::string chartName;  // from --chart FILE or --chart=FILE; the last one given counts
  std::string jsonName;   // from --json FILE or --json=FILE, likewise
  std::string csvName;    // from --csv FILE or --csv=FILE, likewise
};

// Reads the arguments after the program's name. "--help" and "--version"
// win over anything after them; "--chart", "--json" and "--csv" take the next
// argument (which may not be empty) as their file's name; any other argument
// is refused.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The text --help prints on standard output.
std::string usageText();
// "standwave X.Y.Z" and LF.
std::string versionText();

}  // namespace standwave
