/*
 * Reduces names and postcodes to plain forms that can be compared byte by byte, and tells how
 * close two such forms are. foldName and nameWords share one routine that cuts a text into folded
 * words, the first joining them and the second keeping them apart. soundKey and oneEditApart
 * expect text that is already folded, and postcodeDistrict expects the result of normalPostcode.
 * The functions keep no state between calls.
 */
#include "likely_duplicates/folding.hpp"

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cstddef>

#include "text/unicode.hpp"

namespace orvane::likely {

namespace {

bool asciiAlnum(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

char asciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Appends the folded letters and digits of utf8 to words, a new word at each other character.
void foldInto(std::string_view utf8, std::vector<std::string>& words) {
  std::string word;
  const auto endWord = [&] {
    if (!word.empty()) words.push_back(std::move(word));
    word.clear();
  };
  // Names are mostly plain ASCII, which needs no Unicode tables.
  if (text::isAscii(utf8)) {
    for (const char c : utf8) {
      if (asciiAlnum(c)) {
        word += asciiLower(c);
      } else {
        endWord();
      }
    }
    endWord();
    return;
  }
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString text = icu::UnicodeString::fromUTF8(
      icu::StringPiece(utf8.data(), static_cast<std::int32_t>(utf8.size())));
  // Folding before decomposing turns "ß" into "ss" and "É" into "é", which then loses its accent.
  text.foldCase();
  // If ICU gives no normalizer or the normalizing fails, the text goes on case-folded but not
  // decomposed.
  if (U_SUCCESS(status)) {
    icu::UnicodeString decomposed = nfd->normalize(text, status);
    if (U_SUCCESS(status)) text = decomposed;
  }
  for (std::int32_t i = 0; i < text.length(); i = text.moveIndex32(i, 1)) {
    const UChar32 cp = text.char32At(i);
    // After decomposition an accent is a mark of its own behind its letter. Skipping it, rather
    // than ending the word, keeps "Schäfer" one word.
    if (u_charType(cp) == U_NON_SPACING_MARK) continue;
    if (u_isalnum(cp)) {
      text::appendUtf8(word, static_cast<char32_t>(cp));
    } else {
      endWord();
    }
  }
  endWord();
}

// Decodes to one element per character, so that an edit of a multi-byte letter counts as one edit.
std::u32string codePoints(std::string_view utf8) {
  std::u32string out;
  for (std::size_t pos = 0; pos < utf8.size();) out += text::nextCodePoint(utf8, pos);
  return out;
}

// Works on bytes or code points alike. Texts of equal length are tested for one replacement or one
// swap, and texts whose lengths differ by one for a single insertion; equal texts give false.
template <class S>
bool oneEditApartOf(const S& a, const S& b) {
  const std::size_t n = a.size();
  const std::size_t m = b.size();
  if (n == m) {
    std::size_t first = 0;
    while (first < n && a[first] == b[first]) ++first;
    if (first == n) return false;
    // The texts are known to differ at first, so this backward walk stops there at the latest and
    // cannot run below zero.
    std::size_t last = n - 1;
    while (a[last] == b[last]) --last;
    if (first == last) return true;
    // "ashworth" and "ashworht" first differ at 6 and last at 7, with the two letters crossed
    // over.
    return last == first + 1 && a[first] == b[last] && a[last] == b[first];
  }
  if (n + 1 != m && m + 1 != n) return false;
  const S& shorter = n < m ? a : b;
  const S& longer = n < m ? b : a;
  std::size_t i = 0;
  while (i < shorter.size() && shorter[i] == longer[i]) ++i;
  // Skips one character of the longer text and compares the rest: "thomson" and "thompson" part at
  // index 4, and "son" matches "son" after the "p".
  return std::equal(shorter.begin() + static_cast<std::ptrdiff_t>(i), shorter.end(),
                    longer.begin() + static_cast<std::ptrdiff_t>(i) + 1);
}

// The digit of a consonant group in the sound-alike key; '0' for vowels and h, w, y.
char soundDigit(char c) {
  switch (c) {
    case 'b':
    case 'f':
    case 'p':
    case 'v':
      return '1';
    case 'c':
    case 'g':
    case 'j':
    case 'k':
    case 'q':
    case 's':
    case 'x':
    case 'z':
      return '2';
    case 'd':
    case 't':
      return '3';
    case 'l':
      return '4';
    case 'm':
    case 'n':
      return '5';
    case 'r':
      return '6';
    default:
      return '0';
  }
}

}  // namespace

std::string foldName(std::string_view utf8) {
  std::vector<std::string> words;
  foldInto(utf8, words);
  std::string out;
  for (const std::string& word : words) out += word;
  return out;
}

std::vector<std::string> nameWords(std::string_view utf8) {
  std::vector<std::string> words;
  foldInto(utf8, words);
  return words;
}

// Letters of one group in a row count once, the first letter's group included: "pfister" gives
// "P236", the "f" falling into the group of "p". Short names are not padded, so "lee" gives "L".
std::string soundKey(std::string_view folded) {
  std::string key;
  char previous = 0;
  for (const char c : folded) {
    if (c < 'a' || c > 'z') continue;
    const char digit = soundDigit(c);
    if (key.empty()) {
      key += static_cast<char>(c - 'a' + 'A');
    } else if (digit != '0' && digit != previous) {
      key += digit;
      if (key.size() == 4) break;
    }
    // h and w do not part two consonants of one group; vowels do.
    if (c != 'h' && c != 'w') previous = digit;
  }
  return key;
}

// For ASCII texts a byte is a character, so the decoding can be skipped.
bool oneEditApart(std::string_view a, std::string_view b) {
  if (text::isAscii(a) && text::isAscii(b)) return oneEditApartOf(a, b);
  return oneEditApartOf(codePoints(a), codePoints(b));
}

std::string normalPostcode(std::string_view utf8) {
  std::string out;
  for (const char c : utf8) {
    if (asciiAlnum(c)) out += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  return out;
}

std::string postcodeDistrict(std::string_view normal) {
  const std::size_t n = normal.size();
  const auto letter = [](char c) { return c >= 'A' && c <= 'Z'; };
  // "LS63QT" has six characters with "3QT" at the end, which leaves "LS6". Lower-case letters
  // would fail the test, hence the need for a normal postcode.
  if (n >= 5 && n <= 7 && normal[n - 3] >= '0' && normal[n - 3] <= '9' && letter(normal[n - 2]) &&
      letter(normal[n - 1])) {
    return std::string(normal.substr(0, n - 3));
  }
  return std::string(normal);
}

}  // namespace orvane::likely
