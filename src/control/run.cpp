// The run driver.
#include "control/run.h"

#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "control/prompts.h"
#include "input/text_rules.h"
#include "output/chart_writer.h"
#include "output/number_format.h"
#include "output/plot_writer.h"
#include "output/report_writer.h"
#include "platform/platform.h"

namespace standwave {

namespace {

void prompt(Console& console, std::string_view text) {
  put(console.output, text);
  flush(console.output);
}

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
template <typename Read>
auto ask(Console& console, const std::optional<std::string>& given, std::string_view promptText, Read read) {
  if (!given) {
    prompt(console, promptText);
    return read(console.input);
  }
  const std::string bytes = *given + "\n";
  TextSource source = sourceFromMemory(bytes);
  return read(source);
}

// Asks for the extremum distance and the guide length. A malformed answer
// raises 106; at the end of input the remaining values are 0.
void askParameters(Console& console, RunState& state, const RunOptions& options) {
  state.extremumDistance = ask(console, options.answers[static_cast<std::size_t>(Answer::kDistance)], kDistancePrompt,
                               [](TextSource& source) {
                                 const std::int16_t value = readInteger(source, site::kExtremumDistance);
                                 skipLine(source);
                                 return value;
                               });
  state.guideLengthCm =
      ask(console, options.answers[static_cast<std::size_t>(Answer::kLength)], kLengthPrompt, [](TextSource& source) {
        const Real value = readReal(source, site::kGuideLength);
        skipLine(source);
        return value;
      });
}

// Fills the name field for `kind`, at its prompt or from the answer given.
void askFileName(Console& console, const RunOptions& options, Answer answer, RunState& state, FileKind kind) {
  const std::optional<std::string>& given = options.answers[static_cast<std::size_t>(answer)];
  if (!given) {
    readFileName(console.input, console.output, state.nameField, kind);
    return;
  }
  const std::string bytes = *given + "\n";
  TextSource source = sourceFromMemory(bytes);
  std::string unshown;  // the prompt of a question already answered
  TextSink noPrompt = sinkToMemory(unshown);
  readFileName(source, noPrompt, state.nameField, kind);
}

}  // namespace

RunFiles fileSystemFiles() {
  return RunFiles{
      .loadMeasurement = loadMeasurementFile,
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
  };
}

void runDialogue(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state, options);
  askFileName(console, options, Answer::kInput, state, FileKind::kMeasurement);
  state.measurementFile = files.loadMeasurement(state.nameField, state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table);
  summarizeSeries(state.table, state.guideLengthCm, state.summary);
  askFileName(console, options, Answer::kReport, state, FileKind::kReport);
  state.reportName = state.nameField;
  const GuardedFile forReport[] = {{state.measurementFile, FileKind::kMeasurement}};
  state.reportFile = writeOutput(files, state.reportName, site::kReportSites, forReport, [&](TextSink& report) {
    writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
  });

  askFileName(console, options, Answer::kPlot, state, FileKind::kPlot);
  state.plotName = state.nameField;
  const GuardedFile forPlot[] = {{state.measurementFile, FileKind::kMeasurement},
                                 {state.reportFile, FileKind::kReport}};
  state.plotFile = writeOutput(files, state.plotName, site::kPlotSites, forPlot,
                               [&](TextSink& plot) { writePlotFile(plot, state.table); });

  if (options.chartName.empty()) return;
  const GuardedFile forChart[] = {{state.measurementFile, FileKind::kMeasurement},
                                  {state.reportFile, FileKind::kReport},
                                  {state.plotFile, FileKind::kPlot}};
  writeOutput(files, options.chartName, site::kChartSites, forChart, [&](TextSink& chart) {
    writeChart(chart,
               ChartInput{state.measurement, state.table, state.summary, state.guideLengthCm, state.extremumDistance});
  });
}

std::string completionLine(const RunState& state, const RunOptions& options) {
  const int periods = state.table.periodCount;
  std::string mean = formatReal(state.summary.meanA, 11);  // five significant digits
  mean.erase(0, mean.find_first_not_of(' '));
  const std::string files = options.chartName.empty()
                                ? state.reportName + " and " + state.plotName
                                : state.reportName + ", " + state.plotName + " and " + options.chartName;
  return "standwave: " + formatInteger(periods) + (periods == 1 ? " period" : " periods") + ", mean attenuation " +
         mean + " dB/cm; wrote " + files + "\n";
}

}  // namespace standwave
