#pragma once

#include <string>
#include <string_view>

namespace orvane::text {

// The text as searches compare it: accents dropped and letter case folded, so that "Müller",
// "MULLER" and "muller" compare equal ("é" -> "e", "ß" -> "ss"). Letters that carry no separable
// accent ("ø", "ł") stay as they are.
std::string foldForSearch(std::string_view utf8);

}  // namespace orvane::text
