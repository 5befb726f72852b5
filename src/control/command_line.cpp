// Parsing the command line and the texts of --help and --version.
#include "control/command_line.h"

#include <utility>

#include "control/prompts.h"

namespace standwave {

namespace {

void refuse(CommandLine& line, std::string message) {
  if (line.action == Action::kRefuse) return;  // the first fault is the one told
  line.action = Action::kRefuse;
  line.refusal = std::move(message) + "; try 'standwave --help'";
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view text(arguments[i]);
    if (text == "--help") return CommandLine{Action::kHelp, {}, {}, {}, {}};
    if (text == "--version") return CommandLine{Action::kVersion, {}, {}, {}, {}};
    bool named = false;
    for (const auto& [option, field] :
         {std::pair{std::string_view("--chart"), &line.chartName},
          std::pair{std::string_view("--json"), &line.jsonName}, std::pair{std::string_view("--csv"), &line.csvName}}) {
      if (text != option && !(text.starts_with(option) && text.substr(option.size()).starts_with('='))) continue;
      std::string_view name;
      if (text == option) {
        if (i + 1 < arguments.size()) name = arguments[++i];
      } else {
        name = text.substr(option.size() + 1);
      }
      if (name.empty()) {
        refuse(line, "option '" + std::string(option) + "' needs a file name");
      } else {
        *field = name;
      }
      named = true;
      break;
    }
    if (named) continue;
    refuse(line, (text.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + std::string(text) + "'");
  }
  return line;
}

std::string usageText() {
  // Each prompt as the program writes it, then what it asks for.
  constexpr std::string_view kDistanceMeaning =
      "the extremum distance,\n      the least number of steps a fall must take to end a period (an integer)";
  const std::string_view meanings[] = {kDistanceMeaning, "the guide length in cm", "the measurement file to read",
                                       "the report file to write", "the plot file to write"};
  std::string questions;
  for (std::size_t i = 0; i < kPrompts.size(); ++i) {
    questions.append("  ").append(kPrompts[i]);
    questions.append(kPrompts[i].size() < 32 ? 32 - kPrompts[i].size() : 2, ' ');
    questions.append(meanings[i]).append("\n");
  }
  return std::string(
             "Usage: standwave [--chart FILE] [--json FILE] [--csv FILE]\n"
             "       standwave --help | --version\n"
             "\n"
             "Analyses a standing-wave pattern recorded along a waveguide: cuts the readings\n"
             "of a measurement file into periods, gives each period's contrast k and\n"
             "attenuation a in dB/cm, an alternative contrast from neighbouring periods, the\n"
             "means and the relative deviations, and writes a report and a plot file.\n"
             "\n"
             "The program asks five questions on standard input:\n") +
         questions +
         std::string(
             "\n"
             "Files written (an existing file is replaced, never the measurement file):\n"
             "  the report     19 + 3 x periods lines: the periods' maxima and minima, k and a,\n"
             "                 the alternative k and a, and the means, CR LF line ends\n"
             "  the plot file  one line per period: the alternative k and a\n"
             "\n"
             "Options:\n"
             "  --chart FILE  after the plot file, also draw the readings and the periods\n"
             "                cut from them as an SVG chart in FILE\n"
             "  --json FILE   then write the answers, the readings, the periods and the\n"
             "                summaries as one JSON document in FILE\n"
             "  --csv FILE    then write the period table in FILE for spreadsheets\n"
             "  --help        print this help and exit\n"
             "  --version     print the version and exit\n"
             "\n"
             "Exit status:\n"
             "  0    a complete run\n"
             "  2-5  a file could not be opened or created (2 not found, 3 path not found\n"
             "       or name too long, 4 too many open files, 5 access denied)\n"
             "  100-161  a read, write or device fault (101 disk full)\n"
             "  106  a malformed number     200  division by zero (no period, length 0)\n"
             "  201  over 797 readings or 30 periods   203  out of memory\n"
             "  205, 207  a result out of range, an invalid real operation\n"
             "  255  interrupted (Ctrl-C)   64  a command line not understood\n"
             "A fault prints \"Runtime error NNN at SSSS:TTTT.\" on standard output and one line\n"
             "on standard error that explains it.\n"
             "\n"
             "The manual: man standwave (or doc/standwave.1 in the sources); examples and the\n"
             "README in /usr/share/doc/standwave.\n");
}

std::string versionText() {
  return std::string("standwave ") + STANDWAVE_VERSION +
         "\n"
         "Copyright (C) 2026 The standwave developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace standwave
