// The run driver.
#include "control/run.h"

#include <algorithm>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "common/file_system.h"
#include "common/real.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "control/fault_explanation.h"
#include "control/outputs.h"
#include "control/prompts.h"
#include "input/text_rules.h"
#include "output/number_format.h"
#include "platform/language.h"
#include "platform/platform.h"

namespace standwave {

namespace {

void prompt(Console& console, std::string_view text) { promptFor(console.input, console.output, text, false); }

// Creates the output `name` empty (unless it would replace one of `guarded`),
// lets `write` fill it and closes it; returns which file it was. On a fault
// the file stays as far as it was written, and the fault names it.
template <typename Writer>
FileIdentity writeOutput(const RunFiles& files, const std::string& name, const site::OutputSites& sites,
                         std::span<const GuardedFile> guarded, Writer write) {
  FileIdentity created;
  try {
    const std::unique_ptr<WritableFile> file = files.createOutput(name, sites, guarded, created);
    TextSink sink = sinkToFile(*file, sites.write);
    write(sink);
    flush(sink);
    files.closeOutput(*file, sites);
  } catch (Fault& fault) {
    if (site::isSiteOf(sites, fault.where)) assignText(fault.fileName, name);
    throw;
  }
  return created;
}

// Reads one answer with `read`: from the console after its prompt, or, when
// it was given beforehand, from its own bytes and a line end with no prompt.
// Notes in the state where standard input ended, if it did before the answer.
template <typename Read>
auto ask(Console& console, RunState& state, const RunOptions& options, Answer answer, std::string_view promptText,
         Read read) {
  const std::optional<std::string>& given = options.answers[static_cast<std::size_t>(answer)];
  if (!given) {
    prompt(console, promptText);
    state.typed[static_cast<std::size_t>(answer)] = true;
    // Looking for the number's first byte skips what the number read skips.
    if (endOfData(console.input) && state.inputEndedAt < 0) state.inputEndedAt = static_cast<int>(answer);
    return read(console.input);
  }
  const std::string bytes = *given + "\n";
  TextSource source = sourceFromMemory(bytes);
  return read(source);
}

// The files no output may replace, as they stand when an output is created:
// the measurement file that was read and whatever its name leads to now, the
// report and plot file once written (empty before), and the files the
// console's streams lead to.
std::vector<GuardedFile> guardedFiles(const RunFiles& files, const RunState& state) {
  const FileIdentity named = files.identify ? files.identify(state.result.measurementName) : FileIdentity{};
  return {{state.measurementFile, FileKind::kMeasurement},
          {named, FileKind::kMeasurement},
          {state.reportFile, FileKind::kReport},
          {state.plotFile, FileKind::kPlot},
          {state.standardOutputFile, FileKind::kStandardOutput},
          {state.standardErrorFile, FileKind::kStandardError}};
}

// Whether `answer` was taken from the console after standard input ended.
bool endedAt(const RunState& state, Answer answer) {
  return state.inputEndedAt >= 0 && state.inputEndedAt <= static_cast<int>(answer);
}

// Asks for the extremum distance and the guide length. A malformed answer
// raises 106; at the end of input the remaining values are 0.
void askParameters(Console& console, RunState& state, const RunOptions& options) {
  if (!options.distanceAuto) {
    state.result.extremumDistance =
        ask(console, state, options, Answer::kDistance, kDistancePrompt, [](TextSource& source) {
          const std::int16_t value = readInteger(source, site::kExtremumDistance);
          skipLine(source);
          return value;
        });
    state.taken[static_cast<std::size_t>(Answer::kDistance)] = !endedAt(state, Answer::kDistance);
  }
  state.result.guideLengthCm = ask(console, state, options, Answer::kLength, kLengthPrompt, [](TextSource& source) {
    const Real value = readReal(source, site::kGuideLength);
    skipLine(source);
    return value;
  });
  state.taken[static_cast<std::size_t>(Answer::kLength)] = !endedAt(state, Answer::kLength);
}

// Fills the name field for `kind`, at its prompt or from the answer given.
void askFileName(Console& console, const RunOptions& options, Answer answer, RunState& state, FileKind kind) {
  const std::optional<std::string>& given = options.answers[static_cast<std::size_t>(answer)];
  const auto index = static_cast<std::size_t>(answer);
  if (!given) {
    state.typed[index] = true;
    if (readFileName(console.input, console.output, state.nameField, kind) && state.inputEndedAt < 0)
      state.inputEndedAt = static_cast<int>(answer);
  } else {
    const std::string bytes = *given + "\n";
    TextSource source = sourceFromMemory(bytes);
    std::string unshown;  // the prompt of a question already answered
    TextSink noPrompt = sinkToMemory(unshown);
    readFileName(source, noPrompt, state.nameField, kind);
  }
  state.taken[index] = !endedAt(state, answer);
}

// The chart, the JSON and the CSV file and the Smith chart, for the run that
// names any of them. Apart from the dialogue so that every other run's stack
// stays shallow.
[[gnu::noinline]] void writeNamedOutputs(const RunFiles& files, RunState& state, const RunOptions& options) {
  // Every one of them shows the fit or the suggestion.
  ensureFit(state.result);
  suggestionOf(state.result);
  // Each is guarded against the run's files as they stand then and against
  // every output written before it.
  std::vector<GuardedFile> written;
  for (const OutputRow& output : runOutputs()) {
    const std::string& name = outputName(output, state, options);
    if (output.option.empty() || name.empty()) continue;
    std::vector<GuardedFile> guarded = guardedFiles(files, state);
    guarded.insert(guarded.end(), written.begin(), written.end());
    const FileIdentity file = writeOutput(files, name, output.sites, guarded,
                                          [&](TextSink& sink) { output.write(sink, state.result, options); });
    written.push_back({file, output.kind});
  }
}

// Asks the name of the output of `kind` at its prompt and writes it.
FileIdentity askAndWrite(Console& console, const RunFiles& files, RunState& state, const RunOptions& options,
                         Answer answer, FileKind kind, std::string& name) {
  askFileName(console, options, answer, state, kind);
  name = state.nameField;
  const OutputRow& output = *outputOfKind(kind);
  return writeOutput(files, name, output.sites, guardedFiles(files, state),
                     [&](TextSink& sink) { output.write(sink, state.result, options); });
}

// The phases of the run, in their order.
void runPhases(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state, options);
  askFileName(console, options, Answer::kInput, state, FileKind::kMeasurement);
  state.result.measurementName = state.nameField;
  state.measurementFile = files.loadMeasurement(state.nameField, state.result.measurement);
  state.result.settings = analysisSettings(options);
  analyseRun(state.result);
  state.reportFile =
      askAndWrite(console, files, state, options, Answer::kReport, FileKind::kReport, state.result.reportName);
  state.plotFile = askAndWrite(console, files, state, options, Answer::kPlot, FileKind::kPlot, state.result.plotName);
  const auto named = [&](const OutputRow& output) {
    return !output.option.empty() && !outputName(output, state, options).empty();
  };
  if (std::any_of(runOutputs().begin(), runOutputs().end(), named)) writeNamedOutputs(files, state, options);
}

}  // namespace

