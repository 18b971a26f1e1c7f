#include "mailmerge/email_check.hpp"

#include <gtest/gtest.h>

namespace {

TEST(IsValidEmail, AcceptsWhatTheSitesHaveAlwaysAccepted) {
  const struct {
    const char* address;
    bool valid;
  } cases[] = {
      {"", false},
      {"no.at.sign.example.com", false},
      {"@example.com", false},
      {"a@example.com", true},
      {"first.last@example", false},  // the only full stop stands before the at sign
      {"a@example.c", false},
      {"a@example.info", false},
      {"a@example.co", true},
      {"a@example.co.uk", true},
      {"a@.com", true},           // a full stop right after the at sign passes
      {"a b@c@d..org", true},     // spaces, more at signs and empty labels are not tested
      {"a@example.com.", false},  // nothing after the last full stop
      {"a@exämple.çö", true},     // characters, not bytes, are counted
  };
  for (const auto& c : cases) {
    EXPECT_EQ(orvane::general::IsValidEmail(c.address), c.valid) << '"' << c.address << '"';
  }
}

}  // namespace
