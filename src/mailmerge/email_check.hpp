#pragma once

#include <string_view>

namespace orvane::general {

// The sites' check of an e-mail address: not empty, an at sign after the first character, a full
// stop after the first at sign, and two or three characters after the last full stop. Nothing
// else is tested, so stored addresses that passed before keep passing.
bool IsValidEmail(std::string_view address);

}  // namespace orvane::general
