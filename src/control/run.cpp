// The run driver.
#include "control/run.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "analysis/guide_wavelength.h"
#include "analysis/pattern_fit.h"
#include "analysis/period_extraction.h"
#include "analysis/recording_checks.h"
#include "analysis/series_summary.h"
#include "analysis/smoothing.h"
#include "analysis/uncertainty.h"
#include "common/file_system.h"
#include "common/real.h"
#include "common/sites.h"
#include "common/utf8_text.h"
#include "control/fault_explanation.h"
#include "control/prompts.h"
#include "input/text_rules.h"
#include "output/chart_writer.h"
#include "output/csv_writer.h"
#include "output/json_writer.h"
#include "output/number_format.h"
#include "output/plot_writer.h"
#include "output/report_writer.h"
#include "output/smith_writer.h"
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
    TextSink sink = files.createOutput(name, sites, guarded, created);
    write(sink);
    files.closeOutput(sink, sites);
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
  const FileIdentity named = files.identify ? files.identify(state.measurementName) : FileIdentity{};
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
    state.extremumDistance = ask(console, state, options, Answer::kDistance, kDistancePrompt, [](TextSource& source) {
      const std::int16_t value = readInteger(source, site::kExtremumDistance);
      skipLine(source);
      return value;
    });
    state.taken[static_cast<std::size_t>(Answer::kDistance)] = !endedAt(state, Answer::kDistance);
  }
  state.guideLengthCm = ask(console, state, options, Answer::kLength, kLengthPrompt, [](TextSource& source) {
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

// What a run without a period, or with too many, learns for its explanation
// from the readings: what they offer instead. The suggestion is computed on
// these paths only, and kept in the state too.
[[gnu::cold, gnu::noinline]] void describeReadings(RunState& state, const ContrastRule& rule, Fault& fault) {
  const SampleSeries& series = state.measurement.series;
  const auto first = series.x.begin() + 1;
  const auto last = first + series.n;
  fault.extremumDistance = state.extremumDistance;
  state.suggestion = suggestCut(series);
  fault.suggestedDistance = state.suggestion.found ? state.suggestion.distance : 0;
  fault.suggestedWindow = state.suggestion.found ? state.suggestion.window : 1;
  if (fault.code == ErrorCode::kRangeCheck) {
    if (!state.suggestion.found) return;
    // A distance helps unless the suggested one, which cuts one period per
    // cycle, still cuts more than a run holds.
    try {
      PeriodTable trial;
      SampleSeries smoothed;
      smoothReadings(series, state.suggestion.window, smoothed);
      extractPeriods(smoothed, state.suggestion.distance, state.guideLengthCm, trial, rule);
    } catch (const Fault& again) {
      if (again.code != ErrorCode::kRangeCheck) return;
      const Real period = state.suggestion.dominantPeriod;
      fault.cyclesInReadings = std::max(31, static_cast<int>(std::lround(static_cast<Real>(series.n - 1) / period)));
      // 28 cycles leave room for where a file's cut begins and ends.
      fault.readingsPerPart = static_cast<int>(28.0 * period);
    }
    return;
  }
  fault.readingsLoaded = series.n;
  fault.rejectedCandidates = state.table.rejectedCount;
  fault.secondNumberLines = state.measurement.secondNumberLines;
  fault.readingsLevel = std::adjacent_find(first, last, std::not_equal_to<>()) == last;
  fault.readingsMonotonic =
      !fault.readingsLevel && (std::is_sorted(first, last) || std::is_sorted(first, last, std::greater<>()));
}

// With --distance auto: the distance, and the window unless one was given,
// that the readings suggest; a fault when they suggest none.
[[gnu::cold, gnu::noinline]] void takeSuggestion(RunState& state, const RunOptions& options) {
  state.suggestion = suggestCut(state.measurement.series);
  if (!state.suggestion.found) {
    Fault fault(ErrorCode::kNoSuggestion, site::kAutoDistance);
    fault.noiseDrowns = state.suggestion.drowned;
    throw fault;
  }
  state.extremumDistance = static_cast<std::int16_t>(state.suggestion.distance);
  state.suggested = true;
  state.windowSuggested = options.smoothWindow == 0;
}

// Cuts the readings into periods and summarizes them, the readings smoothed
// first when a window is asked or suggested.
void analyse(RunState& state, const RunOptions& options) {
  const ContrastRule& rule = options.rule;
  if (options.distanceAuto) takeSuggestion(state, options);
  const int window = state.windowSuggested ? state.suggestion.window : options.smoothWindow;
  if (window > 0) {
    state.smoothWindow = window;
    if (window > 1) state.smoothWindowUsed = smoothReadings(state.measurement.series, window, state.smoothed);
  }
  try {
    extractPeriods(walkedSeries(state), state.extremumDistance, state.guideLengthCm, state.table, rule);
    summarizeSeries(state.table, state.guideLengthCm, state.summary, rule);
  } catch (Fault& fault) {
    if ((fault.code == ErrorCode::kDivisionByZero && fault.where == site::kMeans) ||
        (fault.code == ErrorCode::kRangeCheck && fault.where == site::kTooManyPeriods))
      describeReadings(state, rule, fault);
    throw;
  }
  state.findings = reviewRun({state.measurement.series, state.table, state.summary, state.guideLengthCm, rule,
                              state.measurement.secondNumberLines, state.measurement.firstSecondNumber,
                              state.extremumDistance, state.smoothWindowUsed});
}

// With a guide given: the run against the guide's TE10 theory, and its warnings
// after the run's own. Apart from analyse so that a run without a guide
// carries none of it.
[[gnu::cold, gnu::noinline]] void compareGuide(RunState& state, const RunOptions& options) {
  // The fit of the whole pattern gives the guide wavelength and the attenuation
  // where it has a result; the extremes' spacings and the periods' mean where not.
  MeasuredWavelength measured{};
  Real attenuation = state.summary.meanA;
  if (options.stepMm > 0.0) {
    ensureFit(state, options);
    measured = state.fit->converged ? fittedWavelength(*state.fit)
                                    : measuredWavelength(guideWavelength(state.table, options.stepMm), options.stepMm);
    if (state.fit->converged) attenuation = state.fit->attenuation.value;
  }
  state.theory = compareWithTheory(options.guide, measured, attenuation);
  const std::vector<Finding> findings = theoryFindings(*state.theory);
  state.findings.insert(state.findings.end(), findings.begin(), findings.end());
}

// With --short-minimum: the load's impedance from the pattern's minima and the
// short's, referred to the load through the walls' loss where the guide
// gives it, in ohms of the impedance given or of the guide's TE10 wave
// impedance. A pattern the readings do not give is a warning instead.
[[gnu::cold, gnu::noinline]] void readImpedance(RunState& state, const RunOptions& options) {
  // The pattern's period from the readings' autocorrelation, which a walk
  // that skipped a cycle does not move; else from the periods' minima.
  // The fit of the whole pattern where it has a result: its minimum nearest the
  // short's. Else a sinusoid fitted here, from the readings' period.
  ensureFit(state, options);
  if (state.fit->converged)
    state.pattern = patternFromFit(*state.fit, options.stepMm, options.impedance.shortMinimumMm);
  const Real period = dominantPeriodOf(state.measurement.series);
  const MeasuredWavelength minima = measuredWavelength(guideWavelength(state.table, options.stepMm), options.stepMm);
  const Real guess = period > 0.0 ? 2.0 * period * options.stepMm : minima.known ? minima.valueMm : 0.0;
  if (!state.pattern.known && guess > 0.0)
    state.pattern = patternMinimum(state.measurement.series, options.stepMm, guess, options.rule.law);
  if (!state.pattern.known) {
    state.findings.push_back(
        {"impedance-not-read", guess > 0.0 ? "the load's impedance could not be read: the readings do not fit a "
                                             "standing wave near the guide wavelength they show"
                                           : "the load's impedance could not be read: it needs a guide wavelength, "
                                             "and the readings show none"});
    return;
  }
  ImpedanceSettings settings = options.impedance;
  if (state.theory) {
    if (settings.referenceOhm == 0.0 && state.theory->hasFrequency)
      settings.referenceOhm = state.theory->waveImpedanceOhm;
    if (state.theory->hasWall) {
      settings.attenuationNpPerMm =
          wallAttenuationNpPerM(options.guide.size, options.guide.frequencyGHz, options.guide.conductivity) / 1000.0;
      settings.lengthMm = state.guideLengthCm * 10.0;
    }
  }
  const LoadImpedance load = loadImpedance(state.pattern, settings);
  // A reflection of 1 or more at the load (a |G| near 1 referred through the
  // walls' loss) has no finite impedance to write.
  const FitQuantity* figures[] = {&load.distanceMm, &load.reflection, &load.phaseDeg, &load.real,
                                  &load.imag,       &load.realOhm,    &load.imagOhm};
  const bool finite = std::all_of(std::begin(figures), std::end(figures), [](const FitQuantity* figure) {
    return std::isfinite(figure->value) && std::isfinite(figure->low) && std::isfinite(figure->high);
  });
  if (!finite || !(load.reflection.value < 1.0)) {
    state.findings.push_back({"impedance-not-read",
                              "the load's impedance could not be read: its reflection comes to 1 or more at the load"});
    return;
  }
  state.impedance = load;
}

ExportInput exportInput(const RunState& state, const RunOptions& options) {
  return ExportInput{
      .measurement = state.measurement,
      .table = state.table,
      .summary = state.summary,
      .extremumDistance = state.extremumDistance,
      .guideLengthCm = state.guideLengthCm,
      .measurementName = state.measurementName,
      .reportName = state.reportName,
      .plotName = state.plotName,
      .warnings = state.findings,
      .uncertainty = attenuationUncertainty(state.table),
      .suggestion = state.suggestion,
      .stepMm = options.stepMm,
      .wavelength = options.stepMm > 0.0 ? guideWavelength(state.table, options.stepMm) : GuideWavelength{},
      .rule = options.rule,
      .lengthUncertaintyCm = options.lengthUncertaintyCm,
      .loadUncertainty = options.loadUncertainty,

      .smoothed = state.smoothWindowUsed > 1 ? &state.smoothed : nullptr,
      .smoothWindow = state.smoothWindow,
      .smoothWindowUsed = state.smoothWindowUsed,
      .suggested = state.suggested,
      .theory = state.theory ? &*state.theory : nullptr,
      .windowSuggested = state.windowSuggested,
      .fit = state.fit,
      .unit = options.unit,
      .pattern = state.impedance ? &state.pattern : nullptr,
      .impedance = state.impedance ? &*state.impedance : nullptr,
      .impedanceSettings = options.impedance};
}

// The chart, the JSON and the CSV file, for the run that names any of them.
// Apart from the dialogue so that every other run's stack stays shallow: the
// exports' records take kilobytes of it.
[[gnu::noinline]] void writeNamedOutputs(const RunFiles& files, RunState& state, const RunOptions& options) {
  const bool exporting = !options.jsonName.empty() || !options.csvName.empty();
  ensureFit(state, options);
  // The outputs named on the command line, each guarded against the run's
  // files as they stand then and against every output written before it.
  std::vector<GuardedFile> written;
  const auto guardedNow = [&] {
    std::vector<GuardedFile> guarded = guardedFiles(files, state);
    guarded.insert(guarded.end(), written.begin(), written.end());
    return guarded;
  };
  if (!options.chartName.empty()) {
    const FileIdentity chartFile =
        writeOutput(files, options.chartName, site::kChartSites, guardedNow(), [&](TextSink& chart) {
          writeChart(chart, ChartInput{state.measurement, state.table, state.summary, state.guideLengthCm,
                                       state.extremumDistance, state.findings, state.suggestion, options.stepMm,
                                       state.smoothWindowUsed > 1 ? &state.smoothed : nullptr, state.smoothWindowUsed,
                                       state.suggested, state.windowSuggested, state.fit ? &*state.fit : nullptr,
                                       options.unit});
        });
    written.push_back({chartFile, FileKind::kChart});
  }
  if (!exporting && options.smithName.empty()) return;
  const ExportInput exported = exportInput(state, options);
  if (!options.jsonName.empty()) {
    const FileIdentity jsonFile = writeOutput(files, options.jsonName, site::kJsonSites, guardedNow(),
                                              [&](TextSink& json) { writeJson(json, exported); });
    written.push_back({jsonFile, FileKind::kJson});
  }
  if (!options.csvName.empty()) {
    const FileIdentity csvFile = writeOutput(files, options.csvName, site::kCsvSites, guardedNow(),
                                             [&](TextSink& csv) { writeCsv(csv, exported, options.csvDialect); });
    written.push_back({csvFile, FileKind::kCsv});
  }
  if (!options.smithName.empty()) {
    writeOutput(files, options.smithName, site::kSmithSites, guardedNow(), [&](TextSink& smith) {
      writeSmithChart(smith, SmithInput{.measurement = state.measurement,
                                        .impedance = state.impedance ? &*state.impedance : nullptr,
                                        .pattern = state.impedance ? &state.pattern : nullptr,
                                        .settings = options.impedance});
    });
  }
}

// The phases of the run, in their order.
void runPhases(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state, options);
  askFileName(console, options, Answer::kInput, state, FileKind::kMeasurement);
  state.measurementName = state.nameField;
  state.measurementFile = files.loadMeasurement(state.nameField, state.measurement);
  analyse(state, options);
  if (options.guide.size.widthMm > 0.0) compareGuide(state, options);
  if (options.impedanceAsked) readImpedance(state, options);
  askFileName(console, options, Answer::kReport, state, FileKind::kReport);
  state.reportName = state.nameField;
  state.reportFile =
      writeOutput(files, state.reportName, site::kReportSites, guardedFiles(files, state), [&](TextSink& report) {
        writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
      });

  askFileName(console, options, Answer::kPlot, state, FileKind::kPlot);
  state.plotName = state.nameField;
  state.plotFile = writeOutput(files, state.plotName, site::kPlotSites, guardedFiles(files, state),
                               [&](TextSink& plot) { writePlotFile(plot, state.table); });

  if (!options.chartName.empty() || !options.jsonName.empty() || !options.csvName.empty() || !options.smithName.empty())
    writeNamedOutputs(files, state, options);
}

}  // namespace

