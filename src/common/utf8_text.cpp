// Decoding UTF-8 and mending text that is not.
#include "common/utf8_text.h"

#include <array>

namespace standwave {

namespace {

// Turns arbitrary bytes into code points and back into UTF-8. decodeUtf8 judges one sequence at a
// time and steps a single byte past anything malformed, so its callers make progress on any input.
// toValidUtf8 loops over it, reads the rejected bytes as Windows-1252, filters the result for XML
// and encodes it again. shownName takes the other way, escaping instead of mending.
constexpr char32_t kReplacement = 0xFFFD;

// Windows-1252 at 0x80 to 0x9F; 0 marks its five undefined bytes.
constexpr std::array<char32_t, 32> kWindows1252High = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                       0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                                       0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                       0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

char32_t fromWindows1252(unsigned char byte) {
  // Outside 0x80 to 0x9F a Windows-1252 byte equals its code point; inside, 0x85 reads entry 5,
  // U+2026.
  if (byte < 0x80 || byte >= 0xA0) return byte;
  const char32_t code = kWindows1252High[byte - 0x80u];
  return code == 0 ? kReplacement : code;
}

// What XML 1.0 may hold, with U+FFFD for the rest.
char32_t xmlCharacter(char32_t code) {
  if (code < 0x20 && code != '\t' && code != '\n' && code != '\r') return kReplacement;
  if (code == 0xFFFE || code == 0xFFFF) return kReplacement;
  return code;
}

// Does not check `code`: a surrogate would be encoded as it stands, so callers must pass only real
// characters. U+20AC takes the third branch and gives E2 82 AC.
void appendUtf8(std::string& out, char32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else if (code < 0x10000) {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (code >> 18));
    out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

}  // namespace

Utf8Step decodeUtf8(std::string_view text, std::size_t pos) {
  const auto byteAt = [&](std::size_t at) { return static_cast<unsigned char>(text[at]); };
  const unsigned char lead = byteAt(pos);
  if (lead < 0x80) return {lead, 1, true};
  std::size_t length = 0;
  char32_t code = 0;
  // The range the second byte must lie in shuts out overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned char low = 0x80;
  unsigned char high = 0xBF;
  // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return {lead, 1, false};
  }
  // Checked before any continuation byte is read; subtracting cannot wrap, since `pos` lies inside
  // the text.
  if (text.size() - pos < length) return {lead, 1, false};
  for (std::size_t k = 1; k < length; ++k) {
    const unsigned char next = byteAt(pos + k);
    const bool inRange = k == 1 ? next >= low && next <= high : next >= 0x80 && next <= 0xBF;
    // Only the lead is given up, so the byte that broke the sequence is decoded afresh: in C3 41
    // the 41 is still read as A.
    if (!inRange) return {lead, 1, false};
    code = (code << 6) | (next & 0x3Fu);
  }
  return {code, length, true};
}

std::string toValidUtf8(std::string_view bytes) {
  std::string out;
  // Only a starting size: a lone 0x80 grows to the three bytes of U+20AC.
  out.reserve(bytes.size());
  for (std::size_t pos = 0; pos < bytes.size();) {
    const Utf8Step step = decodeUtf8(bytes, pos);
    const char32_t code = step.valid ? step.code : fromWindows1252(static_cast<unsigned char>(bytes[pos]));
    appendUtf8(out, xmlCharacter(code));
    pos += step.length;
  }
  return out;
}

bool isInvisible(char32_t code) {
  // The first range takes in the C1 controls and, at 0xA0, the no-break space.
  return (code >= 0x80 && code <= 0xA0) || code == 0xAD || code == 0xFEFF || (code >= 0x200B && code <= 0x200F) ||
         code == 0x2028 || code == 0x2029 || (code >= 0x202A && code <= 0x202E) || (code >= 0x2060 && code <= 0x2064);
}

std::string shownName(std::string_view text) {
  std::string shown;
  // Each piece is copied at once, because an escape lies in a local array of escapeForDisplay that
  // is gone after the call.
  escapeForDisplay(text, [&shown](std::string_view piece) { shown.append(piece); });
  return shown;
}

}  // namespace standwave
