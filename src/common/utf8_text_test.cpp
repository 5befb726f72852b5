// Text that is not UTF-8 comes out as valid UTF-8 an XML reader accepts.
#include "common/utf8_text.h"

#include <gtest/gtest.h>

#include <string>

namespace standwave {
namespace {

struct Mended {
  const char* name;
  std::string bytes;
  std::string expected;
};

TEST(ToValidUtf8, KeepsUtf8AndTakesOtherBytesAsWindows1252) {
  const Mended cases[] = {
      {"ascii and tab", "Ghid WR-90\t0.1 dB/cm", "Ghid WR-90\t0.1 dB/cm"},
      {"valid two to four bytes", "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8A \xF4\x8F\xBF\xBD",
       "\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x8C\x8A \xF4\x8F\xBF\xBD"},
      {"windows-1252 text", "\xFC\xB1\xB0", "\xC3\xBC\xC2\xB1\xC2\xB0"},
      {"windows-1252 high block", "\x80\x85\x9F", "\xE2\x82\xAC\xE2\x80\xA6\xC5\xB8"},
      {"its undefined bytes", "\x81\x8D\x8F\x90\x9D", "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"lead bytes F5 to FF", "\xF5\xFF", "\xC3\xB5\xC3\xBF"},
      {"C0 and C1 lead bytes", "\xC0\xAF\xC1\xBF", "\xC3\x80\xC2\xAF\xC3\x81\xC2\xBF"},
      {"overlong three bytes", "\xE0\x80\xAF", "\xC3\xA0\xE2\x82\xAC\xC2\xAF"},
      {"surrogate", "\xED\xA0\x80", "\xC3\xAD\xC2\xA0\xE2\x82\xAC"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", "\xC3\xB4\xEF\xBF\xBD\xE2\x82\xAC\xE2\x82\xAC"},
      {"truncated at the end", "a\xE2\x82", "a\xC3\xA2\xE2\x80\x9A"},
      {"truncated before ascii",
       "\xC3"
       "A",
       "\xC3\x83"
       "A"},
      {"noncharacters", "\xEF\xBF\xBE\xEF\xBF\xBF", "\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"forbidden controls", std::string("a\0b\x01\x1F", 5),
       "a\xEF\xBF\xBD"
       "b\xEF\xBF\xBD\xEF\xBF\xBD"},
      {"line ends kept", "a\r\nb", "a\r\nb"},
  };
  for (const Mended& c : cases) {
    EXPECT_EQ(toValidUtf8(c.bytes), c.expected) << c.name;
  }
}

TEST(ToValidUtf8, OutputIsAlwaysValid) {
  // Every two-byte input: the output decodes as valid UTF-8 throughout.
  for (int first = 0; first < 256; ++first) {
    for (int second = 0; second < 256; ++second) {
      const std::string bytes{static_cast<char>(first), static_cast<char>(second)};
      const std::string mended = toValidUtf8(bytes);
      for (std::size_t pos = 0; pos < mended.size();) {
        const Utf8Step step = decodeUtf8(mended, pos);
        ASSERT_TRUE(step.valid) << first << ' ' << second;
        ASSERT_FALSE(step.code < 0x20 && step.code != '\t' && step.code != '\n' && step.code != '\r');
        pos += step.length;
      }
    }
  }
}

TEST(DecodeUtf8, ShowsWhereAValidSequenceEnds) {
  EXPECT_EQ(decodeUtf8("\xC2\xA0x", 0).code, U'\u00A0');
  EXPECT_EQ(decodeUtf8("\xC2\xA0x", 0).length, 2u);
  EXPECT_FALSE(decodeUtf8("\xA0", 0).valid);
  EXPECT_TRUE(isInvisible(0xFEFF));
  EXPECT_TRUE(isInvisible(0x9B));  // CSI, which a terminal may obey
  EXPECT_FALSE(isInvisible(U'\u00E9'));
}

// One form wherever a person reads a name: a message, a warning, a batch's
// summary. A C1 control is a code point that shows nothing, like the marks.
TEST(ShownName, EscapesWhatWouldNotPrintAsItself) {
  const struct {
    std::string text;
    const char* shown;
  } cases[] = {
      {"plain name.txt", "plain name.txt"},
      {"tab\there\x7F", "tab\\x09here\\x7F"},
      {std::string("nul\0", 4), "nul\\x00"},
      {"\x1B[2J\x1B]0;x\x07", "\\x1B[2J\\x1B]0;x\\x07"},
      {"C:\\dir\\f", "C:\\\\dir\\\\f"},
      {"lat\xC4\x83 \xE2\x82\xAC \xF0\x9F\x98\x80", "lat\xC4\x83 \xE2\x82\xAC \xF0\x9F\x98\x80"},  // UTF-8 kept
      {"csi\xC2\x9B"
       "31m",
       "csi\\u{009B}31m"},  // a C1 control
      {"12.5\xC2\xA0mV", "12.5\\u{00A0}mV"},
      {"\xEF\xBB\xBF"
       "10",
       "\\u{FEFF}10"},
      {"a\xE2\x80\x8B\xE2\x80\xAE\xE2\x81\xA0\xE2\x80\xA8"
       "b",
       "a\\u{200B}\\u{202E}\\u{2060}\\u{2028}b"},
      {"12.5\xA0mV", "12.5\\xA0mV"},              // a Windows-1252 byte
      {"bad\xFF\xC3", "bad\\xFF\\xC3"},           // not UTF-8, cut short
      {"over\xC0\xAF", "over\\xC0\\xAF"},         // an overlong slash
      {"sur\xED\xA0\x80", "sur\\xED\\xA0\\x80"},  // a surrogate
  };
  for (const auto& c : cases) EXPECT_EQ(shownName(c.text), c.shown);
}

}  // namespace
}  // namespace standwave
