// Placing values into messages, in English and in a made-up language.
#include "common/message.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

namespace standwave {
namespace {

TEST(MessageTest, ExpandsPositionalValuesInAnyOrder) {
  struct Case {
    const char* format;
    const char* expected;
  };
  const Case cases[] = {
      {"%1$s and %2$s", "one and two"},
      {"%2$s before %1$s", "two before one"},
      {"%1$s, %1$s again", "one, one again"},
      {"100 %% of %1$s", "100 % of one"},
      {"%3$s is missing", " is missing"},  // no such value
      {"a lone % stays, %s and %1$d too", "a lone % stays, %s and %1$d too"},
      {"ends in %", "ends in %"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(expandedText(c.format, {"one", "two"}), c.expected) << c.format;
}

// A language that shows each message in capitals, its plural picked by
// count == 2, to see that every part of a message goes through it.
const char* shout(const char* message) {
  static std::string held[8];
  static int next = 0;
  std::string& text = held[next++ % 8];
  text = message;
  for (std::size_t i = 0; i < text.size(); ++i)
    if (text[i] >= 'a' && text[i] <= 'z' && (i == 0 || text[i - 1] != '$'))
      text[i] = static_cast<char>(text[i] - 'a' + 'A');
  return text.c_str();
}
const char* shoutPlural(const char* one, const char* many, std::size_t count) { return shout(count == 2 ? one : many); }

TEST(MessageTest, RendersPluralsPhrasesAndListsInTheLanguage) {
  const Language shouting{shout, shoutPlural};
  Message message{"%1$s period: %2$s at %3$s",
                  "%1$s periods: %2$s at %3$s",
                  3,
                  {textValue("3 x"), phraseValue("the fit"), listValue({"1", "2", "3"}, 3)}};
  EXPECT_EQ(renderMessage(message, english()), "3 x periods: the fit at 1, 2 and 3");
  EXPECT_EQ(renderMessage(message, shouting), "3 x PERIODS: THE FIT AT 1, 2 AND 3");  // a text stays as it is
  message.count = 1;
  EXPECT_EQ(renderMessage(message, english()), "3 x period: the fit at 1, 2 and 3");
  const struct {
    MessageValue list;
    const char* expected;
  } lists[] = {
      {listValue({"a"}, 1), "a"},
      {listValue({"a", "b"}, 2), "a and b"},
      {listValue({"a", "b"}, 3), "a, b and 1 more"},
      {listValue({"a", "b"}, 12), "a, b and 10 more"},
  };
  for (const auto& c : lists)
    EXPECT_EQ(renderMessage({"%1$s", nullptr, 0, {c.list}}, english()), c.expected) << c.expected;
}

}  // namespace
}  // namespace standwave
