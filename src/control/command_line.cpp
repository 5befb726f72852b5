// Parsing the command line and the texts of --help and --version.
#include "control/command_line.h"

#include <cmath>
#include <utility>

#include "control/prompts.h"
#include "input/number_text.h"

namespace standwave {

namespace {

void refuse(CommandLine& line, std::string message) {
  if (line.action == Action::kRefuse) return;  // the first fault is the one told
  line.action = Action::kRefuse;
  line.refusal = std::move(message) + "; try 'standwave --help'";
}

// The value of the option at `i`: after its "=", or the next argument (which
// `i` then moves to); empty when there is none.
std::string_view valueOf(std::span<const char* const> arguments, std::size_t& i, std::string_view option) {
  const std::string_view text(arguments[i]);
  if (text.size() > option.size()) return text.substr(option.size() + 1);
  return i + 1 < arguments.size() ? std::string_view(arguments[++i]) : std::string_view();
}

}  // namespace

CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view text(arguments[i]);
    if (text == "--help") return CommandLine{Action::kHelp, {}, {}, {}, 0.0};
    if (text == "--version") return CommandLine{Action::kVersion, {}, {}, {}, 0.0};
    if (text == "--chart" || text.starts_with("--chart=")) {
      const std::string_view name = valueOf(arguments, i, "--chart");
      if (name.empty()) {
        refuse(line, "option '--chart' needs a file name");
      } else {
        line.chartName = name;
      }
      continue;
    }
    if (text == "--suggest" || text.starts_with("--suggest=")) {
      const std::string_view name = valueOf(arguments, i, "--suggest");
      if (name.empty()) {
        refuse(line, "option '--suggest' needs a measurement file");
      } else {
        line.suggestName = name;
      }
      continue;
    }
    if (text == "--step" || text.starts_with("--step=")) {
      const std::string_view length = valueOf(arguments, i, "--step");
      const std::optional<Real> step = parseRealText(length);
      if (step && *step > 0.0 && std::isfinite(*step)) {
        line.stepMm = *step;
      } else {
        refuse(line,
               "option '--step' needs a positive number of mm between readings, not '" + std::string(length) + "'");
      }
      continue;
    }
    refuse(line, (text.starts_with("-") ? "unrecognized option '" : "unexpected argument '") + std::string(text) + "'");
  }
  if (line.action == Action::kRun && !line.suggestName.empty()) line.action = Action::kSuggest;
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
             "Usage: standwave [--chart FILE] [--step LENGTH]\n"
             "       standwave --suggest FILE\n"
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
             "  --step LENGTH\n"
             "                the readings' spacing in mm: the chart's axis in mm as well,\n"
             "                and the guide wavelength\n"
             "  --suggest FILE\n"
             "                print the extremum distance that cuts the readings of the\n"
             "                measurement file FILE into one period per cycle, then their\n"
             "                dominant period in samples, and exit (1: no period found)\n"
             "  --help        print this help and exit\n"
             "  --version     print the version and exit\n"
             "\n"
             "Exit status:\n"
             "  0    a complete run (findings to check: 'standwave: warning:' lines on\n"
             "       standard error)\n"
             "  1    --suggest found no period in the readings\n"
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
