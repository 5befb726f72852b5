// After a fault at a terminal: the command that gives the run's answers as
// options, so that one of them can be mended and the run repeated.
#pragma once

#include <string>
#include <string_view>

#include "common/fault.h"
#include "control/run.h"

namespace standwave {

// `text` as one word for the shell: as it is when it holds only characters
// that no shell gives a meaning (letters, digits and _@%+=:,./-), else quoted
// (POSIX single quotes; on Windows double quotes). Empty when the word cannot
// be written safely: it holds a control character, or, on Windows, a '"'.
std::string shellWord(std::string_view text);

// "standwave: to run again with these answers: standwave --distance N ..."
// and LF: every answer the run took (the one that ended it with a malformed
// number included, as typed), in the order of the prompts, then the chart,
// JSON, CSV and step options given; a blank name is left out. Empty when no
// answer was typed at its prompt (the command line already holds them all)
// and when a name cannot be written as a word.
std::string retryLine(const RunState& state, const RunOptions& options, const Fault& fault);

}  // namespace standwave
