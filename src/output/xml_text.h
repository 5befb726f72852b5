// Text from the user as it may stand in an SVG file's text.
#pragma once

#include <string>
#include <string_view>

namespace standwave {

// `bytes` mended as every text output is (toValidUtf8), then the markup
// characters <, > and & escaped; for element content, not attributes.
std::string xmlText(std::string_view bytes);

}  // namespace standwave
