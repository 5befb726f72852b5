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

void prompt(Console& console, const char* text) {
  put(console.output, text);
  flush(console.output);
}

bool isSiteOf(const OutputSites& sites, Location where) {
  return where == sites.create || where == sites.write || where == sites.close;
}

// Asks for the file's name, creates it empty (unless it would replace one of
// `guarded`), lets `write` fill it and closes it; returns which file it was.
// On a fault the file stays as far as it was written, and the fault names it.
template <typename Writer>
FileIdentity writeOutputFile(Console& console, const RunFiles& files, RunState& state, FileKind kind,
                             const OutputSites& sites, std::span<const GuardedFile> guarded, Writer write) {
  readFileName(console.input, console.output, state.nameField, kind);
  const std::string& name = fileNameOf(state.nameField);
  FileIdentity created;
  try {
    TextSink sink = files.createOutput(name, sites, guarded, created);
    write(sink);
    files.closeOutput(sink, sites);
  } catch (Fault& fault) {
    if (isSiteOf(sites, fault.where)) assignText(fault.fileName, name);
    throw;
  }
  return created;
}

// Writes the chart under the name from the command line, never over one of
// the run's own files; a fault names the chart.
void writeChartFile(const RunFiles& files, const RunState& state, const std::string& name) {
  const OutputSites sites{site::kChartCreate, site::kChartWrite, site::kChartClose};
  const GuardedFile guarded[] = {{state.measurementFile, RunFileRole::kMeasurement},
                                 {state.reportFile, RunFileRole::kReport},
                                 {state.plotFile, RunFileRole::kPlot}};
  FileIdentity created;
  try {
    TextSink sink = files.createOutput(name, sites, guarded, created);
    writeChart(sink,
               ChartInput{state.measurement, state.table, state.summary, state.guideLengthCm, state.extremumDistance});
    files.closeOutput(sink, sites);
  } catch (Fault& fault) {
    if (isSiteOf(sites, fault.where)) assignText(fault.fileName, name);
    throw;
  }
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
          [](const std::string& name, const OutputSites& sites, std::span<const GuardedFile> guarded,
             FileIdentity& created) {
            return sinkToFd(createForWriting(name, sites.create, guarded, created), sites.write);
          },
      .closeOutput =
          [](TextSink& sink, const OutputSites& sites) {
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
  const GuardedFile forReport[] = {{state.measurementFile, RunFileRole::kMeasurement}};
  state.reportFile =
      writeOutputFile(console, files, state, FileKind::kReport,
                      {site::kReportCreate, site::kReportWrite, site::kReportClose}, forReport, [&](TextSink& report) {
                        writeReport(report, nameRow(state.nameField), state.measurement, state.table, state.summary);
                      });
  state.reportName = fileNameOf(state.nameField);
  const GuardedFile forPlot[] = {{state.measurementFile, RunFileRole::kMeasurement},
                                 {state.reportFile, RunFileRole::kReport}};
  state.plotFile =
      writeOutputFile(console, files, state, FileKind::kPlot, {site::kPlotCreate, site::kPlotWrite, site::kPlotClose},
                      forPlot, [&](TextSink& plot) { writePlotFile(plot, state.table); });
  state.plotName = fileNameOf(state.nameField);
  if (!options.chartName.empty()) writeChartFile(files, state, options.chartName);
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
