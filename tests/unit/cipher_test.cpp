/*
 * Tests two ciphers and the connection string that uses one of them. Encoder rearranges a text and
 * adds key codes to it, writing the sums as hexadecimal digits; its key is an argument, which it
 * lengthens in place. decrypt adds and subtracts the codes of a key read from the
 * ORVANE_CIPHER_KEY setting and returns characters, not digits. OleDB assembles an ODBC connection
 * string, deciphering the password with that same setting when told to. Random texts check that
 * each cipher undoes itself, and tables of cases pin the exact output and the error numbers.
 */
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "db/backends/odbc/connection_string.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/scoped_setting.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/decrypt.hpp"
#include "orvane/encoder.hpp"
#include "orvane/error.hpp"
#include "orvane/oledb.hpp"

namespace {

using orvane::Variant;
using orvane::test::failureOf;
using orvane::test::ScopedSetting;

// At 14 characters this is shorter than many of the random texts, so they run past its end. Its
// highest code is "y" (121), and with the highest printable character (126) that makes 247, so no
// printable text goes over 255.
constexpr const char* kLibraryKey = "QwErTyUiOpAsDf";

// Printable ASCII texts of random lengths, the same on every run.
class PrintableTexts {
 public:
  std::string next(std::size_t minLength, std::size_t maxLength) {
    // Both ends of a uniform_int_distribution are included, so a minimum of 0 can give an empty
    // text.
    std::uniform_int_distribution<std::size_t> length(minLength, maxLength);
    std::uniform_int_distribution<int> character(32, 126);
    std::string text(length(random_), ' ');
    for (char& c : text) c = static_cast<char>(character(random_));
    return text;
  }

