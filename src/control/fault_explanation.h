// The plain-language line that explains a fault to the operator.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/fault.h"

namespace standwave {

struct ExplanationText {
  std::array<char, 600> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};

// "standwave: " and what went wrong, naming the file or the answer involved,
// then LF. Built in a fixed buffer with no memory of its own, since the fault
// may be that memory ran out. Texts longer than a fault keeps end in "...";
// what a name or answer holds is shown as escapeForDisplay (common/utf8_text.h)
// shows it.
ExplanationText explainFault(const Fault& fault);

}  // namespace standwave
