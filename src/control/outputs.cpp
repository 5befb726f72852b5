// The table of the run's outputs.
#include "control/outputs.h"

#include <algorithm>
#include <array>

#include "common/message.h"
#include "control/name_field.h"
#include "output/chart_writer.h"
#include "output/csv_writer.h"
#include "output/json_writer.h"
#include "output/plot_writer.h"
#include "output/report_writer.h"
#include "output/smith_writer.h"

namespace standwave {

namespace {

void report(TextSink& sink, const RunResult& result, const RunOptions&) {
  writeReport(sink, nameRow(result.reportName), result.measurement, result.table, result.summary);
}
void plot(TextSink& sink, const RunResult& result, const RunOptions&) { writePlotFile(sink, result.table); }
void chart(TextSink& sink, const RunResult& result, const RunOptions&) { writeChart(sink, result); }
void json(TextSink& sink, const RunResult& result, const RunOptions&) { writeJson(sink, result); }
void csv(TextSink& sink, const RunResult& result, const RunOptions& options) {
  writeCsv(sink, result, options.csvDialect);
}
void smith(TextSink& sink, const RunResult& result, const RunOptions&) { writeSmithChart(sink, result); }

constexpr std::array<OutputRow, 6> kOutputs{{
    {FileKind::kReport, site::kReportSites, marked("the report"), "", ".report.txt", nullptr, report},
    {FileKind::kPlot, site::kPlotSites, marked("the plot file"), "", ".plot.txt", nullptr, plot},
    {FileKind::kChart, site::kChartSites, marked("the chart"), "--chart", ".svg", &RunOptions::chartName, chart},
    {FileKind::kJson, site::kJsonSites, marked("the JSON file"), "--json", ".json", &RunOptions::jsonName, json},
    {FileKind::kCsv, site::kCsvSites, marked("the CSV file"), "--csv", ".csv", &RunOptions::csvName, csv},
    {FileKind::kSmith, site::kSmithSites, marked("the Smith chart"), "--smith", "", &RunOptions::smithName, smith},
}};

}  // namespace

std::span<const OutputRow> runOutputs() { return kOutputs; }

const OutputRow* outputOfKind(FileKind kind) {
  const auto* const found =
      std::find_if(kOutputs.begin(), kOutputs.end(), [kind](const OutputRow& row) { return row.kind == kind; });
  return found == kOutputs.end() ? nullptr : found;
}

void takeOutputNames(const OutputNames& names, RunOptions& options) {
  for (const OutputRow& row : kOutputs)
    if (row.name != nullptr) options.*row.name = nameOf(names, row.kind);
}

const std::string& outputName(const OutputRow& row, const RunState& state, const RunOptions& options) {
  if (row.name != nullptr) return options.*row.name;
  return row.kind == FileKind::kReport ? state.result.reportName : state.result.plotName;
}

}  // namespace standwave