AnalysisSettings analysisSettings(const RunOptions& options) {
  return AnalysisSettings{.rule = options.rule,
                          .lengthUncertaintyCm = options.lengthUncertaintyCm,
                          .loadUncertainty = options.loadUncertainty,
                          .stepMm = options.stepMm,
                          .smoothWindow = options.smoothWindow,
                          .distanceAuto = options.distanceAuto,
                          .guide = options.guide,
                          .impedanceAsked = options.impedanceAsked,
                          .impedance = options.impedance,
                          .unit = options.unit};
}

void takeModelOptions(const CommandLine& line, RunOptions& options) {
  options.rule = ContrastRule{line.detectorLaw, line.loadReflection};
  options.lengthUncertaintyCm = line.lengthUncertaintyCm;
  options.loadUncertainty = line.loadUncertainty;
  options.smoothWindow = line.smoothWindow;
  options.guide = line.guide;
  options.distanceAuto = line.distanceAuto;
  options.csvDialect = line.csvDialect;
  options.unit = line.unit;
  options.impedanceAsked = line.shortGiven;
  options.impedance = ImpedanceSettings{.shortMinimumMm = line.shortMinimumMm,
                                        .axis = line.axisTowardLoad ? AxisToward::kLoad : AxisToward::kGenerator,
                                        .referenceOhm = line.impedanceOhm};
}

RunFiles filesOver(FileInterface& files) {
  return RunFiles{
      .loadMeasurement = [&files](const std::string& name,
                                  Measurement& measurement) { return loadMeasurementFile(files, name, measurement); },
      .createOutput = [&files](const std::string& name, const site::OutputSites& sites,
                               std::span<const GuardedFile> guarded,
                               FileIdentity& created) { return files.create(name, sites.create, guarded, created); },
      .closeOutput =
          [](WritableFile& file, const site::OutputSites& sites) {
            file.sync(sites.close);
            file.close(sites.close);
          },
      .identify = [&files](const std::string& name) { return files.identify(name); },
  };
}

RunFiles fileSystemFiles() { return filesOver(systemFiles()); }

std::optional<Fault> runToEnd(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  try {
    runPhases(console, files, state, options);
    if (options.fitAtEnd) ensureFit(state.result);
  } catch (const Fault& fault) {
    return fault;
  } catch (const std::bad_alloc&) {
    // What the run held is freed by now.
    return Fault(ErrorCode::kHeapOverflow, site::kMemory);
  }
  return std::nullopt;
}

