// The run driver.
#include "control/run.h"

#include <array>

#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "control/fault_explanation.h"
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

// The files no output may replace, as they stand when an output is created:
// the measurement file that was read and whatever its name leads to now, the
// outputs already written (empty before they are), and the files the
// console's streams lead to.
std::array<GuardedFile, 6> guardedFiles(const RunFiles& files, const RunState& state) {
  const FileIdentity named = files.identify ? files.identify(state.measurementName) : FileIdentity{};
  return {{{state.measurementFile, FileKind::kMeasurement},
           {named, FileKind::kMeasurement},
           {state.reportFile, FileKind::kReport},
           {state.plotFile, FileKind::kPlot},
           {state.standardOutputFile, FileKind::kStandardOutput},
           {state.standardErrorFile, FileKind::kStandardError}}};
}

// Asks for the extremum distance and the guide length. A malformed answer
// raises 106; at the end of input the remaining values are 0.
void askParameters(Console& console, RunState& state) {
  prompt(console, kDistancePrompt);
  state.extremumDistance = readInteger(console.input, site::kExtremumDistance);
  skipLine(console.input);
  prompt(console, kLengthPrompt);
  state.guideLengthCm = readReal(console.input, site::kGuideLength);
  skipLine(console.input);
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
      .identify = identityOfName,
  };
}

void runDialogue(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state);
  readFileName(console.input, console.output, state.nameField, FileKind::kMeasurement);
  state.measurementName = state.nameField;
  state.measurementFile = files.loadMeasurement(state.nameField, state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table);
  summarizeSeries(state.table, state.guideLengthCm, state.summary);
  readFileName(console.input, console.output, state.nameField, FileKind::kReport);
  state.reportName = state.nameField;
  state.reportFile =
      writeOutput(files, state.reportName, site::kReportSites, guardedFiles(files, state), [&](TextSink& report) {
        writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
      });

  readFileName(console.input, console.output, state.nameField, FileKind::kPlot);
  state.plotName = state.nameField;
  state.plotFile = writeOutput(files, state.plotName, site::kPlotSites, guardedFiles(files, state),
                               [&](TextSink& plot) { writePlotFile(plot, state.table); });

  if (options.chartName.empty()) return;
  writeOutput(files, options.chartName, site::kChartSites, guardedFiles(files, state), [&](TextSink& chart) {
    writeChart(chart,
               ChartInput{state.measurement, state.table, state.summary, state.guideLengthCm, state.extremumDistance});
  });
}

std::string completionLine(const RunState& state, const RunOptions& options) {
  const int periods = state.table.periodCount;
  std::string mean = formatReal(state.summary.meanA, 11);  // five significant digits
  mean.erase(0, mean.find_first_not_of(' '));
  // Names are shown escaped: a name may hold a terminal's control sequences.
  const std::string report = shownName(state.reportName);
  const std::string plot = shownName(state.plotName);
  const std::string files = options.chartName.empty() ? report + " and " + plot
                                                      : report + ", " + plot + " and " + shownName(options.chartName);
  return "standwave: " + formatInteger(periods) + (periods == 1 ? " period" : " periods") + ", mean attenuation " +
         mean + " dB/cm; wrote " + files + "\n";
}

}  // namespace standwave
