// Parsing the command line, one table row per option, and the texts of
// --help and --version.
#include "control/command_line.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <utility>

#include "common/chars.h"
#include "common/constants.h"
#include "common/real.h"
#include "common/utf8_text.h"
#include "control/outputs.h"
#include "control/prompts.h"
#include "input/number_text.h"
#include "platform/language.h"

namespace standwave {

namespace {

// Stores an option's value; returns why it is refused, a message whose %1$s
// is what gave the value (refusalText), or an empty message when it is taken.
using Store = Message (*)(CommandLine& line, std::string_view value);

// A refusal of a value, its %1$s left for what gave it.
Message refused(const char* message) { return {message, nullptr, 0, {}}; }

// `value` in single quotes, escaped.
std::string quotedValue(std::string_view value) {
  std::string quoted(1, '\'');
  quoted.append(shownName(value)).push_back('\'');
  return quoted;
}

// The same with the value refused, in quotes, as %2$s.
Message refused(const char* message, std::string_view value) {
  // The value is the message's only one at this point. Once parseCommandLine or refusalText has
  // put the option's name in front of it, it becomes the second, which is what %2$s refers to.
  return {message, nullptr, 0, {textValue(quotedValue(value))}};
}

// The same with a list of the names that would do as %3$s.
Message refused(const char* message, std::string_view value, std::string names) {
  return {message, nullptr, 0, {textValue(quotedValue(value)), textValue(std::move(names))}};
}

// The parser treats a row by two of its fields: an empty `needs` makes it a flag, and a null
// `store`, found in the rows optionsOf adds for outputs, means that storeOutput takes the value
// instead.
struct OptionRow {
  // cppcheck-suppress unusedStructMember ; the parser looks each argument up by it
  std::string_view name;   // with its "--"
  // Completes the sentence "option '--length' needs a number" when the value is missing, so it is
  // worded as a phrase with its article.
  std::string_view needs;  // what the value is, for the refusal of a missing one; empty: a flag
  Store store;
};

// Why a value cannot be read whole by the rules of a typed answer, which end
// it at a line end (two answers) or at a Ctrl-Z (the end of the data, which
// cuts a name short); nothing when it can.
const char* cutShortBy(std::string_view value) {
  // The line end is looked for first, so a value holding both is refused for its line end.
  if (value.find_first_of("\r\n") != std::string_view::npos) return marked("%1$s holds a line end");
  if (value.find(static_cast<char>(kCtrlZ)) != std::string_view::npos)
    return marked("%1$s holds a Ctrl-Z (0x1A), which would end it there");
  return nullptr;
}

// An answer goes through the same reading rules as one typed: a value those
// rules would cut short is refused.
template <Answer which>
Message storeAnswer(CommandLine& line, std::string_view value) {
  // The answer is kept as text and its number is not looked at here: "--length abc" passes the
  // parser and fails only when a run reads the answer. Having the answer as a template parameter
  // gives each one a plain function that fits the table's `store`.
  if (const char* why = cutShortBy(value)) return refused(why);
  line.answers[static_cast<std::size_t>(which)] = std::string(value);
  return {};
}

// "auto" takes the suggested distance (and window) instead of an answer.
Message storeDistance(CommandLine& line, std::string_view value) {
  // Only this exact spelling counts; "Auto" would be stored as a typed answer. The answer itself
  // stays unset, so the batch's check for a distance has to accept either the answer or this mark.
  if (value == "auto") {
    line.distanceAuto = true;
    return {};
  }
  return storeAnswer<Answer::kDistance>(line, value);
}

// One body for the options that name a file outside the answers; the member to fill is the
// template argument, as in storeName<&CommandLine::suggestName>. Whether the file exists is not
// asked here.
template <std::string CommandLine::*field>
Message storeName(CommandLine& line, std::string_view value) {
  if (value.empty()) return refused(marked("%1$s needs a file name"));
  line.*field = value;
  return {};
}

// Only an empty text is refused, as "--out=" would give; the folder itself is not looked at.
Message storeFolder(CommandLine& line, std::string_view value) {
  if (value.empty()) return refused(marked("%1$s needs a folder"));
  line.outDir = value;
  return {};
}

Message storeStep(CommandLine& line, std::string_view value) {
  // The measurement file's number form and the real range: no hexadecimal,
  // no blank, no magnitude the readings could not hold, so that every length
  // drawn or written from it stays finite.
  const std::optional<Real> step = parseRealText(value);
  // Written as a negated comparison so that a value that is no number at all would fail it as
  // well. Refusing 0 matters beyond the message: the checks after parsing read a stepMm of 0 as
  // "no --step given".
  if (!step || !(*step > 0.0)) return refused(marked("%1$s needs a positive number of mm, not %2$s"), value);
  line.stepMm = *step;
  return {};
}

Message storeDetector(CommandLine& line, std::string_view value) {
  // The two names are short for exponents: linear is 1, square is 2, so "--detector 2" and
  // "--detector square" store the same law. Any other text has to be a number; 4 is still taken, 0
  // and 4.5 are refused.
  const std::optional<Real> law = value == "linear" ? 1.0 : value == "square" ? 2.0 : parseRealText(value);
  if (!law || !(*law > 0.0 && *law <= 4.0))
    return refused(marked("%1$s needs linear, square or an exponent in (0, 4], not %2$s"), value);
  line.detectorLaw = *law;
  return {};
}

Message storeXColumn(CommandLine& line, std::string_view value) {
  // Whether the manifest has such a column cannot be known yet, since no file is read while
  // parsing; only an empty name is refused.
  if (value.empty()) return refused(marked("%1$s needs a column of the manifest"));
  line.xColumn = value;
  return {};
}

Message storeCsvDialect(CommandLine& line, std::string_view value) {
  if (value == "rfc4180")
    line.csvDialect = CsvDialect::kRfc4180;
  else if (value == "excel-semicolon")
    line.csvDialect = CsvDialect::kExcelSemicolon;
  else
    return refused(marked("%1$s needs rfc4180 or excel-semicolon, not %2$s"), value);
  return {};
}

Message storeLoad(CommandLine& line, std::string_view value) {
  // Both ends are excluded. The attenuation is formed from the logarithm of this magnitude, which
  // has no value at 0, and the check of --suggest reads a stored 0 as "not given".
  const std::optional<Real> load = parseRealText(value);
  if (!load || !(*load > 0.0 && *load < 1.0))
    return refused(marked("%1$s needs a reflection magnitude in (0, 1), not %2$s"), value);
  line.loadReflection = *load;
  return {};
}

// Serves the length's and the load's uncertainty through the member given as template argument.
// Unlike the step, 0 is a proper value here and stands for an exactly known quantity.
template <double CommandLine::*field>
Message storeUncertainty(CommandLine& line, std::string_view value) {
  const std::optional<Real> u = parseRealText(value);
  if (!u || *u < 0.0) return refused(marked("%1$s needs a standard uncertainty of 0 or more, not %2$s"), value);
  line.*field = *u;
  return {};
}

Message storeSmooth(CommandLine& line, std::string_view value) {
  // The number is built by hand, so that signs, blanks and decimal points are refused. At most
  // three digits are let in, which keeps the window at 999 or less before it is compared with the
  // limit. "15" gives 1, then 15, and is taken; "0" is even and is refused, as are "16" and "+5".
  int window = 0;
  bool digits = !value.empty() && value.size() <= 3;
  for (const char c : value) {
    digits = digits && c >= '0' && c <= '9';
    // Once one character is no digit, `digits` stays false for the rest of the value and the
    // window is no longer built.
    if (digits) window = window * 10 + (c - '0');
  }
  // The limit of 797 is written out in the message while the test uses kMaxSamples: a change of
  // the constant needs the message, its translations and the help text changed with it.
  if (!digits || window % 2 == 0 || window > kMaxSamples)
    return refused(marked("%1$s needs an odd number of readings up to 797 (1 for none), not %2$s"), value);
  line.smoothWindow = window;
  return {};
}

// The positive number `value` is in the measurement file's number form and
// range, or 0 when it is none.
double positiveNumber(std::string_view value) {
  // Zero can stand for "none" because it is itself no positive number. The callers compare the
  // result with 0.0 exactly, which holds since the value is returned untouched.
  const std::optional<Real> number = parseRealText(value);
  return number && *number > 0.0 ? *number : 0.0;
}

// The names a refusal lists, joined by ", " and a last " or ".
template <typename Table>
std::string namesOf(const Table& table) {
  // Works on any array whose rows have a `name`. Three names a, b, c give "a, b or c", two give "a
  // or b", and a single one stands alone, because the first place is tested before the last.
  std::string names;
  for (std::size_t i = 0; i < std::size(table); ++i)
    names.append(i == 0 ? "" : i + 1 == std::size(table) ? translate(" or ") : ", ").append(table[i].name);
  return names;
}

// The text without the blanks and tabs around it.
std::string_view trimBlanks(std::string_view text) {
  // A text of nothing but blanks has to leave early: there would be no first character to count
  // from. Otherwise the last one surely exists, and " 10 " gives positions 1 and 2, so two
  // characters.
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

Message storeGuide(CommandLine& line, std::string_view value) {
  // Names are tried before sizes, and a known name brings its size along, so the checks that
  // follow need only look at the size.
  if (const std::optional<NamedGuide> guide = namedGuide(value)) {
    line.guide.size = guide->size;
    line.guide.guideName = guide->name;
    return {};
  }
  // The sizes as people write them: "22.86x10.16", "22.86 X 10.16", "22.86 × 10.16".
  constexpr std::string_view kTimes = "\xC3\x97";
  // The first x of either case separates the two numbers. In "22.86 X 10.16" it stands at position
  // 6: the width is read from the six characters before it and the height from position 7 on, each
  // trimmed of its blanks.
  std::size_t by = value.find_first_of("xX");
  std::size_t byLength = 1;
  if (by == std::string_view::npos) {
    by = value.find(kTimes);
    // The multiplication sign takes two bytes in UTF-8; skipping only one would leave half a
    // character in front of the height.
    byLength = kTimes.size();
  }
  // Without any separator this is the whole value, which the next test then refuses.
  const std::string_view widthText = trimBlanks(value.substr(0, std::min(by, value.size())));
  // Decides which refusal helps more. A text with no separator, or whose part before it does not
  // begin like a number, was probably meant as a name and gets the list of names: "foxtrot" splits
  // at its x into "fo", so it is refused here. "-5x3" looks like a size and is left to the test
  // for numbers above 0.
  if (by == std::string_view::npos || widthText.empty() ||
      (widthText[0] != '-' && widthText[0] != '+' && widthText[0] != '.' && (widthText[0] < '0' || widthText[0] > '9')))
    return refused(marked("%1$s needs WIDTHxHEIGHT in mm or a guide's name (%3$s), not %2$s"), value,
                   namesOf(kNamedGuides));
  const double width = positiveNumber(widthText);
  const double height = positiveNumber(trimBlanks(value.substr(by + byLength)));
  if (width == 0.0 || height == 0.0)
    return refused(marked("%1$s needs a width and a height above 0 mm, not %2$s"), value);
  // Equal sides pass. Only a height above the width is refused, rather than swapped, since the
  // cutoff is computed from the size with the width taken as the broad side.
  if (height > width) return refused(marked("%1$s has its height above its width in %2$s: width first"), value);
  line.guide.size = {width, height};
  return {};
}

Message storeFrequency(CommandLine& line, std::string_view value) {
  // Stored before it is tested, so a refused value leaves 0 behind; the caller must drop the line
  // or the row when a message comes back.
  line.guide.frequencyGHz = positiveNumber(value);
  if (line.guide.frequencyGHz == 0.0) return refused(marked("%1$s needs a positive frequency in GHz, not %2$s"), value);
  return {};
}

Message storeWall(CommandLine& line, std::string_view value) {
  // The metal's name is kept beside its conductivity, which is all the loss computation is given.
  const std::optional<NamedMetal> metal = namedMetal(value);
  if (!metal) return refused(marked("%1$s needs one of %3$s, not %2$s"), value, namesOf(kNamedMetals));
  line.guide.conductivity = metal->conductivity;
  line.guide.wallName = metal->name;
  return {};
}

Message storeConductivity(CommandLine& line, std::string_view value) {
  line.guide.conductivity = positiveNumber(value);
  if (line.guide.conductivity == 0.0) return refused(marked("%1$s needs a conductivity above 0 S/m, not %2$s"), value);
  // Clears the metal's name, so that no name stands beside a conductivity that is not that
  // metal's.
  line.guide.wallName = {};
  return {};
}

// The farthest a short's minimum may stand from the readings' start, in mm.
constexpr Real kShortMinimumLimitMm = 1e6;

// Positions from 0 to 1000000 mm are taken, both ends included; the two refusals are kept apart
// because they name different limits.
Message storeShortMinimum(CommandLine& line, std::string_view value) {
  const std::optional<Real> position = parseRealText(value);
  if (!position || *position < 0.0)
    return refused(marked("%1$s needs a position of 0 mm or more on the readings' axis, not %2$s"), value);
  // Far beyond any recording the minimum's whole half wavelengths swamp the
  // digits of its offset, and the impedance read would be noise.
  if (*position > kShortMinimumLimitMm)
    return refused(marked("%1$s needs a position of at most 1000000 mm on the readings' axis, not %2$s"), value);
  // A mark of its own is needed: 0 is a valid position, so the position alone could not tell
  // whether the option was given.
  line.shortGiven = true;
  line.shortMinimumMm = *position;
  return {};
}

Message storeAxis(CommandLine& line, std::string_view value) {
  // The value is checked before anything is stored, so a single comparison is enough to set the
  // direction.
  if (value != "generator" && value != "load") return refused(marked("%1$s needs generator or load, not %2$s"), value);
  line.axisTowardLoad = value == "load";
  return {};
}

Message storeImpedance(CommandLine& line, std::string_view value) {
  // As with the frequency, 0 is what a text that is no positive number leaves behind.
  line.impedanceOhm = positiveNumber(value);
  if (line.impedanceOhm == 0.0) return refused(marked("%1$s needs a positive impedance in ohms, not %2$s"), value);
  return {};
}

// Replaces the action chosen from the first word. The closing checks for a batch or convert look
// at the action, so "standwave batch --help" is not refused for lacking files or answers. A fault
// elsewhere on the line still wins over the help.
Message storeHelp(CommandLine& line, std::string_view /*value*/) {
  line.action = Action::kHelp;
  return {};
}

Message storeVersion(CommandLine& line, std::string_view /*value*/) {
  // Help wins over the version whichever of the two comes first: --help overwrites kVersion, and
  // --version leaves kHelp alone.
  if (line.action != Action::kHelp) line.action = Action::kVersion;
  return {};
}

Message storeUnit(CommandLine& line, std::string_view value) {
  // An empty unit is refused because the checks after parsing read an empty text as "no --unit
  // given". A line end is refused too, but a Ctrl-Z is not, unlike in an answer: the unit is not
  // read back by the rules of typed input.
  if (value.empty()) return refused(marked("%1$s needs a unit"));
  if (value.find_first_of("\r\n") != std::string_view::npos) return refused(marked("%1$s holds a line end"));
  line.unit = value;
  return {};
}

// The options a single run and a batch both take, with the same meaning.
constexpr OptionRow kAnalysisOptions[] = {
    {"--distance", marked("a number"), storeDistance},
    {"--length", marked("a number"), storeAnswer<Answer::kLength>},
    {"--csv-dialect", marked("a CSV dialect"), storeCsvDialect},
    {"--unit", marked("a unit"), storeUnit},
    {"--detector", marked("a detector law"), storeDetector},
    {"--load-reflection", marked("a reflection magnitude"), storeLoad},
    {"--length-uncertainty", marked("a length in cm"), storeUncertainty<&CommandLine::lengthUncertaintyCm>},
    {"--load-uncertainty", marked("a standard uncertainty"), storeUncertainty<&CommandLine::loadUncertainty>},
    {"--smooth", marked("a window of readings"), storeSmooth},
    {"--guide", marked("a guide"), storeGuide},
    {"--frequency", marked("a frequency in GHz"), storeFrequency},
    {"--wall", marked("a metal"), storeWall},
    {"--wall-conductivity", marked("a conductivity in S/m"), storeConductivity},
    {"--help", "", storeHelp},
    {"-h", "", storeHelp},
    {"--version", "", storeVersion},
};

// The options of a single run besides those.
constexpr OptionRow kRunOptions[] = {
    {"--input", marked("a file name"), storeAnswer<Answer::kInput>},
    {"--report", marked("a file name"), storeAnswer<Answer::kReport>},
    {"--plot", marked("a file name"), storeAnswer<Answer::kPlot>},
    {"--suggest", marked("a file name"), storeName<&CommandLine::suggestName>},
    {"--step", marked("a length in mm"), storeStep},
    {"--short-minimum", marked("a position in mm"), storeShortMinimum},
    {"--axis-toward", marked("generator or load"), storeAxis},
    {"--impedance", marked("an impedance in ohms"), storeImpedance},
};

// Each blank character can be given by its name or as itself, since a tab or a space is awkward to
// type in a shell. Names are compared exactly: "Tab" is refused.
Message storeDelimiter(CommandLine& line, std::string_view value) {
  const std::pair<std::string_view, char> names[] = {{",", ','},   {";", ';'},     {"tab", '\t'},
                                                     {"\t", '\t'}, {"space", ' '}, {" ", ' '}};
  for (const auto& [name, delimiter] : names) {
    if (value == name) {
      line.table.delimiter = delimiter;
      return {};
    }
  }
  return refused(marked("%1$s takes ',', ';', 'tab' or 'space', not %2$s"), value);
}

Message storeDecimal(CommandLine& line, std::string_view value) {
  // Past this test the value is one character long, so its first character is all of it.
  if (value != "." && value != ",") return refused(marked("%1$s takes '.' or ',', not %2$s"), value);
  line.table.decimal = value[0];
  return {};
}

Message storeColumn(CommandLine& line, std::string_view value) {
  // The text is stored as it is; whether it is a number or a header's name is decided when the
  // table is read.
  if (value.empty()) return refused(marked("%1$s needs a column's number or name"));
  line.table.column = value;
  return {};
}

// The title is the measurement file's first line, read back by the text
// rules: a line end would make it two lines, a Ctrl-Z end the file there.
Message storeTitle(CommandLine& line, std::string_view value) {
  if (const char* cut = cutShortBy(value)) return refused(cut);
  line.title = std::string(value);
  return {};
}

// The options of standwave convert; the table and the file to write are its operands.
constexpr OptionRow kConvertOptions[] = {
    {"--delimiter", marked("a delimiter"), storeDelimiter},
    {"--decimal", marked("a decimal separator"), storeDecimal},
    {"--column", marked("a column"), storeColumn},
    {"--title", marked("a title"), storeTitle},
    {"--help", "", storeHelp},
    {"-h", "", storeHelp},
    {"--version", "", storeVersion},
};

// The options of a batch besides the analysis options; the files are its operands.
constexpr OptionRow kBatchOptions[] = {
    {"--out", marked("a folder"), storeFolder},
    {"--manifest", marked("a file name"), storeName<&CommandLine::manifestName>},
    {"--x", marked("a column of the manifest"), storeXColumn},
};

// The options of a command line: those of its table, then one per output
// named by an option (a batch's a flag, for each output it names after the
// stem), with the output each stands for (FileKind::kNone for the table's).
struct Options {
  // Both vectors have one entry per option in the same order. The parser finds a row by its name
  // and uses that index in `outputs` and in its own `seen`, so a row added to one needs an entry
  // in the other.
  std::vector<OptionRow> rows;
  std::vector<FileKind> outputs;
};

// Convert has a closed table of its own, without analysis options or outputs. Every other action
// shares the analysis options and adds either the batch's rows or, as the default, those of a
// single run.
Options optionsOf(Action action) {
  if (action == Action::kConvert)
    return {{std::begin(kConvertOptions), std::end(kConvertOptions)},
            std::vector<FileKind>(std::size(kConvertOptions), FileKind::kNone)};
  const std::span<const OptionRow> own =
      action == Action::kBatch ? std::span<const OptionRow>(kBatchOptions) : std::span<const OptionRow>(kRunOptions);
  Options options{{std::begin(kAnalysisOptions), std::end(kAnalysisOptions)}, {}};
  options.rows.insert(options.rows.end(), own.begin(), own.end());
  // Pads the kinds for the rows gathered so far, before the loop appends to both vectors in step.
  options.outputs.assign(options.rows.size(), FileKind::kNone);
  for (const OutputRow& output : runOutputs()) {
    // An output without an option cannot be asked for by one, and one without a batch suffix has
    // no name in a batch; leaving its row out makes the parser call the option unrecognized there.
    if (output.option.empty() || (action == Action::kBatch && output.batchSuffix.empty())) continue;
    // The same option changes its form with the action: in a batch --chart is a flag, in a run it
    // needs a file name. The null `store` must not be called; the parser tests the output's kind
    // first.
    options.rows.push_back({output.option, action == Action::kBatch ? "" : marked("a file name"), nullptr});
    options.outputs.push_back(output.kind);
  }
  return options;
}

// Takes the output of `kind` as asked for: by its flag in a batch, else named by `value`.
Message storeOutput(CommandLine& line, FileKind kind, std::string_view value, bool batch) {
  // A batch only notes that the kind was asked for, and the value, empty here, is not used. The
  // file's name comes later from each input's stem.
  if (batch) {
    line.batchOutputs.push_back(kind);
    return {};
  }
  if (value.empty()) return refused(marked("%1$s needs a file name"));
  // nameOf gives the place in outputNames that belongs to the kind, so an empty place means the
  // output was not asked for; that is why an empty name is refused above.
  nameOf(line.outputNames, kind) = value;
  return {};
}

// Whether `name` was given, by the table's rows seen.
bool given(std::span<const OptionRow> table, const std::vector<bool>& seen, std::string_view name) {
  // `seen` has to be parallel to `table`. A name the table lacks counts as not given, which lets
  // the checks below ask about run options on a batch's or a convert's table.
  for (std::size_t row = 0; row < table.size(); ++row)
    if (table[row].name == name) return seen[row];
  return false;
}

// The guide's options as the command line gives them.
Message guideRefusal(const GuideSettings& guide, const std::vector<bool>& seen, std::span<const OptionRow> table) {
  // Turns the rows seen into the three flags of the public guideRefusal, so that the command line
  // and a caller with values from elsewhere are held to the same rules.
  return guideRefusal(guide, given(table, seen, "--frequency"), given(table, seen, "--wall"),
                      given(table, seen, "--wall-conductivity"), optionName("--frequency"));
}

// What the impedance's options cannot be: a short's minimum without the
// step that puts the readings on its mm axis, or an axis or impedance
// or the Smith chart without the short. Empty when they can.
Message impedanceRefusal(const CommandLine& line, const std::vector<bool>& seen, std::span<const OptionRow> table) {
  // The parser refuses a step of 0, so a stepMm of 0 here means that none was given.
  if (line.shortGiven && line.stepMm == 0.0)
    return refused(marked("option '--short-minimum' needs '--step': the minimum is a position in mm"));
  // With the short and its step present, every option that depends on them is allowed, and the
  // search below is not needed.
  if (line.shortGiven) return {};
  constexpr std::string_view kBelongToTheShort[] = {"--axis-toward", "--impedance", "--smith"};
  // Finds the first in the order of the list, not of the command line: with "--smith f --impedance
  // 50" the message names --impedance.
  const auto* const orphan = std::find_if(std::begin(kBelongToTheShort), std::end(kBelongToTheShort),
                                          [&](std::string_view name) { return given(table, seen, name); });
  if (orphan != std::end(kBelongToTheShort))
    return {marked("option '%1$s' needs '--short-minimum'"), nullptr, 0, {textValue(std::string(*orphan))}};
  return {};
}

}  // namespace

// Works in three stages. The first word picks the action and with it the table of options; the
// loop stores each argument through its row; then the checks across options run, each only while
// nothing is refused yet. A fault is not thrown: it comes back as the action kRefuse with its text
// in `refusal`.
CommandLine parseCommandLine(std::span<const char* const> arguments) {
  CommandLine line;
  if (arguments.empty()) return line;  // the plain dialogue: no table to walk
  std::size_t i = 0;
  // Only the first argument can choose batch or convert. After any option, as in "--step 5 batch",
  // the word is an unexpected argument of a run.
  const bool batch = std::string_view(arguments[0]) == "batch";
  const bool convert = std::string_view(arguments[0]) == "convert";
  if (batch || convert) {
    line.action = batch ? Action::kBatch : Action::kConvert;
    i = 1;
  }
  // Chosen once, from the action as it stands now. A later --help or --version changes line.action
  // but not the table, and the loop goes on by the flags `batch` and `convert`.
  const Options options = optionsOf(line.action);
  const std::span<const OptionRow> table = options.rows;
  std::vector<bool> seen(table.size(), false);
  Message refusal;
  // Passing an empty message changes nothing, so the results of guideRefusal and impedanceRefusal
  // can be handed in without a test. After a first fault the loop still runs on, but what it finds
  // is dropped.
  const auto refuse = [&refusal](Message message) {
    if (*refusal.one == '\0') refusal = std::move(message);  // the first fault is the one told
  };
  // Inside this function the name hides the refused() helpers above, which is why messages are
  // built with `sentence` from here on.
  const auto refused = [&refusal]() { return *refusal.one != '\0'; };
  // A sentence of the catalog with its values.
  const auto sentence = [](const char* message, std::vector<std::string> values) {
    Message whole{message, nullptr, 0, {}};
    for (std::string& value : values) whole.values.push_back(textValue(std::move(value)));
    return whole;
  };
  bool optionsEnded = false;
  for (; i < arguments.size(); ++i) {
    const std::string_view text(arguments[i]);
    // A word beginning with a dash is an option until "--" has been seen, a lone "-" included. A
    // measurement file named "-x.txt" therefore has to follow "--", or be written "./-x.txt".
    if (optionsEnded || !text.starts_with("-")) {
      if (batch) {
        // Each file is the shell's word, read whole as its run's --input:
        // refused where the name's reading would cut or trim it.
        if (const char* why = fileNameRefusal(text))
          refuse(sentence(why, {expandedText(translate("the measurement file '%1$s'"), {shownName(text)})}));
        // Added even when it was just refused; the refusal already decides the outcome, and the
        // order of the files is that of the command line.
        line.inputFiles.emplace_back(text);
      } else if (convert) {
        // Both operands go into one list, the table to read first and the file to write second;
        // their number is checked after the loop.
        line.inputFiles.emplace_back(text);
      } else {
        refuse(sentence(marked("unexpected argument '%1$s'"), {shownName(text)}));
      }
      continue;
    }
    if (text == "--") {
      // Only the first "--" is dropped. A second one meets optionsEnded above and is taken as an
      // operand.
      optionsEnded = true;
      continue;
    }
    // Cuts at the first equals sign only, so "--unit=a=b" gives the name "--unit" and the value
    // "a=b". Without one, find returns npos and substr keeps the whole text.
    const std::string_view name = text.substr(0, text.find('='));
    std::size_t row = 0;
    while (row < table.size() && table[row].name != name) ++row;
    // Names must match in full; no abbreviation such as "--dist" is tried. The message shows the
    // argument with its value, as it was typed.
    if (row == table.size()) {
      refuse(sentence(batch     ? marked("unrecognized option '%1$s' for batch")
                      : convert ? marked("unrecognized option '%1$s' for convert")
                                : marked("unrecognized option '%1$s'"),
                      {shownName(text)}));
      continue;
    }
    const OptionRow& option = table[row];
    // Counted by row, so "-h" together with "--help" is not a repetition. The second value is
    // still stored, but the refusal stands.
    if (seen[row]) refuse(sentence(marked("option '%1$s' given twice"), {std::string(name)}));
    seen[row] = true;
    std::optional<std::string_view> value;
    // An equals sign at the end gives an empty value, not a missing one: "--unit=" does not take
    // the next argument but reaches storeUnit, which refuses the empty text.
    if (name.size() < text.size()) value = text.substr(name.size() + 1);
    const FileKind output = options.outputs[row];
    if (option.needs.empty()) {
      // "--help=x" is refused, though the flag still takes effect below; the closing test on the
      // refusal then overrides the action it set.
      if (value) refuse(sentence(marked("option '%1$s' takes no value"), {std::string(name)}));
      if (output != FileKind::kNone)
        storeOutput(line, output, {}, batch);
      else
        option.store(line, {});
      continue;
    }
    if (!value) {
      // Reached only when the option is the last argument, so reading the next one further down
      // stays inside the array.
      if (i + 1 == arguments.size()) {
        // TRANSLATORS: %2$s says what the option's value is ("a number", "a file name").
        refuse({marked("option '%1$s' needs %2$s"),
                nullptr,
                0,
                {textValue(std::string(name)), phraseValue(std::string(option.needs))}});
        continue;
      }
      // Taken whatever it looks like, even with a dash in front: "--load-uncertainty -1" is
      // refused by the option's own rule for its value, and "--distance --length" makes "--length"
      // the distance's text.
      value = arguments[++i];
    }
    // The kind is tested first because an output's row has no `store` to call. The store functions
    // do not know which option they serve: they leave %1$s open, and the option's name is put in
    // front of their values here.
    if (Message why = output != FileKind::kNone ? storeOutput(line, output, *value, batch) : option.store(line, *value);
        *why.one != '\0') {
      why.values.insert(why.values.begin(), textValue(optionName(name)));
      refuse(std::move(why));
    }
  }
  // With a manifest, a batch's rows may give the guide and the frequency that
  // --frequency or --wall needs: each row is checked as its own command line.
  const bool rowsMayGive = line.action == Action::kBatch && !line.manifestName.empty();
  if (!refused() && !rowsMayGive) refuse(guideRefusal(line.guide, seen, table));
  // What no row of a manifest can mend: two sources for the walls' conductivity. The frequency is
  // passed as false, so the rule that it needs a guide is skipped, and the rule that the two
  // options exclude each other returns before any rule about the guide's size.
  if (!refused() && rowsMayGive && given(table, seen, "--wall") && given(table, seen, "--wall-conductivity"))
    refuse(guideRefusal(line.guide, false, true, true, optionName("--frequency")));
  // Kept for two checks: the one below, which leaves a --suggest line alone, and the one of
  // --suggest further down, which refuses the dialect with its own message.
  const bool seenCsvDialect = given(table, seen, "--csv-dialect");
  // A run writes a CSV file only with --csv; a batch always writes summary.csv.
  if (!refused() && seenCsvDialect && line.action == Action::kRun && line.suggestName.empty() &&
      nameOf(line.outputNames, FileKind::kCsv).empty())
    refuse(sentence(marked("option '--csv-dialect' needs --csv"), {}));
  if (!refused()) refuse(impedanceRefusal(line, seen, table));
  // Tests the action rather than the flag `batch`, so a batch line turned into help or version
  // passes without its files. The order of the tests decides which lack is told first.
  if (!refused() && line.action == Action::kBatch) {
    // With a manifest, its cells may give them file by file.
    if (line.manifestName.empty() &&
        (!(line.answers[static_cast<std::size_t>(Answer::kDistance)] || line.distanceAuto) ||
         !line.answers[static_cast<std::size_t>(Answer::kLength)]))
      refuse(sentence(marked("batch needs --distance and --length"), {}));
    else if (line.inputFiles.empty() && line.manifestName.empty())
      refuse(sentence(marked("batch needs at least one measurement file"), {}));
    else if (!line.inputFiles.empty() && !line.manifestName.empty())
      refuse(sentence(marked("batch takes its files from --manifest or as arguments, not both"), {}));
    else if (!line.xColumn.empty() && line.manifestName.empty())
      refuse(sentence(marked("option '--x' needs --manifest: its column holds each file's value"), {}));
  }
  // Exactly two, so a forgotten output name is told instead of guessed, and a third file is not
  // silently ignored.
  if (!refused() && line.action == Action::kConvert && line.inputFiles.size() != 2)
    refuse(sentence(
        marked("convert needs the table to read and the measurement file to write: standwave convert IN OUT"), {}));
  if (!refused() && line.action == Action::kRun && !line.suggestName.empty()) {
    // A suggestion reads its file and runs no dialogue: nothing else of a run applies.
    const bool anyAnswer = std::any_of(line.answers.begin(), line.answers.end(),
                                       [](const std::optional<std::string>& answer) { return answer.has_value(); });
    // Compares values with their defaults, since these options leave no mark of their own on the
    // line.
    const bool model = line.detectorLaw != 1.0 || line.loadReflection != 0.0 || line.lengthUncertaintyCm != 0.0 ||
                       line.loadUncertainty != 0.0;
    const bool anyOutput = std::any_of(line.outputNames.begin(), line.outputNames.end(),
                                       [](const std::string& name) { return !name.empty(); });
    // A few members stand for whole groups. The guide's width covers the frequency and the walls,
    // and shortGiven covers the axis, the impedance and the Smith chart, because the checks above
    // have already refused those without --guide or --short-minimum.
    if (anyAnswer || model || anyOutput || line.stepMm != 0.0 || !line.unit.empty() || line.smoothWindow != 0 ||
        line.guide.size.widthMm != 0.0 || line.distanceAuto || seenCsvDialect || line.shortGiven)
      refuse(sentence(marked("option '--suggest' takes no other option of a run"), {}));
    else
      line.action = Action::kSuggest;
  }
  // Comes last, so it overrides any action set on the way, help included. The message is rendered
  // in the user's language first and then put as a whole into the sentence that points to the
  // help.
  if (refused()) {
    line.action = Action::kRefuse;
    line.refusal = expandedText(translate("%1$s; try 'standwave --help'"), {renderMessage(refusal, userLanguage())});
  }
  return line;
}

// The flags say which options were given, as the figures alone cannot; a width of 0 means no
// guide. The rules run from missing or clashing options to the physics, so the formulas below get
// a guide, and all but the cutoff's a frequency above the cutoff. An empty message means the
// settings can stand.
Message guideRefusal(const GuideSettings& guide, bool frequency, bool wall, bool conductivity,
                     std::string frequencyName) {
  const auto of = [](const char* message, std::vector<std::string> values) {
    Message whole{message, nullptr, 0, {}};
    for (std::string& value : values) whole.values.push_back(textValue(std::move(value)));
    return whole;
  };
  if (frequency && guide.size.widthMm == 0.0) return of(marked("%1$s needs '--guide'"), {std::move(frequencyName)});
  // Tested before the walls' need of a guide and a frequency, which lets the parser ask for this
  // rule alone, with no frequency, when a manifest may still supply the rest.
  if (wall && conductivity) return of(marked("options '--wall' and '--wall-conductivity' exclude each other"), {});
  if ((wall || conductivity) && (guide.size.widthMm == 0.0 || !frequency))
    return of(marked("option '%1$s' needs '--guide' and '--frequency'"), {wall ? "--wall" : "--wall-conductivity"});
  const char* const outOfRange = marked("options of the guide give figures beyond the range of a real");
  // Without a guide there is nothing to compute: by now a frequency or a wall option would already
  // have been refused for lacking one.
  if (guide.size.widthMm == 0.0) return {};
  const double cutoff = cutoffFrequencyGHz(guide.size);
  // The negated comparison catches an infinite cutoff and one that is no number as well as a huge
  // one. A width close to 0 leads there, since the TE10 cutoff grows as the width shrinks.
  if (!(cutoff < 1e300)) return of(outOfRange, {});
  if (!frequency) return {};
  // Equality is refused too, because the guide wavelength grows without bound at the cutoff. For
  // 22.86x10.16 the cutoff is about 6.557 GHz: 6 GHz is refused, 10 GHz goes on.
  if (guide.frequencyGHz <= cutoff)
    return of(marked("%1$s is at or below the guide's TE10 cutoff of %2$s GHz: nothing propagates"),
              {std::move(frequencyName), fixedText(cutoff, 3, 1e12)});
  // The attenuation is computed only when a wall was given, since there is no conductivity
  // otherwise. The 1.0 in its place simply passes the range test below.
  const double figures[] = {
      cutoff, guideWavelengthMm(guide.size, guide.frequencyGHz), waveImpedanceOhm(guide.size, guide.frequencyGHz),
      conductivity || wall ? wallAttenuationNpPerM(guide.size, guide.frequencyGHz, guide.conductivity) : 1.0};
  // Zero is refused as well as infinity: each of these figures is positive by nature, so a 0 means
  // that the computation underflowed.
  for (const double figure : figures)
    if (!std::isfinite(figure) || figure <= 0.0 || figure >= 1e300) return of(outOfRange, {});
  return {};
}

// Lists the names in the parser's own order, the table's rows and then the outputs. The views are
// copied out before the local Options ends; those of the tables refer to string literals, not to
// the vector.
std::vector<std::string_view> optionNames(Action action) {
  const Options options = optionsOf(action);
  std::vector<std::string_view> names(options.rows.size());
  std::transform(options.rows.begin(), options.rows.end(), names.begin(),
                 [](const OptionRow& row) { return row.name; });
  return names;
}

std::string optionName(std::string_view name) { return expandedText(translate("option '%1$s'"), {name}); }

// Completes a message from applyOptionValue or fileNameRefusal: the subject becomes %1$s and moves
// the values already there to %2$s and %3$s. `why` is a copy, so the caller's message keeps its
// own values.
std::string refusalText(Message why, std::string_view subject, const Language& language) {
  why.values.insert(why.values.begin(), textValue(std::string(subject)));
  return renderMessage(why, language);
}

// Sets one option outside a command line, with the same rules for its value. All three tables are
// searched, so an option of a single run such as --step can be set on a batch's line too. Rules
// between options are not checked here; the caller has to ask guideRefusal itself.
Message applyOptionValue(CommandLine& line, std::string_view name, std::string_view value) {
  for (const std::span<const OptionRow> table :
       {std::span<const OptionRow>(kAnalysisOptions), std::span<const OptionRow>(kBatchOptions),
        std::span<const OptionRow>(kRunOptions)}) {
    // Flags are passed over, so "--help" cannot be set this way. Outputs are not in these tables,
    // which means the row found has a `store` to call.
    const auto row = std::find_if(table.begin(), table.end(), [&](const OptionRow& option) {
      return option.name == name && !option.needs.empty();
    });
    if (row != table.end()) return row->store(line, value);
  }
  return refused(marked("%1$s is no option with a value"));
}

// The rule for names that will be read like a typed answer. A cut in the middle is told before a
// blank at the end, and the result still needs its subject as %1$s. An empty text is not refused
// here.
const char* fileNameRefusal(std::string_view text) {
  const char* why = cutShortBy(text);
  if (why == nullptr && text.ends_with(' ')) return marked("%1$s ends in a blank, which a file name read would drop");
  return why;
}

// Builds the help anew on each call, in the language in force. The limits in these paragraphs,
// such as 797 readings, 1000000 mm and (0, 4], are plain text: a change of a rule above has to be
// made here as well, and in the translations.
std::string usageText() {
  // Each prompt as the program writes it (the same in every language), then
  // what it asks for.
  const char* const meanings[] = {
      // TRANSLATORS: one entry on two lines; the second is indented by six blanks.
      marked("the extremum distance,\n"
             "      the least number of steps a fall must take to end a period (an integer)"),
      marked("the guide length in cm"), marked("the measurement file to read"), marked("the report file to write"),
      marked("the plot file to write")};
  std::string questions;
  // `meanings` has to hold one entry per prompt, in the order of kPrompts, because the index runs
  // over the prompts.
  for (std::size_t i = 0; i < kPrompts.size(); ++i) {
    questions.append("  ").append(kPrompts[i]);
    // Fills each prompt up to 32 characters so that the meanings line up: one of 20 gets 12
    // blanks. The comparison also keeps the unsigned subtraction from wrapping; a prompt of 32 or
    // more gets two blanks.
    questions.append(kPrompts[i].size() < 32 ? 32 - kPrompts[i].size() : 2, ' ');
    questions.append(translate(meanings[i])).append("\n");
  }
  // Each paragraph a message of its own, its lines within 80 columns.
  const char* const before[] = {
      marked("Usage: standwave [--distance N] [--length CM] [--input FILE] [--report FILE]\n"
             "                 [--plot FILE] [--chart FILE] [--json FILE]\n"
             "                 [--csv FILE] [--csv-dialect D] [--step LENGTH] [--unit TEXT]\n"
             "                 [--smooth N] [MODEL OPTIONS] [GUIDE OPTIONS]\n"
             "                 [--short-minimum MM [--axis-toward WHICH] [--impedance OHMS]\n"
             "                 [--smith FILE]]\n"
             "       standwave --suggest FILE\n"
             "       standwave batch --distance N --length CM [--out DIR] [--chart] [--json]\n"
             "                       [--csv] [--csv-dialect D] [--unit TEXT] [--smooth N]\n"
             "                       [MODEL OPTIONS]\n"
             "                       [GUIDE OPTIONS]\n"
             "                       [--x COLUMN] FILE... | --manifest FILE.csv\n"
             "       standwave convert [--delimiter C] [--decimal C] [--column N|NAME]\n"
             "                         [--title TEXT] IN OUT\n"
             "       standwave -h | --help | --version\n"),
      marked("Analyses a standing-wave pattern recorded along a waveguide: cuts the readings\n"
             "of a measurement file into periods, gives each period's contrast k and\n"
             "attenuation a in dB/cm, an alternative contrast from neighbouring periods, the\n"
             "means and the relative deviations, and writes a report and a plot file.\n"),
      marked("The program asks five questions on standard input; an answer given as an\n"
             "option is not asked:\n"),
  };
  // Kept apart from `before` because the list of questions goes between them, right under the
  // sentence that announces it.
  const char* const after[] = {
      marked("Files written (an existing file is replaced, never the measurement file):\n"
             "  the report     19 + 3 x periods lines: the periods' maxima and minima, k and\n"
             "                 a, the alternative k and a, and the means, CR LF line ends\n"
             "  the plot file  one line per period: the alternative k and a\n"),
      marked("Options (--opt VALUE or --opt=VALUE; each at most once; -- ends the options):\n"
             "  --distance N     the extremum distance     --length CM    the guide length\n"
             "  --input FILE     the measurement file      --report FILE  the report\n"
             "  --plot FILE      the plot file\n"
             "                   each answers its prompt by the same rules as a typed answer;\n"
             "                   a value holding a line end or a Ctrl-Z is refused\n"
             "  --distance auto  the distance (and the --smooth window, unless given) that\n"
             "                   the readings suggest, as --suggest prints them\n"
             "  --chart FILE     after the plot file, also draw the readings and the periods\n"
             "                   cut from them as an SVG chart in FILE\n"
             "  --json FILE      then write the answers, the readings, the periods and the\n"
             "                   summaries as one JSON document in FILE\n"
             "  --csv FILE       then write the period table in FILE for spreadsheets\n"
             "  --csv-dialect D  rfc4180 (the default: commas, decimal points) or\n"
             "                   excel-semicolon (semicolons, decimal commas, as a\n"
             "                   spreadsheet set to German or Romanian reads); a batch's too\n"
             "  --step LENGTH    the readings' spacing in mm: the chart's x axis also in mm,\n"
             "                   and the guide wavelength\n"
             "  --unit TEXT      the readings' unit (mV), on the chart's axis and in the JSON\n"
             "  --smooth N       cut the periods from the readings smoothed by a parabola\n"
             "                   fitted over N readings around each (odd; 1 for none)\n"
             "  --suggest FILE   no dialogue: print the extremum distance suggested by the\n"
             "                   readings of FILE, their dominant period in samples and the\n"
             "                   --smooth window the distance is for, 1 for none (exit\n"
             "                   status 1 when they show no period or their noise drowns it)\n"
             "  -h, --help       print this help and exit\n"
             "  --version        print the version and exit\n"),
      marked("Model options (a run and a batch):\n"
             "  --detector LAW   the detector's law: linear (the default), square, or an\n"
             "                   exponent N in (0, 4] (readings proportional to |V|^N);\n"
             "                   contrasts are formed from the readings' N-th roots\n"
             "  --load-reflection G  the load's reflection magnitude in (0, 1) that the\n"
             "                   attenuation refers to: a = (4.34 / L)(ln G - ln k)\n"
             "                   (default 0.284)\n"
             "  --length-uncertainty CM  the guide length's standard uncertainty (default 0)\n"
             "  --load-uncertainty U     the load reflection's standard uncertainty\n"
             "                   (default 0); both enter the fit's uncertainty budget\n"),
      marked("Guide options (a run and a batch):\n"
             "  --guide GUIDE    the guide, WIDTHxHEIGHT in mm (22.86x10.16) or a name: WR-28,\n"
             "                   WR-42, WR-62, WR-75, WR-90, WR-112, WR-137, WR-187, WR-284;\n"
             "                   the JSON file then gives its TE10 cutoff\n"
             "  --frequency GHZ  with --guide: the TE10 guide wavelength, set against the\n"
             "                   measured one with --step (warning wavelength-mismatch)\n"
             "  --wall METAL     with --frequency: the walls' loss, set against the measured\n"
             "                   attenuation (warning attenuation-above-walls); METAL is\n"
             "                   silver, copper, gold, aluminium or brass\n"
             "  --wall-conductivity S/M  the same for walls of that conductivity\n"),
      marked("The load's impedance (a run):\n"
             "  --short-minimum MM  with --step: where a minimum stood, on the readings' mm\n"
             "                   axis (0 to 1000000), with a short circuit in place of the\n"
             "                   load; the JSON file then gives the load's reflection and\n"
             "                   impedance (fit)\n"
             "  --axis-toward WHICH  which way the positions grow: generator (the default)\n"
             "                   or load\n"
             "  --impedance OHMS the guide's wave impedance, for the load's in ohms (else\n"
             "                   the TE10 one of --guide and --frequency)\n"
             "  --smith FILE     last, draw the load on a Smith chart (SVG) in FILE\n"),
      marked("standwave batch runs each FILE with the same two answers (and --smooth) and\n"
             "writes, in DIR (default: the current folder), STEM.report.txt, STEM.plot.txt\n"
             "(and STEM.svg, STEM.json, STEM.csv with --chart, --json, --csv), STEM being\n"
             "the file's name without folder and extension; then summary.csv, summary.json\n"
             "and summary.svg, one row per file. --manifest FILE.csv names the files in its\n"
             "column 'file', one row each, and may give each its own distance, length,\n"
             "length-uncertainty, step, smooth, detector, load, load-uncertainty, guide or\n"
             "frequency (an empty cell: the option's value) and a label; its other columns\n"
             "are carried into the summaries, and --x COLUMN draws summary.svg against\n"
             "that column's numbers. It exits 0 when every file's run completed, 1 when\n"
             "any failed.\n"),
      marked("standwave convert reads IN, a table as a spreadsheet or a logger writes it\n"
             "(CSV, TSV or columns of text), and writes OUT as a measurement file: a title\n"
             "line, the number of readings, one reading per line. The delimiter, the decimal\n"
             "separator, the header rows, quotes, a byte order mark and the line ends are\n"
             "found from the table, or given:\n"
             "  --delimiter C    , ; tab or space      --decimal C    . or ,\n"
             "  --column N|NAME  the readings' column, by number from 1 or by its header\n"
             "                   (default: the only column of numbers, or the second of two)\n"
             "  --title TEXT     OUT's first line (default: IN's name and the column)\n"
             "With a column of positions before the readings it prints their step and\n"
             "refuses positions that do not advance by equal steps. OUT never replaces IN.\n"),
      marked("Exit status:\n"
             "  0    a complete run\n"
             "  2-5  a file could not be opened or created (2 not found, 3 path not found\n"
             "       or name too long, 4 too many open files, 5 access denied)\n"
             "  100-161  a read, write or device fault (101 disk full)\n"
             "  106  a malformed number     200  division by zero (no period, length 0)\n"
             "  201  over 797 readings or 30 periods   203  out of memory\n"
             "  205, 207  a result out of range, an invalid real operation\n"
             "  217  an unexpected internal error (please report it)\n"
             "  255  interrupted (Ctrl-C)   64  a command line not understood\n"
             "  65   convert: a table it cannot read right (the message names the row)\n"
             "  1    a batch in which the run of some file failed, or --suggest finding no\n"
             "       period to suggest from\n"
             "A fault prints \"Runtime error NNN at SSSS:TTTT.\" on standard output and one line\n"
             "on standard error that explains it.\n"),
      marked("The manual: man standwave (or doc/standwave.1 in the sources); examples and the\n"
             "README in /usr/share/doc/standwave.\n"),
  };
  std::string text;
  // The empty line goes in front of each paragraph but the first. The questions follow the last of
  // these without one, so they read as part of it.
  for (std::size_t i = 0; i < std::size(before); ++i) text.append(i == 0 ? "" : "\n").append(translate(before[i]));
  text.append(questions);
  for (const char* paragraph : after) text.append("\n").append(translate(paragraph));
  return text;
}

// Not passed through translate, unlike the help, so it reads the same in every language.
// STANDWAVE_VERSION has to be a macro or constant that can be appended to a string.
std::string versionText() {
  return std::string("standwave ") + STANDWAVE_VERSION +
         "\n"
         "Copyright (C) 2026 The standwave developers\n"
         "License MIT: <https://opensource.org/licenses/MIT>.\n"
         "This is free software: you are free to change and redistribute it.\n"
         "There is NO WARRANTY, to the extent permitted by law.\n";
}

}  // namespace standwave
