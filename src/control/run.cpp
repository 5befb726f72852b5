// The run driver.
#include "control/run.h"

#include <vector>

#include "analysis/distance_suggestion.h"
#include "analysis/period_extraction.h"
#include "analysis/series_summary.h"
#include "common/file_system.h"
#include "common/sites.h"
#include "control/prompts.h"
#include "input/text_rules.h"
#include "output/chart_writer.h"
#include "output/csv_writer.h"
#include "output/json_writer.h"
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

// What the JSON and CSV files are written from.
ExportInput exportInput(const RunState& state) {
  ExportInput input{.measurement = state.measurement,
                    .table = state.table,
                    .summary = state.summary,
                    .extremumDistance = state.extremumDistance,
                    .guideLengthCm = state.guideLengthCm,
                    .measurementName = state.measurementName,
                    .reportName = state.reportName,
                    .plotName = state.plotName};
  const DistanceSuggestion suggestion = suggestExtremumDistance(state.measurement.series);
  if (suggestion.found) input.suggestion = DistanceAdvice{suggestion.distance, suggestion.dominantPeriod};
  return input;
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
  state.measurementName = state.nameField;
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

  // The files named on the command line, each guarded against all before it.
  std::vector<GuardedFile> guarded{{state.measurementFile, FileKind::kMeasurement},
                                   {state.reportFile, FileKind::kReport},
                                   {state.plotFile, FileKind::kPlot}};
  if (!options.chartName.empty()) {
    const FileIdentity chartFile =
        writeOutput(files, options.chartName, site::kChartSites, guarded, [&](TextSink& chart) {
          writeChart(chart, ChartInput{state.measurement, state.table, state.summary, state.guideLengthCm,
                                       state.extremumDistance});
        });
    guarded.push_back({chartFile, FileKind::kChart});
  }
  if (options.jsonName.empty() && options.csvName.empty()) return;
  const ExportInput exported = exportInput(state);
  if (!options.jsonName.empty()) {
    const FileIdentity jsonFile = writeOutput(files, options.jsonName, site::kJsonSites, guarded,
                                              [&](TextSink& json) { writeJson(json, exported); });
    guarded.push_back({jsonFile, FileKind::kJson});
  }
  if (!options.csvName.empty()) {
    writeOutput(files, options.csvName, site::kCsvSites, guarded, [&](TextSink& csv) { writeCsv(csv, exported); });
  }
}

std::string completionLine(const RunState& state, const RunOptions& options) {
  const int periods = state.table.periodCount;
  std::string mean = formatReal(state.summary.meanA, 11);  // five significant digits
  mean.erase(0, mean.find_first_not_of(' '));
  std::vector<std::string> written{state.reportName, state.plotName};
  for (const std::string* name : {&options.chartName, &options.jsonName, &options.csvName})
    if (!name->empty()) written.push_back(*name);
  std::string files;
  for (std::size_t i = 0; i < written.size(); ++i)
    files.append(i == 0 ? "" : i + 1 == written.size() ? " and " : ", ").append(written[i]);
  return "standwave: " + formatInteger(periods) + (periods == 1 ? " period" : " periods") + ", mean attenuation " +
         mean + " dB/cm; wrote " + files + "\n";
}

}  // namespace standwave
