#pragma once

#include <string>
#include <string_view>

namespace orvane::general {

// text made safe for HTML: quote, ampersand, less-than and greater-than become entities, and
// every character whose server code page code is below 32 or above 127 becomes "&#code;".
// Characters with no code (most of Unicode) stay as they are, as do the apostrophe and spaces.
std::string HtmlEncode(std::string_view text);

// Appends HtmlEncode(text) to out, for markup built in one buffer.
void appendHtmlEncoded(std::string& out, std::string_view text);

}  // namespace orvane::general
