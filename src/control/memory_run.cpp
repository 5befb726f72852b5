// The in-memory run behind the web page.
#include "control/memory_run.h"

#include <new>

#include "common/fault.h"
#include "common/sites.h"
#include "control/fault_explanation.h"
#include "control/memory_files.h"
#include "control/run.h"

namespace standwave {

MemoryResult runInMemory(const MemoryRequest& request) {
  MemoryResult result;
  MemoryFiles files;
  files.contents[request.measurementName] = request.measurement;
  RunState state;
  const auto endWith = [&](const Fault& fault) {
    result.exitCode = static_cast<int>(fault.code);
    result.console.append(terminationMessage(fault).view());
    result.explanation = std::string(explainFault(fault).view());
    result.standardError.append(result.explanation);
    // A run without a period names the distance to try in its explanation,
    // and the page offers it; after any other fault the page offers none.
    if (fault.code == ErrorCode::kDivisionByZero && fault.where == site::kMeans) result.suggestion = state.suggestion;
  };
  try {
    Console console{sourceFromMemory(request.answers), sinkToMemory(result.console)};
    // Every prompt is flushed as it is written, so the console holds them all at a fault too.
    RunOptions options{request.chartName, {}, request.stepMm, request.jsonName, request.csvName};
    options.smoothWindow = request.smoothWindow;
    options.guide = request.guide;
    options.unit = request.unit;
    options.rule = request.rule;
    options.lengthUncertaintyCm = request.lengthUncertaintyCm;
    options.loadUncertainty = request.loadUncertainty;
    options.impedanceAsked = request.impedanceAsked;
    options.impedance = request.impedance;
    runDialogue(console, memoryFiles(files), state, options);
    result.warnings = state.findings;
    result.standardError = warningLines(state.findings);
    result.uncertainty = attenuationUncertainty(state.table);
    result.suggestion = state.suggestion;
    result.fit = state.fit;
  } catch (const Fault& fault) {
    endWith(fault);
  } catch (const std::bad_alloc&) {
    endWith(Fault(ErrorCode::kHeapOverflow, site::kMemory));
  }
  for (const std::string& name : files.created) result.files.push_back({name, files.contents.at(name)});
  result.periodCount = state.table.periodCount;
  return result;
}

}  // namespace standwave
