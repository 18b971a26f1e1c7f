/*
 * Builds the address form for each address link in the sample database and compares the names of
 * its controls with one fixed set. The links are read into memory first, then a single form object
 * turns them into HTML one by one, taking the columns as positional arguments. Regular expressions
 * pick the names out of the markup and leave buttons aside. Because sets are compared, a missing
 * field and an extra one both fail, while order and repeats do not matter.
 */
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <regex>
#include <set>
#include <string>

#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "fixtures/database_fixture.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;

class SampleAddressForms : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
  }
};

// A null column reaches the form as an empty field.
std::string text(const Variant& value) { return value.isNull() ? std::string() : value.toString(); }

// Every person's stored address, with every field shown, gives a form that posts the fields the
// address amendment reads back, and only those.
TEST_P(SampleAddressForms, EveryPersonsAddressFormPostsTheAmendmentsFields) {
  const std::set<std::string> posted = {
      "DisplayName", "Differentiator", "Add1",    "Add2",   "Add3",       "Town",
      "County",      "Postcode",       "Country", "Cref",   "LocType",    "main_loc",
      "Comm",        "EntityType",     "SysRef",  "LocRef", "AddValidate"};
  // Matches opening tags only and captures their attributes up to the first closing bracket. The
  // name pattern accepts values with or without quotes.
  const std::regex control(R"(<(?:input|select|textarea)([^>]*)>)");
  const std::regex name(R"(\bname="?(\w+))");
  const std::regex type(R"(\btype="?([A-Za-z]+))");

  std::vector<std::vector<Variant>> links;
  {
    // Borrowed in a scope of its own, so the connection is given up before the first form is
    // built.
    orvane::db::PooledConnection connection = orvane::db::borrow(connectionString());
    const auto rows = connection->query(
        "SELECT il.individual_ref, il.ind_loc_ref, l.display_name, il.differentiator, "
        "l.address1, l.address2, l.address3, l.town, l.county, l.postcode, l.country, "
        "l.country_ref, il.type, il.main_location, il.comments FROM individual_loc il "
        "JOIN location l ON l.location_ref = il.location_ref ORDER BY il.ind_loc_ref");
    for (; !rows->eof(); rows->next()) {
      std::vector<Variant> row;
      for (int i = 0; i < rows->fieldCount(); ++i) row.push_back(rows->field(i));
      links.push_back(std::move(row));
    }
  }
  // With no links the loop would check nothing and the test would pass.
  ASSERT_FALSE(links.empty());

  const auto form = orvane::create("Orvane.address");
  Variant textId(std::int32_t{1});
  Variant* const textArgs[] = {&textId};
  form->invoke("TextID", textArgs);
  for (const auto& link : links) {
    // As a 16-bit mask, -1 has all bits set and so shows every field, while 0 makes none
    // mandatory.
    Variant details(std::int16_t{-1}), mandatory(std::int16_t{0}), entity("INDIVIDUAL"), prefix(""),
        connection("");
    // Indexed like the query's columns, so 0 and 1 stay unused; those two references are passed
    // separately.
    Variant values[13];
    for (int i = 2; i < 11; ++i) values[i] = text(link[i]);
    values[11] = text(link[11]);
    values[12] = link[12].isNull() ? Variant(std::int32_t{0}) : link[12];
    Variant typeList("40,41,42,43,44"), main(text(link[13])), comments(text(link[14]));
    Variant sysRef = link[0], locRef = link[1];
    // The null pointer keeps the place of an argument that is not given; dropping it would shift
    // the six after it.
    Variant* const args[] = {&details,    &mandatory,  &values[2],  &values[3], &values[4],
                             &values[5],  &values[6],  &values[7],  &values[8], &values[9],
                             &values[10], &values[11], &values[12], &typeList,  &main,
                             nullptr,     &entity,     &sysRef,     &locRef,    &prefix,
                             &comments,   &connection};
    const std::string html = form->invoke("BuildAddress", args).toString();

    std::set<std::string> names;
    for (std::sregex_iterator it(html.begin(), html.end(), control), end; it != end; ++it) {
      const std::string attributes = (*it)[1];
      std::smatch found;
      // Buttons are passed over before the name is required, since they are not among the expected
      // fields.
      if (std::regex_search(attributes, found, type) && found[1] == "Button") continue;
      ASSERT_TRUE(std::regex_search(attributes, found, name)) << attributes;
      names.insert(found[1]);
    }
    EXPECT_EQ(names, posted) << "location link " << text(link[1]);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, SampleAddressForms, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
