// Test helper: a small check that a text is well-formed XML, so that the
// chart's tests need no XML library.
#pragma once

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

namespace standwave {

// Empty when `text` is one well-formed XML document (an optional declaration,
// one root element, balanced tags, quoted attributes, known entities), else
// what is wrong and where.
inline std::string xmlProblem(std::string_view text) {
  std::size_t at = 0;
  std::vector<std::string> open;
  bool rootSeen = false;
  const auto problem = [&](const char* what) { return std::string(what) + " at byte " + std::to_string(at); };
  const auto isNameChar = [](char c) {
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_' || c == ':' || c == '.';
  };
  const auto entityEnds = [&](std::size_t from) {  // from stands on '&'
    const std::size_t end = text.find(';', from);
    if (end == std::string_view::npos) return false;
    const std::string_view name = text.substr(from + 1, end - from - 1);
    if (name == "lt" || name == "gt" || name == "amp" || name == "quot" || name == "apos") return true;
    if (name.size() < 2 || name[0] != '#') return false;
    for (std::size_t i = 1; i < name.size(); ++i)
      if (std::isdigit(static_cast<unsigned char>(name[i])) == 0) return false;
    return true;
  };
  if (text.starts_with("<?xml")) {
    at = text.find("?>");
    if (at == std::string_view::npos) return problem("an unclosed declaration");
    at += 2;
  }
  while (at < text.size()) {
    const char c = text[at];
    if (c != '<') {
      if (open.empty() && std::isspace(static_cast<unsigned char>(c)) == 0) return problem("text outside the root");
      if (c == '&' && !entityEnds(at)) return problem("a bare '&'");
      ++at;
      continue;
    }
    const bool closing = at + 1 < text.size() && text[at + 1] == '/';
    std::size_t pos = at + (closing ? 2 : 1);
    const std::size_t nameStart = pos;
    while (pos < text.size() && isNameChar(text[pos])) ++pos;
    const std::string name(text.substr(nameStart, pos - nameStart));
    if (name.empty()) return problem("a tag without a name");
    if (closing) {
      while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
      if (pos >= text.size() || text[pos] != '>') return problem("a malformed closing tag");
      if (open.empty() || open.back() != name) return problem("a closing tag that does not match");
      open.pop_back();
      at = pos + 1;
      continue;
    }
    if (open.empty() && rootSeen) return problem("a second root element");
    for (;;) {
      while (pos < text.size() && std::isspace(static_cast<unsigned char>(text[pos])) != 0) ++pos;
      if (pos >= text.size()) return problem("an unclosed tag");
      if (text[pos] == '>' || text.substr(pos, 2) == "/>") break;
      const std::size_t attributeStart = pos;
      while (pos < text.size() && isNameChar(text[pos])) ++pos;
      if (pos == attributeStart || pos >= text.size() || text[pos] != '=') return problem("a malformed attribute");
      const char quote = pos + 1 < text.size() ? text[pos + 1] : '\0';
      if (quote != '"' && quote != '\'') return problem("an unquoted attribute");
      const std::size_t valueEnd = text.find(quote, pos + 2);
      if (valueEnd == std::string_view::npos) return problem("an unclosed attribute");
      for (std::size_t i = pos + 2; i < valueEnd; ++i) {
        if (text[i] == '<') return problem("a '<' in an attribute");
        if (text[i] == '&' && !entityEnds(i)) return problem("a bare '&' in an attribute");
      }
      pos = valueEnd + 1;
    }
    rootSeen = true;
    if (text[pos] == '>') {
      open.push_back(name);
      at = pos + 1;
    } else {
      at = pos + 2;
    }
  }
  if (!open.empty()) return "unclosed element <" + open.back() + ">";
  if (!rootSeen) return "no root element";
  return {};
}

}  // namespace standwave
