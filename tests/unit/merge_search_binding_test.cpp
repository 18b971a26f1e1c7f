// What page scripts must pass to the mail-merge and duplicate-search members.
#include <gtest/gtest.h>

#include <vector>

#include "fixtures/failure.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;
using orvane::test::failureOf;

// Each row cuts the argument list just before a required argument. BuildEmailText, for example,
// gets its first two arguments and lacks the third, the group.
TEST(MergeSearchBinding, ARequiredArgumentLeftOutFailsWith449) {
  const struct {
    const char* progId;
    const char* member;
    std::size_t given;  // leading arguments passed, all others left out
  } cases[] = {
      {"Orvane.MailMerge", "addMergeField", 1},     {"Orvane.MailMerge", "addSqlField", 1},
      {"Orvane.MailMerge", "GetMergeFields", 0},    {"Orvane.MailMerge", "GetEmailAddresses", 0},
      {"Orvane.MailMerge", "CheckEmailAddress", 0}, {"Orvane.MailMerge", "GetIndividualRef", 0},
      {"Orvane.MailMerge", "GetEmailAddress", 0},   {"Orvane.MailMerge", "BuildEmailText", 2},
      {"Orvane.dedupe", "addColumns", 1},
  };
  for (const auto& c : cases) {
    orvane::ObjectRef object = orvane::create(c.progId);
    std::vector<Variant> values(c.given, Variant("1"));
    std::vector<Variant*> arguments;
    arguments.reserve(values.size());
    // The pointers refer into values, so that vector must be complete before this loop and must
    // not grow while arguments is in use. A row with given 0 leaves both vectors empty and calls
    // the member with no arguments.
    for (Variant& value : values) arguments.push_back(&value);
    EXPECT_EQ(failureOf([&] { object->invoke(c.member, arguments); }).number, 449) << c.member;
  }
}

}  // namespace
