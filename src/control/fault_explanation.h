// The plain-language line that explains a fault to the operator.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "common/fault.h"
#include "common/utf8_text.h"

namespace standwave {

struct ExplanationText {
  std::array<char, 600> bytes{};
  std::size_t size = 0;
  std::string_view view() const { return {bytes.data(), size}; }
};

// "standwave: " and what went wrong, naming the file or the answer involved,
// then LF. Built in a fixed buffer with no memory of its own, since the fault
// may be that memory ran out. Texts longer than a fault keeps end in "...";
// what a name or answer holds is shown as escapeForDisplay shows it.
ExplanationText explainFault(const Fault& fault);

// Hands `text` to `put` piece by piece as a person should see it: a byte
// below 0x20, 0x7F and a byte that is no part of valid UTF-8 as \xNN, a code
// point that shows nothing or reformats the text (isInvisible) as \u{XXXX},
// a backslash as \\, everything else as it is. No terminal control sequence
// survives. Uses no memory of its own.
template <typename Put>
void escapeForDisplay(std::string_view text, Put put) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (std::size_t pos = 0; pos < text.size();) {
    const Utf8Step step = decodeUtf8(text, pos);
    if (!step.valid || step.code < 0x20 || step.code == 0x7F) {
      const auto byte = static_cast<unsigned char>(text[pos]);
      const std::array<char, 4> escape{'\\', 'x', kHex[byte >> 4], kHex[byte & 0xF]};
      put(std::string_view(escape.data(), escape.size()));
    } else if (isInvisible(step.code)) {
      std::array<char, 12> escape{'\\', 'u', '{'};
      std::size_t used = 3;
      for (int shift = step.code > 0xFFFF ? 20 : 12; shift >= 0; shift -= 4)
        escape[used++] = kHex[(step.code >> shift) & 0xF];
      escape[used++] = '}';
      put(std::string_view(escape.data(), used));
    } else if (step.code == '\\') {
      put("\\\\");
    } else {
      put(text.substr(pos, step.length));
    }
    pos += step.length;
  }
}

// `name` escaped as above, for lines written outside a fault.
std::string shownName(std::string_view name);

}  // namespace standwave
