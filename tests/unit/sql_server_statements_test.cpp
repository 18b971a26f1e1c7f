#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "fixtures/sql_server_fixture.hpp"
#include "orvane/address.hpp"

namespace {

using SqlServerStatements = orvane::test::SqlServerTest;

TEST_F(SqlServerStatements, TheCountryListSendsTheSitesOwnStatements) {
  orvane::address form;
  std::int16_t details = 1024, mandatory = 0;
  std::string text, countryRef, typeList;
  std::int32_t number = 0;
  orvane::Optional<std::string> main;
  orvane::Optional<bool> showMain;
  form.BuildAddress(details, mandatory, text, text, text, text, text, text, text, text, text,
                    countryRef, number, typeList, main, showMain, text, number, number, text, text,
                    text);
  const std::string home =
      "SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = "
      "lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'";
  const std::string countries =
      "SELECT isNull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, "
      "lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = "
      "'CTRY' AND (l.valid_to is null OR l.valid_to > getdate()) ORDER BY l.lookup_full_desc";
  const auto& sent = server.statements();
  EXPECT_NE(std::find(sent.begin(), sent.end(), home), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), countries), sent.end());
  EXPECT_EQ(countryRef, "False");
}

}  // namespace