FaultCircumstances circumstancesOf(const RunState& state) {
  return {.readings = state.result.diagnosis, .inputEndedAt = state.inputEndedAt};
}

[[gnu::cold]] std::string completionLine(const RunState& state, const RunOptions& options) {
  const int periods = state.result.table.periodCount;
  const std::string mean = trimmedReal(state.result.summary.meanA, 11);  // five significant digits
  const MeanUncertainty& uncertainty = state.result.uncertainty.a;
  const auto count = static_cast<std::size_t>(periods > 0 ? periods : 0);
  const std::string interval =
      uncertainty.hasInterval
          // TRANSLATORS: the interval of the mean attenuation, from the scatter of two periods or more.
          ? expandedText(translatePlural(" \xC2\xB1 %1$s (95 %%, scatter of %2$s periods)",
                                         " \xC2\xB1 %1$s (95 %%, scatter of %2$s periods)", count),
                         {trimmedReal(uncertainty.halfWidth, 8), formatInteger(periods)})  // two significant digits
          : std::string(translate(" (one period: no interval)"));
  // Names are shown escaped: a name may hold a terminal's control sequences.
  std::vector<std::string> written;
  for (const OutputRow& output : runOutputs())
    if (const std::string& name = outputName(output, state, options); !name.empty()) written.push_back(shownName(name));
  const std::size_t fileCount = written.size();
  const Message files{"%1$s", nullptr, 0, {listValue(std::move(written), fileCount)}};
  std::string fitted;
  if (state.result.fit && state.result.fit->converged) {
    const FitQuantity& a = state.result.fit->attenuation;
    fitted = expandedText(translate("; the fit gives %1$s dB/cm \xC2\xB1 %2$s (95 %%)"),
                          {trimmedReal(a.value, 11), trimmedReal(a.high - a.value, 8)});
  } else if (state.result.fit) {
    fitted = translate("; the fit gave no result");
  }
  // TRANSLATORS: %3$s is the interval and %5$s what the fit gives, each with its own leading blank or "; ";
  // %6$s lists the files written.
  return expandedText(translatePlural("standwave: %1$s period, mean attenuation %2$s dB/cm%3$s, relative "
                                      "deviation %4$s %%%5$s; wrote %6$s",
                                      "standwave: %1$s periods, mean attenuation %2$s dB/cm%3$s, relative "
                                      "deviation %4$s %%%5$s; wrote %6$s",
                                      count),
                      {formatInteger(periods), mean, interval, fixedText(state.result.summary.devA * 100.0, 2, 1e12),
                       fitted, renderMessage(files, userLanguage())}) +
         "\n";
}

[[gnu::cold]] std::string findingText(const Finding& finding) {
  return *finding.message.one != '\0' ? renderMessage(finding.message, userLanguage()) : finding.text;
}

[[gnu::cold]] std::string warningLines(const std::vector<Finding>& findings, std::string_view fileName) {
  std::string lines;
  for (const Finding& finding : findings) {
    lines.append(fileName.empty() ? expandedText(translate("standwave: warning: %1$s"), {findingText(finding)})
                                  : expandedText(translate("standwave: %1$s: warning: %2$s"),
                                                 {shownName(fileName), findingText(finding)}));
    lines.append("\n");
  }
  return lines;
}

[[gnu::cold]] std::string suggestionLine(const DistanceSuggestion& suggestion) {
  if (suggestion.drowned && suggestion.ripple > 0.0) {
    return expandedText(translate("the noise (about %1$s %% of the pattern's ripple) drowns the ripple: no extremum "
                                  "distance and smoothing window cut one period per cycle; the fit of the whole "
                                  "pattern (with --json, --chart or --csv) uses every reading"),
                        {fixedText(100.0 * suggestion.noise / suggestion.ripple, 1, 1e12)}) +
           "\n";
  }
  if (suggestion.drowned) {
    return std::string(translate("the noise drowns the pattern's ripple: no extremum distance and smoothing window "
                                 "cut one period per cycle; the fit of the whole pattern (with --json, --chart or "
                                 "--csv) uses every reading")) +
           "\n";
  }
  if (!suggestion.found)
    return std::string(translate("no period found in the readings: no extremum distance to suggest")) + "\n";
  // The three numbers first, as scripts read them, in every language.
  return expandedText(translate("%1$s %2$s %3$s (suggested extremum distance, dominant period in samples, smoothing "
                                "window)"),
                      {formatInteger(suggestion.distance), fixedText(suggestion.dominantPeriod, 1, 1e12),
                       formatInteger(suggestion.window)}) +
         "\n";
}

}  // namespace standwave
