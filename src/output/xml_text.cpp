// Text for SVG element content.
#include "output/xml_text.h"

#include "common/utf8_text.h"

namespace standwave {

// Mends the bytes first, then escapes in one pass, so the & of an entity just added is not escaped
// again.
std::string xmlText(std::string_view bytes) {
  std::string text;
  for (const char c : toValidUtf8(bytes)) {
    if (c == '<') {
      text += "&lt;";
    } else if (c == '>') {
      text += "&gt;";
    } else if (c == '&') {
      text += "&amp;";
    } else {
      text += c;
    }
  }
  return text;
}

}  // namespace standwave
