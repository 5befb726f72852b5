// The run driver.
#include "control/run.h"

#include "analysis/period_extraction.h"
#include "common/file_system.h"
#include "input/text_rules.h"
#include "output/plot_writer.h"
#include "output/report_writer.h"

namespace standwave {

namespace {

constexpr Location kExtremumDistanceSite{subsystem::kControl, 0x0001};
constexpr Location kGuideLengthSite{subsystem::kControl, 0x0002};
constexpr Location kReportCreateSite{subsystem::kControl, 0x0020};
constexpr Location kReportWriteSite{subsystem::kControl, 0x0021};
constexpr Location kReportCloseSite{subsystem::kControl, 0x0022};
constexpr Location kPlotCreateSite{subsystem::kControl, 0x0030};
constexpr Location kPlotWriteSite{subsystem::kControl, 0x0031};
constexpr Location kPlotCloseSite{subsystem::kControl, 0x0032};

void prompt(Console& console, const char* text) {
  put(console.output, text);
  flush(console.output);
}

// Asks for the file's name, creates it empty, lets `write` fill it and closes
// it. On a fault the file stays as far as it was written.
template <typename Writer>
void writeOutputFile(Console& console, const RunFiles& files, RunState& state, FileKind kind, const OutputSites& sites,
                     Writer write) {
  readFileName(console.input, console.output, state.nameField, kind);
  TextSink sink = files.createOutput(fileNameOf(state.nameField), sites);
  write(sink);
  files.closeOutput(sink, sites);
}

// Asks for the extremum distance and the guide length. A malformed answer
// raises 106; at the end of input the remaining values are 0.
void askParameters(Console& console, RunState& state) {
  prompt(console, "valoarea distantei dintre un max si un min consecutiv:");
  state.extremumDistance = readInteger(console.input, kExtremumDistanceSite);
  skipLine(console.input);
  prompt(console, "lungimea ghidului in cm:");
  state.guideLengthCm = readReal(console.input, kGuideLengthSite);
  skipLine(console.input);
}

}  // namespace

RunFiles fileSystemFiles() {
  return RunFiles{
      .loadMeasurement = loadMeasurementFile,
      .createOutput =
          [](const std::string& name, const OutputSites& sites) {
            return sinkToFd(createForWriting(name, sites.create), sites.write);
          },
      .closeOutput =
          [](TextSink& sink, const OutputSites& sites) {
            flush(sink);
            closeWritten(sink.fd, sites.close);
          },
  };
}

void runSession(Console& console, const RunFiles& files, RunState& state) {
  askParameters(console, state);
  readFileName(console.input, console.output, state.nameField, FileKind::kMeasurement);
  files.loadMeasurement(fileNameOf(state.nameField), state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table, state.summary);
  writeOutputFile(
      console, files, state, FileKind::kReport, {kReportCreateSite, kReportWriteSite, kReportCloseSite},
      [&](TextSink& report) { writeReport(report, state.nameField, state.measurement, state.table, state.summary); });
  writeOutputFile(console, files, state, FileKind::kPlot, {kPlotCreateSite, kPlotWriteSite, kPlotCloseSite},
                  [&](TextSink& plot) { writePlotFile(plot, state.table); });
}

}  // namespace standwave