void ensureFit(RunState& state, const RunOptions& options) {
  if (state.fit) return;
  if (!state.suggested) state.suggestion = suggestCut(state.measurement.series);
  FitInput input{.series = state.measurement.series,
                 .law = options.rule.law,
                 .guideLengthCm = state.guideLengthCm,
                 .loadReflection = referenceReflection(options.rule),
                 .lengthUncertaintyCm = options.lengthUncertaintyCm,
                 .loadUncertainty = options.loadUncertainty,
                 .stepMm = options.stepMm,
                 .startPeriod = state.suggestion.found ? state.suggestion.dominantPeriod : 0.0};
  state.fit = fitPattern(input);
  // The detector's law from the fit where it has a result: the other law's fit beside it.
  if (state.fit->converged) {
    input.law = otherLaw(input.law);
    reviewLawFits(*state.fit, fitPattern(input), state.findings);
  }
  const std::vector<Finding> fitFindings =
      reviewFit(*state.fit, state.summary, attenuationUncertainty(state.table).a, state.guideLengthCm);
  state.findings.insert(state.findings.end(), fitFindings.begin(), fitFindings.end());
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
  options.smithName = line.smithName;
}

RunFiles fileSystemFiles() {
  return RunFiles{
      .loadMeasurement = [](const std::string& name,
                            Measurement& measurement) { return loadMeasurementFile(name, measurement); },
      .createOutput =
          [](const std::string& name, const site::OutputSites& sites, std::span<const GuardedFile> guarded,
             FileIdentity& created) {
            return sinkToFd(createForWriting(name, sites.create, guarded, created), sites.write);
          },
      .closeOutput =
          [](TextSink& sink, const site::OutputSites& sites) {
            flush(sink);
            syncAndClose(sink.fd, sites.close);
          },
      .identify = identityOfName,
  };
}

