// The run driver.
#include "control/run.h"

#include "analysis/period_extraction.h"
#include "input/text_rules.h"

namespace standwave {

namespace {

constexpr Location kExtremumDistanceSite{subsystem::kControl, 0x0001};
constexpr Location kGuideLengthSite{subsystem::kControl, 0x0002};

void prompt(Console& console, const char* text) {
  put(console.output, text);
  flush(console.output);
}

}  // namespace

void askParameters(Console& console, RunState& state) {
  prompt(console, "valoarea distantei dintre un max si un min consecutiv:");
  state.extremumDistance = readInteger(console.input, kExtremumDistanceSite);
  skipLine(console.input);
  prompt(console, "lungimea ghidului in cm:");
  state.guideLengthCm = readReal(console.input, kGuideLengthSite);
  skipLine(console.input);
}

void runSession(Console& console, RunState& state) {
  askParameters(console, state);
  readFileName(console.input, console.output, state.nameField, FileKind::kMeasurement);
  loadMeasurementFile(fileNameOf(state.nameField), state.measurement);
  extractPeriods(state.measurement.series, state.extremumDistance, state.guideLengthCm, state.table, state.summary);
}

}  // namespace standwave
