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

// These six functions bring writers with different parameters to the one signature the table's
// `write` holds, so a caller can write any output without knowing its kind.
void report(TextSink& sink, const RunResult& result, const RunOptions&) {
  writeReport(sink, nameRow(result.reportName), result.measurement, result.table, result.summary);
}
void plot(TextSink& sink, const RunResult& result, const RunOptions&) { writePlotFile(sink, result.table); }
void chart(TextSink& sink, const RunResult& result, const RunOptions&) { writeChart(sink, result); }
void json(TextSink& sink, const RunResult& result, const RunOptions&) { writeJson(sink, result); }
// The one writer that needs the options: the dialect is a choice of form and is not part of the
// result.
void csv(TextSink& sink, const RunResult& result, const RunOptions& options) {
  writeCsv(sink, result, options.csvDialect);
}
void smith(TextSink& sink, const RunResult& result, const RunOptions&) { writeSmithChart(sink, result); }

// The order of the rows is the order of writing. An empty option marks an output named at a
// prompt, and the empty suffix keeps the Smith chart out of a batch.
constexpr std::array<OutputRow, 6> kOutputs{{
    {FileKind::kReport, site::kReportSites, marked("the report"), "", ".report.txt", report},
    {FileKind::kPlot, site::kPlotSites, marked("the plot file"), "", ".plot.txt", plot},
    {FileKind::kChart, site::kChartSites, marked("the chart"), "--chart", ".svg", chart},
    {FileKind::kJson, site::kJsonSites, marked("the JSON file"), "--json", ".json", json},
    {FileKind::kCsv, site::kCsvSites, marked("the CSV file"), "--csv", ".csv", csv},
    {FileKind::kSmith, site::kSmithSites, marked("the Smith chart"), "--smith", "", smith},
}};

// The options keep each output's name at its kind: a kind past the count would have no place.
static_assert(std::all_of(kOutputs.begin(), kOutputs.end(),
                          [](const OutputRow& row) { return static_cast<int>(row.kind) < kFileKindCount; }),
              "kFileKindCount must stay one past the last FileKind");

}  // namespace

std::span<const OutputRow> runOutputs() { return kOutputs; }

// The pointer is into the constant table, so it stays valid for the whole program and can be
// compared by address.
const OutputRow* outputOfKind(FileKind kind) {
  const auto* const found =
      std::find_if(kOutputs.begin(), kOutputs.end(), [kind](const OutputRow& row) { return row.kind == kind; });
  return found == kOutputs.end() ? nullptr : found;
}

// The reference is into `options` or `state`, which must outlive its use. Any row without an
// option that is not the report gets the plot file's name, so a third output named at a prompt
// would need its own case here.
const std::string& outputName(const OutputRow& row, const RunState& state, const RunOptions& options) {
  if (!row.option.empty()) return nameOf(options.outputNames, row.kind);
  return row.kind == FileKind::kReport ? state.result.reportName : state.result.plotName;
}

}  // namespace standwave
