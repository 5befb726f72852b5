// The command line: without arguments the program is the dialogue; options
// answer its prompts, add a chart, a JSON or a CSV file, ask for help or the
// version, or run a batch over many measurement files.
#pragma once

#include <array>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "analysis/guide_theory.h"
#include "common/file_kind.h"
#include "common/message.h"
#include "input/table_reader.h"
#include "output/csv_dialect.h"

namespace standwave {

// Exit status of a refused command line: no error number of a run uses it.
inline constexpr int kUsageExitCode = 64;

// Exit status of --suggest when the readings show no period to suggest from.
inline constexpr int kNoSuggestionExitCode = 1;

enum class Action { kRun, kBatch, kConvert, kSuggest, kHelp, kVersion, kRefuse };

// The answers in the order of the prompts.
enum class Answer : std::size_t { kDistance = 0, kLength = 1, kInput = 2, kReport = 3, kPlot = 4 };
inline constexpr std::size_t kAnswerCount = 5;

// The name an option gives each output (control/outputs.h holds which
// outputs there are and their options), by FileKind; empty: not asked for.
using OutputNames = std::array<std::string, static_cast<std::size_t>(kFileKindCount)>;

// The entry of `kind` in `names`.
inline std::string& nameOf(OutputNames& names, FileKind kind) { return names[static_cast<std::size_t>(kind)]; }
inline const std::string& nameOf(const OutputNames& names, FileKind kind) {
  return names[static_cast<std::size_t>(kind)];
}

struct CommandLine {
  Action action = Action::kRun;
  std::string refusal;  // with kRefuse: the one-line message, without "standwave: "
  // The answers given as options, by Answer; a missing one is asked at its prompt.
  std::array<std::optional<std::string>, kAnswerCount> answers;
  OutputNames outputNames;  // the run: --chart FILE, --json FILE, --csv FILE, --smith FILE
  std::string suggestName;  // the run: --suggest FILE
  double stepMm = 0.0;      // the run: --step LENGTH, mm between readings; 0 when not given
  // The run and the batch: --detector LAW (1 linear, 2 square, or N), the
  // exponent of |V| the readings are proportional to; 1 when not given.
  double detectorLaw = 1.0;
  double loadReflection = 0.0;       // --load-reflection G in (0, 1); 0 when not given (the formula's 0.284)
  double lengthUncertaintyCm = 0.0;  // --length-uncertainty CM, the guide length's standard uncertainty
  double loadUncertainty = 0.0;      // --load-uncertainty U, the load reflection's standard uncertainty
  int smoothWindow = 0;              // the run and the batch: --smooth N, odd; 0 when not given
  // The run and the batch: --guide, --frequency, --wall or --wall-conductivity.
  GuideSettings guide{};
  bool distanceAuto = false;  // the run and the batch: --distance auto (the answer is then not set)
  CsvDialect csvDialect{};    // the run and the batch: --csv-dialect, of the CSV files
  // The run: --short-minimum MM, --axis-toward generator|load, --impedance OHMS.
  bool shortGiven = false;
  double shortMinimumMm = 0.0;
  bool axisTowardLoad = false;
  double impedanceOhm = 0.0;  // 0 when not given
  // The batch: the outputs asked for by their flags (--chart, --json, --csv), in the order given.
  std::vector<FileKind> batchOutputs;
  std::string outDir = ".";             // the batch: --out DIR
  std::string manifestName;             // the batch: --manifest FILE, its files and each one's answers
  std::string xColumn;                  // the batch: --x COLUMN, the summary chart's x axis
  std::vector<std::string> inputFiles;  // the batch: the measurement files, in the order given; convert: IN OUT
  TableOptions table;                   // convert: --delimiter, --decimal, --column
  std::optional<std::string> title;     // convert: --title TEXT
  std::string unit;                     // the run and the batch: --unit TEXT, the readings' unit
};

// Reads the arguments after the program's name. Every argument must be
// understood, or the line is refused whatever stands beside it: an unknown
// option, an option given twice, a missing value, an answer holding a line
// end. "--opt VALUE" takes the next argument whatever it looks like;
// "--opt=VALUE" is the same. "--" ends the options. A first argument "batch"
// starts the batch and its own options; FILE operands belong only to it.
// With nothing refused, --help wins over --version, and both over a run.
CommandLine parseCommandLine(std::span<const char* const> arguments);

// The options of `action` (kRun, kBatch or kConvert) with their "--" ("-h"
// too), those of the outputs among them: each may be given once.
std::vector<std::string_view> optionNames(Action action);

// Gives `line` the value of the option `name` ("--distance", "--step", ...:
// one that takes a value in a run or a batch) by the rule the command line
// reads it with; returns why the value is refused, a message whose %1$s is
// what gave the value (see refusalText), or an empty message when it is taken.
Message applyOptionValue(CommandLine& line, std::string_view name, std::string_view value);

// A refusal `why` of a value given by `subject` ("option '--step'", a
// manifest's cell), as a sentence in `language`.
std::string refusalText(Message why, std::string_view subject, const Language& language);

// "option '--name'" in the user's language, as a refusal names an option.
std::string optionName(std::string_view name);

// Why the guide's settings cannot be taken together: a frequency or wall
// without the guide they belong to, two walls, a frequency at or below
// cutoff, or figures beyond the range of a real; `frequency`, `wall` and
// `conductivity` say which options were given, `frequencyName` names the
// frequency's source in the texts. An empty message when they can.
Message guideRefusal(const GuideSettings& guide, bool frequency, bool wall, bool conductivity,
                     std::string frequencyName);

// Why a batch's file named `text` cannot be taken whole as its run's --input
// (a line end, a Ctrl-Z, a trailing blank): a message of the catalog whose
// %1$s names the file; nullptr when it can.
const char* fileNameRefusal(std::string_view text);

// The text --help prints on standard output.
std::string usageText();
// "standwave X.Y.Z", the copyright and the licence.
std::string versionText();

}  // namespace standwave
