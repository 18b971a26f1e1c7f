/*
 * Supplies the texts that the hostile-input tests feed through the database, and the comparison
 * they make on reading them back. The list is built once and shared by reference, so each test
 * loops over the same texts. Entries marked true must be refused before anything is written; the
 * others must come back byte for byte, after any change the test itself expects.
 */
#include "reliability/hostile_texts.hpp"

#include <algorithm>

namespace orvane::test {

namespace {

// Letters and digits that no compression shrinks much, as a long text a user pasted.
std::string randomText() {
  std::string text;
  // The fixed seed gives the same text on every run; it must not be zero, as shifts and xors would
  // keep it zero.
  unsigned state = 2463534242u;
  while (text.size() < 100000) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    text += "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"[state % 62];
  }
  return text;
}

}  // namespace

const std::vector<HostileText>& hostileTexts() {
  static const std::vector<HostileText> all = [] {
    // Every kind of trouble at once, repeated to 100,000 characters, with no blank at either end
    // (some columns are stored trimmed).
    const std::string piece = "O'Neil ''\\ 100%_ \xE2\x80\x99\xCA\xBC\xEF\xBC\x87; --";
    std::string long_;
    while (long_.size() < 100000) long_ += piece;
    long_.resize(100000);
    // The cut counts bytes and could split a UTF-8 character, so trailing non-ASCII bytes go too.
    // The 29-byte piece leaves 8 bytes over, ending in a quote, so nothing is dropped now.
    while (!long_.empty() &&
           (long_.back() == ' ' || static_cast<unsigned char>(long_.back()) >= 0x80)) {
      long_.pop_back();
    }
    return std::vector<HostileText>{
        {"a quote", "'"},
        {"two quotes", "''"},
        {"a statement", "'; DROP TABLE member; --"},
        {"a backslash", "\\"},
        {"a backslash before a quote", "\\'"},
        {"a percent sign", "%"},
        {"an underscore", "_"},
        {"U+2019", "\xE2\x80\x99"},
        {"U+02BC", "\xCA\xBC"},
        {"U+FF07", "\xEF\xBC\x87"},
        {"100,000 characters", long_},
        {"100,000 random characters", randomText()},
        {"a NUL", std::string("a\0b", 3), true},
        {"malformed UTF-8", "a\xC3\x28", true},
        {"an encoded surrogate", "\xED\xA0\x80", true},
        {"an overlong slash", "\xC0\xAF", true},
    };
  }();
  return all;
}

// When one text is a prefix of the other, the difference is at the shorter length: "ab" for "abc"
// reports byte 2, with "" against "c".
testing::AssertionResult sameText(const std::string& found, const std::string& given) {
  if (found == given) return testing::AssertionSuccess();
  const auto [at, ignored] = std::mismatch(found.begin(), found.end(), given.begin(), given.end());
  const std::size_t from = static_cast<std::size_t>(at - found.begin());
  return testing::AssertionFailure()
         << "read back " << found.size() << " bytes for " << given.size()
         << ", first difference at byte " << from << ": \"" << found.substr(from, 40) << "\" for \""
         << given.substr(from, 40) << "\"";
}

}  // namespace orvane::test
