// Sentences for a person, kept as a catalog's message and its values, so that
// each can be shown in English or in the user's language.
#pragma once

#include <cstddef>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace standwave {

// Marks `text` as a message of the catalog without translating it (the
// xgettext keyword "marked"); a message is translated only when it is shown.
constexpr const char* marked(const char* text) { return text; }

// How a message becomes text in one language: the catalog's lookups. Both
// give back their argument (or the form for `count`) when nothing is found.
struct Language {
  const char* (*one)(const char* message);
  const char* (*plural)(const char* one, const char* many, std::size_t count);
};

// English: the messages as they are written in the sources.
const Language& english();

// One value of a message: a text shown as it is, a phrase of the catalog
// (translated as the message is), or a list ("1, 2 and 3", "and 4 more").
struct MessageValue {
  enum class Kind { kText, kPhrase, kList };
  Kind kind = Kind::kText;
  std::string text;                // kText, kPhrase
  std::vector<std::string> items;  // kList: those named
  std::size_t total = 0;           // kList: how many there are in all
};

MessageValue textValue(std::string text);
MessageValue phraseValue(std::string message);
MessageValue listValue(std::vector<std::string> items, std::size_t total);

// A sentence: its catalog message with placeholders %1$s, %2$s ... (a
// translation may put them in any order) and "%%" for a percent sign; with
// `many`, the plural form chosen by `count`.
struct Message {
  const char* one = "";
  const char* many = nullptr;
  std::size_t count = 0;
  std::vector<MessageValue> values;
};

// The message of `one` and its plural `many` (the xgettext keyword
// "pluralMessage:1,2"), the form chosen by `count`.
Message pluralMessage(const char* one, const char* many, std::size_t count, std::vector<MessageValue> values);

// A singular and plural pair of the catalog, marked (the keyword
// "markedPlural:1,2") for a lookup made later.
struct PluralText {
  const char* one;
  const char* many;
};
constexpr PluralText markedPlural(const char* one, const char* many) { return {one, many}; }

// `message` in `language`.
std::string renderMessage(const Message& message, const Language& language);

// Hands `format` to `put` with %N$s replaced by values[N - 1] (nothing when
// there is no such value) and %% by %; any other byte as it is. Uses no
// memory of its own, for the explanation of a fault.
template <typename Put>
void expandMessage(std::string_view format, std::span<const std::string_view> values, Put put) {
  std::size_t plain = 0;
  for (std::size_t pos = 0; pos < format.size(); ++pos) {
    if (format[pos] != '%' || pos + 1 >= format.size()) continue;
    if (format[pos + 1] == '%') {
      put(format.substr(plain, pos + 1 - plain));
      plain = ++pos + 1;
      continue;
    }
    std::size_t end = pos + 1;
    std::size_t index = 0;
    while (end < format.size() && format[end] >= '0' && format[end] <= '9' && index < 100)
      index = index * 10 + static_cast<std::size_t>(format[end++] - '0');
    if (end + 1 >= format.size() || end == pos + 1 || format[end] != '$' || format[end + 1] != 's') continue;
    put(format.substr(plain, pos - plain));
    if (index >= 1 && index <= values.size()) put(values[index - 1]);
    pos = end + 1;
    plain = pos + 1;
  }
  put(format.substr(plain));
}

// The same into a string.
std::string expandedText(std::string_view format, std::initializer_list<std::string_view> values);

}  // namespace standwave
