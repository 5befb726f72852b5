// The run driver: the console dialogue and the order of the phases.
#pragma once

#include <cstdint>

#include "analysis/period_table.h"
#include "common/real.h"
#include "common/text_sink.h"
#include "control/name_field.h"
#include "input/measurement_reader.h"
#include "input/text_source.h"

namespace standwave {

struct Console {
  TextSource input;
  TextSink output;
};

// Everything a run produces, filled phase by phase and never cleared.
struct RunState {
  std::int16_t extremumDistance = 0;
  Real guideLengthCm = 0.0;
  NameField nameField{};
  Measurement measurement;
  PeriodTable table;
  SeriesSummary summary;
};

// Asks for the extremum distance and the guide length. A malformed answer
// raises 106; at the end of input the remaining values are 0.
void askParameters(Console& console, RunState& state);

// The whole run, from the first prompt to the last file closed. Every fault
// is raised as a Fault and leaves the files as the phase it struck allows.
void runSession(Console& console, RunState& state);

}  // namespace standwave
