// Text from the user made safe for outputs that must be valid UTF-8 (the
// chart, the page, JSON and CSV) and for messages a person reads.
#pragma once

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

}  // namespace standwave