 private:
  // The seed is fixed, and each test that makes its own PrintableTexts starts the sequence afresh.
  // The standard fixes the engine's numbers but not the distributions', so another standard
  // library may give other texts.
  std::mt19937 random_{20251218};
};

// Positions count from 1: "abcde" gives a, c, e and then b, d. The case with é and € shows that
// characters are moved, not bytes, as each of those takes several bytes in UTF-8.
TEST(Encoder, SplitTakesOddPositionsThenEvenAndZipUndoesIt) {
  const struct {
    const char* text;
    const char* split;
  } cases[] = {
      {"", ""},           {"a", "a"},         {"ab", "ab"}, {"abc", "acb"}, {"abcdef", "acebdf"},
      {"abcde", "acebd"}, {"é€xyz", "éxz€y"},
  };
  orvane::Encoder encoder;
  for (const auto& c : cases) {
    std::string text = c.text;
    std::string split = c.split;
    EXPECT_EQ(encoder.fSplitInfo(text), c.split) << c.text;
    EXPECT_EQ(encoder.fZipInfo(split), c.text) << c.text;
  }
}

// "A" with key "A" is 65 + 65 = 130, hexadecimal 82. The sums are written without padding or
// separators, so their width varies outside the range of 16 to 255.
TEST(Encoder, HexDigitsAreCodePageCodePlusKeyCode) {
  const struct {
    const char* text;
    const char* key;
    const char* hex;
  } cases[] = {
      {"A", "A", "82"},         {"AB", "A", "8283"},
      {"\x01", "\x01", "2"},     // a sum below 16 takes one digit
      {"\xC3\xBF", "A", "140"},  // "ÿ" (255): a sum above 255 takes three
      {"é€", "\x01", "EA81"},    // codes of windows-1252, not of Unicode
      {"", "key", ""},
  };
  orvane::Encoder encoder;
  for (const auto& c : cases) {
    std::string text = c.text;
    std::string key = c.key;
    EXPECT_EQ(encoder.fMakeHex(text, key), c.hex) << c.text;
  }
}

// The key is doubled until it reaches the position asked for, and the caller's string keeps the
// new length. Position 5 turns "abc" into 6 characters; position 7 needs another doubling, to 12
// and not 9. The returned code is the decimal text of the key character there, 98 for the "b" at
// position 5.
TEST(Encoder, KeyTakingMethodsLengthenTheCallersKey) {
  orvane::Encoder encoder;
  const struct {
    std::int16_t position;
    const char* code;
    const char* keyAfter;
  } positions[] = {
      {1, "97", "abc"}, {3, "99", "abc"}, {5, "98", "abcabc"}, {7, "97", "abcabcabcabc"}};
  for (const auto& c : positions) {
    std::int16_t position = c.position;
    std::string key = "abc";
    EXPECT_EQ(encoder.fGetKeyMod(position, key), c.code) << c.position;
    EXPECT_EQ(key, c.keyAfter) << c.position;
  }

  std::string text = "hello";
  std::string key = "ab";
  // Five characters need "ab" doubled twice, to 8. Decoding only three of the pairs needs 4, so
  // the length left behind depends on the text handled.
  const std::string hex = encoder.fMakeHex(text, key);
  EXPECT_EQ(key, "abababab");
  std::string shorter = "ab";
  std::string threePairs = hex.substr(0, 6);
  encoder.fMakeStr(threePairs, shorter);
  EXPECT_EQ(shorter, "abab");
  // An empty text asks for no position, so the key stays as it was.
  std::string empty;
  std::string untouched = "ab";
  encoder.fEncrypt(empty, untouched);
  EXPECT_EQ(untouched, "ab");
}

// An empty key stays empty however often it is doubled, so these methods return an empty text
// instead of trying to lengthen it. fGetKeyMod, tested further down, fails on one.
TEST(Encoder, EmptyKeyGivesEmptyText) {
  orvane::Encoder encoder;
  std::string text = "some text";
  std::string hex = "8283";
  std::string key;
  EXPECT_EQ(encoder.fMakeHex(text, key), "");
  EXPECT_EQ(encoder.fEncrypt(text, key), "");
  EXPECT_EQ(encoder.fMakeStr(hex, key), "");
  EXPECT_EQ(encoder.fDecrypt(hex, key), Variant(""));
  EXPECT_EQ(key, "");
}

TEST(Encoder, DecryptUndoesEncryptForPrintableText) {
  orvane::Encoder encoder;
  PrintableTexts texts;
  for (int round = 0; round < 500; ++round) {
    const std::string original = texts.next(0, 60);
    std::string text = original;
    std::string key = texts.next(1, 20);
    const std::string keyGiven = key;
    std::string encrypted = encoder.fEncrypt(text, key);
    // Two printable codes add up to between 64 and 252, so each sum takes exactly two digits.
    // Decoding works in pairs and relies on that.
    EXPECT_EQ(encrypted.size(), 2 * original.size()) << original;
    // Encryption has lengthened the first key, so decryption starts from a copy of the key as it
    // was given.
    std::string sameKey = keyGiven;
    EXPECT_EQ(encoder.fDecrypt(encrypted, sameKey), Variant(original))
        << "text [" << original << "] key [" << keyGiven << "]";
  }
}

TEST(Encoder, OneCharacterKeyActsAsThatCharacterRepeated) {
  orvane::Encoder encoder;
  std::string text = "The quick brown fox";
  std::string one = "k";
  std::string repeated(text.size(), 'k');
  EXPECT_EQ(encoder.fEncrypt(text, one), encoder.fEncrypt(text, repeated));
}

TEST(Encoder, BadArgumentsFail) {
  orvane::Encoder encoder;
  // One character more than 32767, the highest position a 16-bit integer can hold. The check after
  // the table shows that a text of exactly that length still works.
  const std::string tooLong(32768, 'a');
  const struct {
    const char* name;
    std::function<void()> call;
    long number;
  } cases[] = {
      {"position 0",
       [&] {
         std::int16_t p = 0;
         std::string k = "abc";
         encoder.fGetKeyMod(p, k);
       },
       orvane::err::InvalidProcedureCall},
      {"negative position",
       [&] {
         std::int16_t p = -4;
         std::string k = "abc";
         encoder.fGetKeyMod(p, k);
       },
       orvane::err::InvalidProcedureCall},
      {"empty key for a position",
       [&] {
         std::int16_t p = 1;
         std::string k;
         encoder.fGetKeyMod(p, k);
       },
       orvane::err::InvalidProcedureCall},
      {"digits that are no hexadecimal",
       [&] {
         std::string s = "8Z";
         std::string k = "A";
         encoder.fMakeStr(s, k);
       },
       orvane::err::TypeMismatch},
      {"a code below 0",
       [&] {
         // Hexadecimal 20 is 32, and taking away 65 for "A" leaves -33, which is no character
         // code.
         std::string s = "20";
         std::string k = "A";
         encoder.fMakeStr(s, k);
       },
       orvane::err::InvalidProcedureCall},
      {"a character with no code",
       [&] {
         // Windows-1252 has no code for Ω, so there is nothing to add the key to.
         std::string s = "Ω";
         std::string k = "A";
         encoder.fMakeHex(s, k);
       },
       orvane::err::InvalidProcedureCall},
      {"more characters than positions",
       [&] {
         std::string s = tooLong;
         encoder.fSplitInfo(s);
       },
       orvane::err::Overflow},
      {"more characters than positions to encrypt",
       [&] {
         std::string s = tooLong;
         std::string k = "A";
         encoder.fEncrypt(s, k);
       },
       orvane::err::Overflow},
  };
  for (const auto& c : cases) EXPECT_EQ(failureOf(c.call).number, c.number) << c.name;

  std::string longest(32767, 'a');
  EXPECT_EQ(encoder.fSplitInfo(longest).size(), 32767u);
}

// Called by name, the method gets pointers to Variants, and the lengthened key has to be copied
// back into the caller's Variant. The text is not changed.
TEST(Encoder, LengthenedKeyComesBackThroughLateBinding) {
  const orvane::ObjectRef encoder = orvane::create("orvane.encoder");
  Variant text("hello");
  Variant key("ab");
  Variant* arguments[] = {&text, &key};
  encoder->invoke("fEncrypt", arguments);
  EXPECT_EQ(key, Variant("abababab"));
  EXPECT_EQ(text, Variant("hello"));
}

// A missing key and an empty one fail alike when the cipher is used, not when it is constructed.
// The message names the setting, so whoever reads it knows what to configure.
TEST(LibraryCipher, NeedsTheKeySetting) {
  const ScopedSetting noKey("ORVANE_CIPHER_KEY", std::nullopt);
  orvane::decrypt cipher;
  std::string text = "secret";
  const orvane::Error error = failureOf([&] { cipher.fEncryptString(text); });
  EXPECT_EQ(error.number, orvane::err::InvalidProcedureCall);
  EXPECT_NE(error.description.find("ORVANE_CIPHER_KEY"), std::string::npos) << error.description;

  const ScopedSetting emptyKey("ORVANE_CIPHER_KEY", "");
  EXPECT_EQ(failureOf([&] { cipher.fDecryptString(text); }).number,
            orvane::err::InvalidProcedureCall);
}

TEST(LibraryCipher, AddsTheKeyCodesAndTakesThemAway) {
  const ScopedSetting key("ORVANE_CIPHER_KEY", kLibraryKey);
  orvane::decrypt cipher;
  std::string text = "a!";
  // "a" (97) + "Q" (81) = 178 "²"; "!" (33) + "w" (119) = 152 "˜" in windows-1252.
  EXPECT_EQ(cipher.fEncryptString(text), Variant("²˜"));
  std::string encrypted = "²˜";
  EXPECT_EQ(cipher.fDecryptString(encrypted), Variant("a!"));

  std::string empty;
  EXPECT_EQ(cipher.fEncryptString(empty), Variant(""));
  // Decrypting an empty text gives the Boolean False, not an empty text, so a caller that converts
  // the result to a string gets "False". That is also why the random texts below have at least one
  // character.
  EXPECT_EQ(cipher.fDecryptString(empty), Variant(false));
  EXPECT_EQ(cipher.fDecryptString(empty).toString(), "False");

  PrintableTexts texts;
  for (int round = 0; round < 500; ++round) {
    std::string original = texts.next(1, 50);
    std::string encryptedText = cipher.fEncryptString(original).toString();
    EXPECT_EQ(cipher.fDecryptString(encryptedText), Variant(original)) << original;
  }
}

// "ÿ" with "Q" is 255 + 81 = 336, and code 1 less 81 is -80; neither is a code in the code page.
// Whatever the cause, the key must not appear in the error's description.
TEST(LibraryCipher, CodesOutsideTheCodePageFailWithoutShowingTheKey) {
  const ScopedSetting key("ORVANE_CIPHER_KEY", kLibraryKey);
  orvane::decrypt cipher;
  const struct {
    const char* name;
    std::string text;
    bool encrypt;
  } cases[] = {
      {"sum above 255", "\xC3\xBF", true},  // "ÿ" (255) + "Q"
      {"difference below 0", "\x01", false},
      {"character with no code", "Ω", true},
      {"character with no code to decrypt", "Ω", false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    const orvane::Error error =
        failureOf([&] { c.encrypt ? cipher.fEncryptString(text) : cipher.fDecryptString(text); });
    EXPECT_EQ(error.number, orvane::err::InvalidProcedureCall) << c.name;
    EXPECT_EQ(error.description.find(kLibraryKey), std::string::npos) << c.name;
  }
}

TEST(AssembledConnectionString, PlainValuesGoInAsTheyAre) {
  orvane::OleDB oleDb;
  std::string server = "db1";
  std::string user = "sa";
  std::string password = "pw";
  std::string database = "members";
  bool encrypted = false;
  EXPECT_EQ(oleDb.fAssembleString(server, user, password, database, encrypted),
            Variant("Driver=SQL Server;server=db1;uid=sa;pwd=pw;database=members;"));
}

// A value that holds a semicolon or a brace, or has spaces at its ends, is wrapped in braces, and
// a closing brace inside it is doubled: a;b}c becomes {a;b}}c}. Without that, the first password
// would add a Trusted_Connection attribute of its own.
TEST(AssembledConnectionString, NoValueCanAddAttributes) {
  orvane::OleDB oleDb;
  const struct {
    const char* password;
    const char* written;
  } cases[] = {
      {"a;Trusted_Connection=Yes", "pwd={a;Trusted_Connection=Yes};"},
      {"a;b}c", "pwd={a;b}}c};"},
      {"{x", "pwd={{x};"},
      {" padded ", "pwd={ padded };"},
      {"m}n", "pwd={m}}n};"},
      {"m{n", "pwd={m{n};"},
  };
  for (const auto& c : cases) {
    std::string server = "db1";
    std::string user = "sa";
    std::string password = c.password;
    std::string database = "members";
    bool encrypted = false;
    const std::string text =
        oleDb.fAssembleString(server, user, password, database, encrypted).toString();
    EXPECT_NE(text.find(c.written), std::string::npos) << text;
    // Reading the string back with the ODBC backend's own parser shows that there are still five
    // attributes and that the password, the fourth, returns unchanged.
    const auto attributes = orvane::db::odbc::parseAttributes(text);
    ASSERT_EQ(attributes.size(), 5u) << text;
    EXPECT_EQ(attributes[3].value, c.password) << text;
  }
}

// The password is deciphered first and quoted afterwards, so the semicolon in the plain text still
// gets its braces.
TEST(AssembledConnectionString, DecipheredPasswordComesBack) {
  const ScopedSetting key("ORVANE_CIPHER_KEY", kLibraryKey);
  orvane::decrypt cipher;
  orvane::OleDB oleDb;
  std::string plain = "s3cret;x";
  std::string server = "db1";
  std::string user = "sa";
  std::string password = cipher.fEncryptString(plain).toString();
  std::string database = "members";
  bool encrypted = true;
  EXPECT_EQ(oleDb.fAssembleString(server, user, password, database, encrypted),
            Variant("Driver=SQL Server;server=db1;uid=sa;pwd={s3cret;x};database=members;"));
  // The caller's password argument now holds the plain text, so passing it again with encrypted
  // set would decipher it a second time.
  EXPECT_EQ(password, "s3cret;x");

  // An empty password is not deciphered, so it works without a key. A stored one then fails for
  // want of the key, and the caller's string keeps its old value.
  const ScopedSetting noKey("ORVANE_CIPHER_KEY", std::nullopt);
  std::string empty;
  EXPECT_EQ(oleDb.fAssembleString(server, user, empty, database, encrypted),
            Variant("Driver=SQL Server;server=db1;uid=sa;pwd=;database=members;"));
  std::string stored = "\xC2\xB2";
  EXPECT_EQ(
      failureOf([&] { oleDb.fAssembleString(server, user, stored, database, encrypted); }).number,
      orvane::err::InvalidProcedureCall);
  EXPECT_EQ(stored, "\xC2\xB2");
}

}  // namespace
