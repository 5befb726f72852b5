// Text from the user made safe for outputs that must be valid UTF-8 (the
// chart, the page, JSON and CSV) and for messages a person reads.
#pragma once

#include <array>
#include <cstddef>
#include <string>
#include <string_view>

namespace standwave {

// One step of decoding: a code point and the bytes it took. `valid` is false
// for a byte that begins no well-formed UTF-8 sequence (then `length` is 1 and
// `code` is the byte itself).
struct Utf8Step {
  char32_t code = 0;
  std::size_t length = 1;
  bool valid = false;
};

// Decodes the sequence at `pos` (which must lie inside `text`) by the
// well-formed byte sequences of UTF-8: no overlong forms, no surrogates,
// nothing above U+10FFFF, no truncated sequence.
Utf8Step decodeUtf8(std::string_view text, std::size_t pos);

// Valid UTF-8 that an XML 1.0 reader accepts, from any bytes: valid UTF-8 is
// kept; every byte that is no part of a valid sequence is taken as
// Windows-1252, what lab PCs write; its five undefined bytes, the C0 controls
// other than tab, LF and CR, and U+FFFE and U+FFFF become U+FFFD.
std::string toValidUtf8(std::string_view bytes);

// Code points that show nothing or change how text around them is shown: C1
// controls, the no-break space, the zero-width and direction marks, the line
// and paragraph separators, the word joiners and the BOM. A message shows
// them escaped so that a name reads as what it is.
bool isInvisible(char32_t code);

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

// `text` escaped as above, in a string of its own: every name or answer a
// message, warning or summary shows a person goes through here.
std::string shownName(std::string_view text);

}  // namespace standwave
