#include <gtest/gtest.h>

#include <string>

#include "orvane/catalogue.hpp"
#include "orvane/object.hpp"

namespace {

using orvane::Variant;

std::string digestOf(const std::string& message) {
  const orvane::ObjectRef md5 = orvane::create("Orvane.cMD5");
  Variant argument{message};
  Variant* arguments[] = {&argument};
  const Variant digest = md5->invoke("md5", arguments);
  EXPECT_EQ(argument, Variant(message)) << "the message is not changed";
  return digest.toString();
}

TEST(Md5, DigestsTextsOneByteForEachUtf16Unit) {
  std::string eightyDigits;
  for (int i = 0; i < 8; ++i) eightyDigits += "1234567890";
  const struct {
    const char* name;
    std::string message;
    const char* digest;
  } cases[] = {
      {"empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
      {"a", "a", "0cc175b9c0f1b6a831c399e269772661"},
      {"abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
      {"message digest", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
      {"alphabet", "abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
      {"letters and digits", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789",
       "d174ab98d277d9f5a5611c2c9f419d9f"},
      {"eighty digits", eightyDigits, "57edf4a22be3c955ac49da2e2107b67a"},
      // U+00E9 gives the byte 0xE9, as in "caf\xE9".
      {"latin small e with acute", "caf\u00e9", "961f50f6282239d09e48f812c1ca7276"},
      // U+20AC gives its low byte 0xAC, not a multi-byte encoding: "price \xAC5".
      {"euro sign", "price \u20ac5", "a2b0f2945a54687e535d70c35bdece3a"},
      // U+1F600 is two UTF-16 units, D83D and DE00: the bytes 0x3D and 0x00.
      {"character beyond U+FFFF", "a\U0001F600b", "f73ec59ff5cd1a5901d861b28d982c22"},
      // The first digest byte is below 0x10 and keeps its leading zero.
      {"leading zero", "x15", "0e39f3f6373d84e769136923b2a7cef5"},
  };
  for (const auto& c : cases) {
    const std::string digest = digestOf(c.message);
    EXPECT_EQ(digest, c.digest) << c.name;
    EXPECT_EQ(digest.size(), 32u) << c.name;
  }
}

}  // namespace
