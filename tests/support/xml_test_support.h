// Test helper: whether a text is one well-formed XML document, as libxml2
// (what browsers' and rsvg's readers build on) parses it.
#pragma once

#include <string>
#include <string_view>

#if STANDWAVE_XML_PARSER
#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#endif

namespace standwave {

#if STANDWAVE_XML_PARSER
inline constexpr bool kXmlParser = true;

// Empty when `text` is one well-formed XML 1.0 document in UTF-8, else the
// parser's first complaint and its line.
inline std::string xmlProblem(std::string_view text) {
  xmlParserCtxtPtr context = xmlNewParserCtxt();
  if (context == nullptr) return "no parser context";
  const xmlDocPtr document = xmlCtxtReadMemory(context, text.data(), static_cast<int>(text.size()), nullptr, nullptr,
                                               XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING);
  std::string problem;
  if (document == nullptr || context->wellFormed == 0) {
    const xmlError* error = xmlCtxtGetLastError(context);
    problem = error != nullptr && error->message != nullptr
                  ? "line " + std::to_string(error->line) + ": " + error->message
                  : std::string("not well-formed XML");
    if (problem.ends_with('\n')) problem.pop_back();
  }
  xmlFreeDoc(document);
  xmlFreeParserCtxt(context);
  return problem;
}
#else
// The Windows cross build has no libxml2; the Linux build checks the same bytes.
inline constexpr bool kXmlParser = false;
inline std::string xmlProblem(std::string_view) { return {}; }
#endif

}  // namespace standwave
