// Sentences in a language.
#include "common/message.h"

#include <utility>

namespace standwave {

namespace {

// Turns a Message and its values into one string in a given Language. renderMessage first makes a
// text of each value: kept as it is, looked up as a phrase, or joined by listText. It then looks
// up the sentence itself and has expandMessage put the texts in place. The separators and the tail
// of a list go through the same Language.
const char* sameText(const char* message) { return message; }

// Only a count of 1 takes the singular, so 0 takes the plural.
const char* englishForm(const char* one, const char* many, std::size_t count) { return count == 1 ? one : many; }

// A list in `language`: its items, then "and N more" for those not named.
std::string listText(const MessageValue& value, const Language& language) {
  std::string text;
  const std::size_t named = value.items.size();
  for (std::size_t i = 0; i < named; ++i) {
    // The last separator is " and " only when every item is named. Otherwise it stays a comma,
    // because the tail brings its own "and": a and b of 12 give "a, b and 10 more".
    if (i > 0)
      text += i + 1 == named && named == value.total ? language.one(marked(" and ")) : language.one(marked(", "));
    text += value.items[i];
  }
  if (named < value.total) {
    const std::string more = std::to_string(value.total - named);
    const std::string_view shown[] = {more};
    // TRANSLATORS: ends a list of which only the first items are named.
    const PluralText rest = markedPlural(" and %1$s more", " and %1$s more");
    // The form follows the number left out, not the total. Both English forms are alike, but a
    // translation may need different ones.
    expandMessage(language.plural(rest.one, rest.many, value.total - named), shown,
                  [&text](std::string_view piece) { text.append(piece); });
  }
  return text;
}

}  // namespace

const Language& english() {
  static constexpr Language kEnglish{sameText, englishForm};
  return kEnglish;
}

MessageValue textValue(std::string text) { return {MessageValue::Kind::kText, std::move(text), {}, 0}; }

MessageValue phraseValue(std::string message) { return {MessageValue::Kind::kPhrase, std::move(message), {}, 0}; }

MessageValue listValue(std::vector<std::string> items, std::size_t total) {
  return {MessageValue::Kind::kList, {}, std::move(items), total};
}

Message pluralMessage(const char* one, const char* many, std::size_t count, std::vector<MessageValue> values) {
  return {one, many, count, std::move(values)};
}

std::string renderMessage(const Message& message, const Language& language) {
  // This vector owns the texts that the views below point into, so it must be complete before they
  // are made and outlive the expansion.
  std::vector<std::string> texts;
  texts.reserve(message.values.size());
  for (const MessageValue& value : message.values) {
    switch (value.kind) {
      case MessageValue::Kind::kText:
        texts.push_back(value.text);
        break;
      case MessageValue::Kind::kPhrase:
        texts.emplace_back(language.one(value.text.c_str()));
        break;
      case MessageValue::Kind::kList:
        texts.push_back(listText(value, language));
        break;
    }
  }
  const std::vector<std::string_view> views(texts.begin(), texts.end());
  // Without a plural form, count plays no part.
  const char* format =
      message.many != nullptr ? language.plural(message.one, message.many, message.count) : language.one(message.one);
  std::string text;
  expandMessage(format, views, [&text](std::string_view piece) { text.append(piece); });
  return text;
}

std::string expandedText(std::string_view format, std::initializer_list<std::string_view> values) {
  std::string text;
  expandMessage(format, std::span<const std::string_view>(values.begin(), values.size()),
                [&text](std::string_view piece) { text.append(piece); });
  return text;
}

}  // namespace standwave
