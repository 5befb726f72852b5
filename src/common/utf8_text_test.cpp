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

}  // namespace
}  // namespace standwave
