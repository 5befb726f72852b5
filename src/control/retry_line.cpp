// The command that repeats a run's answers.
#include "control/retry_line.h"

#include <algorithm>
#include <optional>

#include "common/message.h"
#include "common/sites.h"
#include "control/outputs.h"
#include "output/number_format.h"
#include "platform/language.h"

namespace standwave {

namespace {

// The ranges are spelled out so that the locale has no say. A space, a quote or a byte beyond
// ASCII is not plain and makes the word quoted.
bool plainCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
         std::string_view("_@%+=:,./-").find(c) != std::string_view::npos;
}

// The number as typed when it ended the run, else nothing.
std::optional<std::string> malformedAt(const Fault& fault, Location where) {
  // Both the place and the code must match, so a malformed length never stands in for the
  // distance, nor does another fault at the same place.
  if (fault.where != where || fault.code != ErrorCode::kInvalidNumericFormat) return std::nullopt;
  return std::string(keptText(fault.numberText));
}

}  // namespace

// An empty result means the text cannot be written as one word. It is never the form of an empty
// text, which comes back as a pair of quotes.
std::string shellWord(std::string_view text) {
  const bool control = std::any_of(text.begin(), text.end(), [](char c) {
    // Where char is signed, a byte such as 0xC3 is negative and would pass for a control
    // character; the cast keeps accented names writable.
    const auto byte = static_cast<unsigned char>(c);
    return byte < 0x20 || byte == 0x7F;
  });
  if (control) return {};
  if (!text.empty() && std::all_of(text.begin(), text.end(), plainCharacter)) return std::string(text);
#ifdef _WIN32
  if (text.find('"') != std::string_view::npos) return {};
  return "\"" + std::string(text) + "\"";
#else
  std::string word = "'";
  // Nothing can be escaped inside single quotes, so a quote closes the word, adds an escaped one
  // and opens it again: it's becomes 'it'\''s'.
  for (const char c : text) word.append(c == '\'' ? "'\\''" : std::string(1, c));
  return word + "'";
#endif
}

// Gives nothing unless at least one answer was typed and at least one taken, or when any value
// cannot be written as a shell word.
std::string retryLine(const RunState& state, const RunOptions& options, const Fault& fault) {
  const auto at = [&](Answer answer) { return static_cast<std::size_t>(answer); };
  const bool anyTyped = std::any_of(state.typed.begin(), state.typed.end(), [](bool typed) { return typed; });
  const bool anyTaken = std::any_of(state.taken.begin(), state.taken.end(), [](bool taken) { return taken; });
  if (!anyTyped || !anyTaken) return {};
  std::string command = "standwave";
  // Cleared by `add` on the first value that has no shell form. The command is still built to its
  // end and then dropped whole, since one lacking a value would repeat a different run.
  bool writable = true;
  const auto add = [&](std::string_view option, std::string_view value) {
    const std::string word = shellWord(value);
    if (word.empty()) writable = false;
    command.append(" ").append(option).append(" ").append(word);
  };
  // The numbers: as the run holds them, or, the one that was malformed, as typed.
  const std::optional<std::string> badDistance = malformedAt(fault, site::kExtremumDistance);
  const std::optional<std::string> badLength = malformedAt(fault, site::kGuideLength);
  // An automatic distance goes first, then the malformed text, then the number taken. An answer
  // the run never reached is left out, so the repeated run can ask for it.
  if (options.distanceAuto)
    add("--distance", "auto");
  else if (badDistance)
    add("--distance", *badDistance);
  else if (state.taken[at(Answer::kDistance)])
    add("--distance", std::to_string(state.result.extremumDistance));
  if (badLength)
    add("--length", *badLength);
  else if (state.taken[at(Answer::kLength)])
    add("--length", realText(state.result.guideLengthCm));
  const std::pair<Answer, const std::string*> names[] = {{Answer::kInput, &state.result.measurementName},
                                                         {Answer::kReport, &state.result.reportName},
                                                         {Answer::kPlot, &state.result.plotName}};
  const char* const nameOptions[] = {"--input", "--report", "--plot"};
  for (std::size_t i = 0; i < std::size(names); ++i) {
    const auto [answer, name] = names[i];
    // The answer must have been taken and its name must not be empty; otherwise its option is
    // omitted.
    if (state.taken[at(answer)] && !name->empty()) add(nameOptions[i], *name);
  }
  // The outputs named by options, but the Smith chart, which stands with the short's options.
  for (const OutputRow& output : runOutputs())
    if (const std::string& name = nameOf(options.outputNames, output.kind);
        !output.option.empty() && output.kind != FileKind::kSmith && !name.empty())
      add(output.option, name);
  // From here on, a setting still at its default, such as a step of 0 or an empty unit, adds
  // nothing to the command.
  if (options.csvDialect == CsvDialect::kExcelSemicolon) add("--csv-dialect", "excel-semicolon");
  if (options.stepMm > 0.0) add("--step", realText(options.stepMm));
  if (options.smoothWindow > 0) add("--smooth", std::to_string(options.smoothWindow));
  if (!options.unit.empty()) add("--unit", options.unit);
  // The guide and the load's impedance as they were taken.
  const GuideSettings& guide = options.guide;
  // A guide chosen by name is repeated by that name; otherwise its size is written as the width,
  // an x and the height.
  if (guide.size.widthMm > 0.0)
    add("--guide", !guide.guideName.empty() ? std::string(guide.guideName)
                                            : realText(guide.size.widthMm) + "x" + realText(guide.size.heightMm));
  if (guide.frequencyGHz > 0.0) add("--frequency", realText(guide.frequencyGHz));
  // The wall's name wins over its conductivity, so only one of the two options is ever written.
  if (!guide.wallName.empty())
    add("--wall", std::string(guide.wallName));
  else if (guide.conductivity > 0.0)
    add("--wall-conductivity", realText(guide.conductivity));
  // The short's minimum is written even when it is 0, since zero is a position here and not a sign
  // of an unset value.
  if (options.impedanceAsked) {
    add("--short-minimum", realText(options.impedance.shortMinimumMm));
    if (options.impedance.axis == AxisToward::kLoad) add("--axis-toward", "load");
    if (options.impedance.referenceOhm > 0.0) add("--impedance", realText(options.impedance.referenceOhm));
    if (const std::string& smith = nameOf(options.outputNames, FileKind::kSmith); !smith.empty()) add("--smith", smith);
  }
  if (!writable) return {};
  return expandedText(translate("standwave: to run again with these answers: %1$s"), {command}) + "\n";
}

}  // namespace standwave
