// The duplicate search on every backend, over the sample members.
#include "orvane/dedupe.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "frame/thread_state.hpp"

namespace {

using orvane::test::failureOf;
using Columns = std::vector<std::pair<std::string, std::string>>;

class Dedupe : public orvane::test::DatabaseTest {
 protected:
  // A search over the test's database with the columns added in order.
  std::unique_ptr<orvane::dedupe> searchFor(const Columns& columns) {
    // The binding copies each pair, so addColumns gets modifiable strings although columns is
    // const.
    auto found = std::make_unique<orvane::dedupe>();
    found->DNSConnectionString = connectionString();
    for (auto [key, value] : columns) found->addColumns(key, value);
    return found;
  }
};

// search() answers in text: "0" for no match, "-1" for several, and otherwise the member_ref of
// the single match. Conditions are joined with AND, so Whitfield with postcode LS6 3QT gives "101"
// while the same surname with ZZ9 9ZZ gives "0".
TEST_P(Dedupe, FindsNoneOneOrSeveralMembers) {
  loadSample();
  const struct {
    Columns columns;
    const char* answer;
  } cases[] = {
      {{{"individual.surname", "O'Neil"}}, "102"},  // the member, not the person (2)
      {{{"individual.surname", "o'neil"}}, "102"},  // as the sites' collation compares
      {{{"individual.surname", "Whitfield"}, {"location.postcode", "LS6 3QT"}}, "101"},
      {{{"individual.surname", "Whitfield"}, {"location.postcode", "ZZ9 9ZZ"}}, "0"},
      {{{"individual.forenames", "Declan"},
        {"individual.surname", "O'Neil"},
        {"individual.date_of_birth", "1971-09-02 00:00:00"}},
       "102"},
      {{{"member.account_name", "Mr G L Jones"}}, "109"},
      {{{"member.individual_ref", ""}}, "0"},  // equality with NULL holds for no row
      {{{"member.individual_ref", "5"}}, "105"},
      {{{"individual.gender", "F"}}, "-1"},
      {{{"organisation.company_name", "Northgate & Co Chartered Accountants"}}, "202"},
      {{{"organisation.company_name", "Brackenridge Engineering plc"},
        {"location.postcode", "ZZ9 9ZZ"}},
       "0"},
      {{{"email.email_address", "margaret.whitfield@example.com"}}, "101"},
      {{{"email.email_address", "www.kestrel-heritage.example.com"}}, "0"},  // a web address
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.front().first + " = " + c.columns.front().second);
    EXPECT_EQ(searchFor(c.columns)->search(), c.answer);
  }
}

// With no columns there is no condition to narrow the search, so the answer follows the size of
// the member table: empty gives "0", one row gives its ref "301", and a second row turns it into
// "-1".
TEST_P(Dedupe, WithoutColumnsEveryMemberMatches) {
  EXPECT_EQ(searchFor({})->search(), "0");
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (301, 7)");
  EXPECT_EQ(searchFor({})->search(), "301");
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (302, 8)");
  EXPECT_EQ(searchFor({})->search(), "-1");
}

TEST_P(Dedupe, KeysAreKeptInLowerCaseAndOnce) {
  auto found = searchFor({{"Member.Account_Name", "first"}});
  std::string again = "MEMBER.account_name", value = "second";
  // This key differs from the first in case alone, so it collides once lowered. The refused call
  // must leave "first" in place, which the statement below shows.
  EXPECT_EQ(failureOf([&] { found->addColumns(again, value); }).number, 457);
  EXPECT_EQ(found->SearchSQL(),
            "SELECT member_ref, member.individual_ref FROM member WHERE member.account_name = "
            "'first'");
}

TEST_P(Dedupe, BadColumnsAndValuesFailBeforeTheSearch) {
  const struct {
    Columns columns;
    long number;
  } cases[] = {
      {{{"member.individual_ref", "five"}}, 13},
      {{{"member.nickname", "x"}}, 5},
      {{{"nowhere.surname", "x"}}, 5},
      {{{"member.account_name); DELETE FROM member; --", "x"}}, 5},
  };
  // This row lets the final count show that the DELETE inside the last column name never ran.
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (301, 7)");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.columns.front().first);
    // The error may come from addColumns or from search(), as both run inside the lambda.
    EXPECT_EQ(failureOf([&] { searchFor(c.columns)->search(); }).number, c.number);
  }
  EXPECT_EQ(count("member"), 1);
}

TEST_P(Dedupe, TheSearchTakesOverTheThreadsConnectionString) {
  // This string leads nowhere, so the search can give "0" only by putting its own
  // DNSConnectionString in its place first.
  orvane::frame::state().CurrentConnectionString = "sqlite:/nonexistent/elsewhere.db";
  EXPECT_EQ(searchFor({{"member.member_ref", "1"}})->search(), "0");
  EXPECT_EQ(orvane::frame::state().CurrentConnectionString, connectionString());

  orvane::dedupe unset;
  std::string key = "member.member_ref", value = "1";
  unset.addColumns(key, value);
  // DNSConnectionString was not set here. Its empty value still overwrites the thread's working
  // string, so the search fails instead of falling back on the database used just before.
  EXPECT_EQ(failureOf([&] { unset.search(); }).number, -2147467259);
  EXPECT_EQ(orvane::frame::state().CurrentConnectionString, "");
}

INSTANTIATE_TEST_SUITE_P(Backends, Dedupe, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
