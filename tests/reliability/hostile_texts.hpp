#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace orvane::test {

// A text that breaks SQL or markup written by hand, and whether the library must refuse it.
struct HostileText {
  std::string name;
  std::string text;
  bool refused = false;  // no well-formed UTF-8, or a NUL: refused with 5 before anything runs
};

// Quotes, a statement, backslashes, LIKE wildcards, the apostrophes that look like a quote,
// 100,000 characters of them, a NUL and malformed UTF-8.
const std::vector<HostileText>& hostileTexts();

// Whether a text read back is the one given; on a difference, says where it starts without
// printing 100,000 characters.
testing::AssertionResult sameText(const std::string& found, const std::string& given);

}  // namespace orvane::test