void runDialogue(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  try {
    runPhases(console, files, state, options);
  } catch (Fault& fault) {
    fault.inputEndedAt = state.inputEndedAt;
    throw;
  }
}

[[gnu::cold]] std::string completionLine(const RunState& state, const RunOptions& options) {
  const int periods = state.table.periodCount;
  const std::string mean = trimmedReal(state.summary.meanA, 11);  // five significant digits
  const MeanUncertainty uncertainty = attenuationUncertainty(state.table).a;
  const std::string interval = uncertainty.hasInterval
                                   ? " \xC2\xB1 " + trimmedReal(uncertainty.halfWidth, 8) + " (95 %, scatter of " +
                                         formatInteger(periods) + " periods)"  // two significant digits
                                   : " (one period: no interval)";
  // Names are shown escaped: a name may hold a terminal's control sequences.
  std::vector<std::string> written{shownName(state.reportName), shownName(state.plotName)};
  for (const std::string* name : {&options.chartName, &options.jsonName, &options.csvName, &options.smithName})
    if (!name->empty()) written.push_back(shownName(*name));
  std::string files;
  for (std::size_t i = 0; i < written.size(); ++i)
    files.append(i == 0 ? "" : i + 1 == written.size() ? " and " : ", ").append(written[i]);
  std::string fitted;
  if (state.fit && state.fit->converged) {
    const FitQuantity& a = state.fit->attenuation;
    fitted = "; the fit gives " + trimmedReal(a.value, 11) + " dB/cm \xC2\xB1 " + trimmedReal(a.high - a.value, 8) +
             " (95 %)";
  } else if (state.fit) {
    fitted = "; the fit gave no result";
  }
  return "standwave: " + formatInteger(periods) + (periods == 1 ? " period" : " periods") + ", mean attenuation " +
         mean + " dB/cm" + interval + ", relative deviation " + fixedText(state.summary.devA * 100.0, 2, 1e12) + " %" +
         fitted + "; wrote " + files + "\n";
}

[[gnu::cold]] std::string warningLines(const std::vector<Finding>& findings) {
  std::string lines;
  for (const Finding& finding : findings) lines.append("standwave: warning: ").append(finding.text).append("\n");
  return lines;
}

[[gnu::cold]] std::string suggestionLine(const DistanceSuggestion& suggestion) {
  if (suggestion.drowned) {
    const std::string share = suggestion.ripple > 0.0
                                  ? " (about " + fixedText(100.0 * suggestion.noise / suggestion.ripple, 1, 1e12) +
                                        " % of the pattern's ripple) drowns the ripple"
                                  : " drowns the pattern's ripple";
    return "the noise" + share +
           ": no extremum distance and smoothing window cut one period per cycle; the fit of the whole pattern "
           "(with --json, --chart or --csv) uses every reading\n";
  }
  if (!suggestion.found) return "no period found in the readings: no extremum distance to suggest\n";
  return formatInteger(suggestion.distance) + " " + fixedText(suggestion.dominantPeriod, 1, 1e12) + " " +
         formatInteger(suggestion.window) +
         " (suggested extremum distance, dominant period in samples, smoothing window)\n";
}

}  // namespace standwave
