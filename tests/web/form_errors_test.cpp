#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "served_site.hpp"

namespace {

using orvane::test::bodyOf;
using orvane::test::Visitor;

class FormErrors : public orvane::test::SiteTest {};

// Input a person can mend answers with the same form: 422, every typed value kept, the message
// beside its field and in the summary at the top, and nothing of the form written.
TEST_P(FormErrors, InputThatCannotBeStoredKeepsTheForm) {
  struct Case {
    const char* what;
    const char* page;
    const char* action;
    httplib::Params form;
    std::vector<std::string> shown;  // the message and the typed values the answer holds
    const char* unchanged;           // a query whose answer the refused post leaves as it was
  };
  const Case cases[] = {
      {"a negative number setting",
       "/settings",
       "/settings",
       {{"textId", "1"}, {"globalShowLabel", "True"}, {"globalNewUpdate", "-3"}},
       {"is a whole number from 0 to 99", "value=\"-3\"", "href=\"#globalNewUpdate\"",
        "id=\"error-globalNewUpdate\""},
       "SELECT setting FROM web_config WHERE global_config = 'globalShowLabel'"},
      {"a client address that is no address",
       "/settings",
       "/settings",
       {{"textId", "1"}, {"globalLablesIPAddress", "not an ip"}, {"globalNewUpdate", "7"}},
       {"is one client address", "value=\"not an ip\"", "value=\"7\""},
       "SELECT COUNT(*) FROM web_config WHERE setting = '7' OR setting = 'not an ip'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Visitor visitor(port());
    ASSERT_TRUE(visitor.get(c.page));
    const orvane::Variant before = scalar(c.unchanged);
    const httplib::Result refused = visitor.post(c.action, c.form);
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 422);
    const std::string body = bodyOf(refused);
    EXPECT_NE(body.find("class=\"error-summary\""), std::string::npos);
    for (const std::string& part : c.shown) EXPECT_NE(body.find(part), std::string::npos) << part;
    EXPECT_EQ(scalar(c.unchanged), before);
  }
}

// A client address setting takes one IPv4 or IPv6 address, or none.
TEST_P(FormErrors, AClientAddressIsSavedWhenItIsOne) {
  for (const char* address : {"192.0.2.10", "2001:db8::10", ""}) {
    Visitor visitor(port());
    ASSERT_TRUE(visitor.get("/settings"));
    const httplib::Result saved =
        visitor.post("/settings", {{"textId", "1"}, {"globalLablesIPAddress", address}});
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->status, 303) << address;
    EXPECT_EQ(scalar("SELECT setting FROM web_config WHERE global_config = "
                     "'globalLablesIPAddress'"),
              orvane::Variant(address));
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, FormErrors, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
