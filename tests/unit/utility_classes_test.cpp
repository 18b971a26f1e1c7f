/*
 * Creates objects from name strings and calls their members by name with an array of Variant
 * pointers. One test puts a null pointer in each position in turn and expects the missing-argument
 * error. The other passes real Variants and checks that a call can change the caller's own value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::failureOf;

// Every argument of the utility classes is one a page must pass: each left out in turn fails the
// call with 449 before the method runs.
TEST(UtilityClasses, EveryArgumentIsRequired) {
  const struct {
    const char* progId;
    const char* member;
    std::size_t arguments;
  } cases[] = {
      {"Orvane.cccheck", "fCheckCC", 4},          {"Orvane.Encoder", "fGetKeyMod", 2},
      {"Orvane.Encoder", "fMakeHex", 2},          {"Orvane.Encoder", "fMakeStr", 2},
      {"Orvane.Encoder", "fSplitInfo", 1},        {"Orvane.Encoder", "fZipInfo", 1},
      {"Orvane.Encoder", "fEncrypt", 2},          {"Orvane.Encoder", "fDecrypt", 2},
      {"Orvane.decrypt", "fEncryptString", 1},    {"Orvane.decrypt", "fDecryptString", 1},
      {"Orvane.OleDB", "fAssembleString", 5},     {"Orvane.InIPrefs", "ProfileSaveItem", 4},
      {"Orvane.InIPrefs", "ProfileGetItem", 4},   {"Orvane.InIPrefs", "ProfileDeleteItem", 3},
      {"Orvane.InIPrefs", "ProfileDeleteSection", 2}, {"Orvane.dllInfo", "DllPath", 1},
      {"Orvane.dllInfo", "VersionInfo", 1},
  };
  for (const auto& c : cases) {
    const orvane::ObjectRef object = orvane::create(c.progId);
    for (std::size_t omitted = 0; omitted < c.arguments; ++omitted) {
      // The vector gets its full size here and does not grow, so the addresses stored in arguments
      // stay valid during the call.
      std::vector<Variant> values(c.arguments, Variant(""));
      std::vector<Variant*> arguments;
      for (std::size_t i = 0; i < c.arguments; ++i) {
        arguments.push_back(i == omitted ? nullptr : &values[i]);
      }
      EXPECT_EQ(failureOf([&] { object->invoke(c.member, arguments); }).number,
                orvane::err::ArgumentNotOptional)
          << c.progId << "." << c.member << " without argument " << omitted + 1;
    }
  }
}

TEST(UtilityClasses, LengthenedKeysComeBackToTheCaller) {
  const orvane::ObjectRef encoder = orvane::create("orvane.encoder");
  Variant text("hello");
  Variant key("ab");
  Variant* arguments[] = {&text, &key};
  encoder->invoke("fEncrypt", arguments);
  // The two characters are repeated four times to make eight. The change shows here because
  // arguments holds the address of key, while text, passed the same way, must stay as it was.
  EXPECT_EQ(key, Variant("abababab"));
  EXPECT_EQ(text, Variant("hello"));
}

}  // namespace
