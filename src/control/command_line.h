// The command line: without arguments the program is the dialogue; a few
// options ask for help, the version or a chart instead.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "common/real.h"

namespace standwave {

// Exit status of a refused command line: no error number of a run uses it.
inline constexpr int kUsageExitCode = 64;

// Exit status of --suggest when the readings show no period to suggest from.
inline constexpr int kNoSuggestionExitCode = 1;

enum class Action { kRun, kHelp, kVersion, kRefuse, kSuggest };

struct CommandLine {
  Action action = Action::kRun;
  std::string refusal;      // with kRefuse: the one-line message, without "standwave: "
  std::string chartName;    // from --chart FILE or --chart=FILE; the last one given counts
  std::string suggestName;  // with kSuggest: the measurement file of --suggest FILE
  Real stepMm = 0.0;        // from --step LENGTH, mm between readings; 0 when not given
};

// Reads the arguments after the program's name. "--help" and "--version"
// win over anything after them; "--chart" takes the next argument (which may
// not be empty) as the chart's file name; "--suggest" takes the measurement
// file to suggest an extremum distance for (no dialogue then); "--step" a
// positive number of mm between readings (the file's number form); any other
// argument is refused.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The text --help prints on standard output.
std::string usageText();
// "standwave X.Y.Z" and LF.
std::string versionText();

}  // namespace standwave
