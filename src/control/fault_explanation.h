// The plain-language line that explains a fault to the operator.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "analysis/run_result.h"
#include "common/fault.h"
#include "platform/language.h"

namespace standwave {

struct ExplanationText {
  std::array<char, 1024> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};

// What the run had learned when the fault ended it, which the explanation
// names beside the fault's own facts.
struct FaultCircumstances {
  ReadingsDiagnosis readings;  // after a run that found no period, or more than 30
  int inputEndedAt = -1;       // the Answer at which standard input ended; -1 when it did not
};

// "standwave: " and what went wrong, naming the file or the answer involved,
// then LF, in `language` (a file such as the batch summary keeps English;
// standard error the user's language). Built in a fixed buffer with no memory of its own, since the fault
// may be that memory ran out. Texts longer than a fault keeps end in "...";
// what a name or answer holds is shown as escapeForDisplay (common/utf8_text.h)
// shows it.
ExplanationText explainFault(const Fault& fault, const FaultCircumstances& circumstances = {},
                             const Language& language = userLanguage());

// What a fault ends a run with, the one step from a fault to its words: the
// termination message (for standard output) and the explanation (for
// standard error). Uses no memory of its own.
struct FaultMessages {
  TerminationText termination;
  ExplanationText explanation;
};
FaultMessages faultMessages(const Fault& fault, const FaultCircumstances& circumstances = {},
                            const Language& language = userLanguage());

}  // namespace standwave
