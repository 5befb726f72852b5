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
  };
}

void runDialogue(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state);
  readFileName(console.input, console.output, state.nameField, FileKind::kMeasurement);
  state.measurementFile = files.loadMeasurement(state.nameField, state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table);
  summarizeSeries(state.table, state.guideLengthCm, state.summary);
  readFileName(console.input, console.output, state.nameField, FileKind::kReport);
  state.reportName = state.nameField;
  const GuardedFile forReport[] = {{state.measurementFile, FileKind::kMeasurement}};
  state.reportFile = writeOutput(files, state.reportName, site::kReportSites, forReport, [&](TextSink& report) {
    writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
  });

  readFileName(console.input, console.output, state.nameField, FileKind::kPlot);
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
