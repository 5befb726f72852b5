// The run driver.
#include "control/run.h"

#include "analysis/period_extraction.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "input/text_rules.h"
#include "output/chart_writer.h"
#include "output/number_format.h"
#include "output/plot_writer.h"
#include "output/report_writer.h"
#include "platform/platform.h"

namespace standwave {

namespace {

void prompt(Console& console, const char* text) { promptFor(console.input, console.output, text, false); }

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
  prompt(console, "valoarea distantei dintre un max si un min consecutiv:");
  state.extremumDistance = readInteger(console.input, site::kExtremumDistance);
  skipLine(console.input);
  prompt(console, "lungimea ghidului in cm:");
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

void runSession(Console& console, const RunFiles& files, RunState& state, const RunOptions& options) {
  askParameters(console, state);
  readFileName(console.input, console.output, state.nameField, FileKind::kMeasurement);
  state.measurementFile = files.loadMeasurement(fileNameOf(state.nameField), state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table, state.summary);
  readFileName(console.input, console.output, state.nameField, FileKind::kReport);
  state.reportName = fileNameOf(state.nameField);
  const GuardedFile forReport[] = {{state.measurementFile, RunFileRole::kMeasurement}};
  state.reportFile = writeOutput(files, state.reportName, site::kReportSites, forReport, [&](TextSink& report) {
    writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
  });

  readFileName(console.input, console.output, state.nameField, FileKind::kPlot);
  state.plotName = fileNameOf(state.nameField);
  const GuardedFile forPlot[] = {{state.measurementFile, RunFileRole::kMeasurement},
                                 {state.reportFile, RunFileRole::kReport}};
  state.plotFile = writeOutput(files, state.plotName, site::kPlotSites, forPlot,
                               [&](TextSink& plot) { writePlotFile(plot, state.table); });

  if (options.chartName.empty()) return;
  const GuardedFile forChart[] = {{state.measurementFile, RunFileRole::kMeasurement},
                                  {state.reportFile, RunFileRole::kReport},
                                  {state.plotFile, RunFileRole::kPlot}};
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
