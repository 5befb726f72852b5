// The in-memory run behind the web page.
#include "control/memory_run.h"

#include <new>
#include <optional>

#include "common/fault.h"
#include "common/sites.h"
#include "control/fault_explanation.h"
#include "control/memory_files.h"
#include "control/run.h"
#include "output/chart_writer.h"

namespace standwave {

MemoryResult runInMemory(const MemoryRequest& request) {
  MemoryResult result;
  MemoryFiles files;
  files.contents[request.measurementName] = request.measurement;
  RunState state;
  int faultAt = 0;  // the reading a fault of the measurement file was found at
  const auto endWith = [&](const Fault& fault) {
    if (fault.where == site::kReading) faultAt = fault.readingNumber;
    if (fault.where == site::kTooManyReadings) faultAt = kMaxSamples + 1;
    result.exitCode = static_cast<int>(fault.code);
    const FaultMessages messages = faultMessages(fault, circumstancesOf(state));
    result.console.append(messages.termination.view());
    result.explanation = std::string(messages.explanation.view());
    result.standardError.append(result.explanation);
    // A run without a period names the distance to try in its explanation,
    // and the page offers it; after any other fault the page offers none.
    if (fault.code == ErrorCode::kDivisionByZero && fault.where == site::kMeans)
      result.suggestion = state.result.suggestion.value_or(DistanceSuggestion{});
  };
  try {
    Console console{sourceFromMemory(request.answers), sinkToMemory(result.console)};
    // Every prompt is flushed as it is written, so the console holds them all at a fault too.
    RunOptions options;
    options.outputNames = request.outputNames;
    options.stepMm = request.stepMm;
    options.smoothWindow = request.smoothWindow;
    options.guide = request.guide;
    options.unit = request.unit;
    options.rule = request.rule;
    options.lengthUncertaintyCm = request.lengthUncertaintyCm;
    options.loadUncertainty = request.loadUncertainty;
    options.impedanceAsked = request.impedanceAsked;
    options.impedance = request.impedance;
    options.distanceAuto = request.distanceAuto;
    if (const std::optional<Fault> fault = runToEnd(console, memoryFiles(files), state, options)) {
      endWith(*fault);
    } else {
      result.warnings = state.result.findings;
      result.standardError = warningLines(state.result.findings);
      result.uncertainty = state.result.uncertainty;
      // The page offers the suggestion of a run that showed it (the fit's
      // outputs) or took it, not one a finding asked for on the way.
      if (state.result.fit || state.result.suggested) result.suggestion = suggestionOf(state.result);
      result.fit = state.result.fit;
    }
  } catch (const Fault& fault) {
    endWith(fault);
  } catch (const std::bad_alloc&) {
    endWith(Fault(ErrorCode::kHeapOverflow, site::kMemory));
  }
  if (result.exitCode != 0 && !nameOf(request.outputNames, FileKind::kChart).empty() &&
      state.result.measurement.series.n > 0) {
    // What the readings were, for the page to show beside the fault: the
    // readings and the answers alone.
    RunResult readings;
    readings.settings.stepMm = request.stepMm;
    readings.settings.unit = request.unit;
    readings.measurement = state.result.measurement;
    readings.guideLengthCm = state.result.guideLengthCm;
    readings.extremumDistance = state.result.extremumDistance;
    try {
      TextSink sink = sinkToMemory(result.faultChart);
      writeReadingsChart(sink, readings, faultAt);
      flush(sink);
    } catch (...) {  // NOLINT(bugprone-empty-catch): the fault is told without its picture
      result.faultChart.clear();
    }
  }
  for (const std::string& name : files.created) result.files.push_back({name, files.contents.at(name)});
  result.periodCount = state.result.table.periodCount;
  return result;
}

}  // namespace standwave
