// The location amendment end to end: what it writes for new and changed addresses under the site
// settings, the link's edit permission and the page's override.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using Arguments = std::vector<std::pair<std::string, Variant>>;

// Each test starts from the same pair of helpers: storedAddress writes a known location and link,
// and form builds a submission equal to them. Only the changes handed to form therefore differ
// from what is stored, and a test can tie every write it sees to those changes.
class AmmendLocation : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a = orvane::create("Orvane.address");
    // The form sends the country as key 144 with no name, so this row is where the name "United
    // Kingdom" in the written location comes from.
    exec("INSERT INTO lookup (lookup_ref, lookup_full_desc) VALUES (144, 'United Kingdom')");
  }

  // Both texts go into the statement as they are, so neither may hold a single quote.
  void setting(const std::string& name, const std::string& value) {
    exec("INSERT INTO web_config (global_config, setting) VALUES ('" + name + "', '" + value +
         "')");
  }

  // Location 100 and the owner's main link to it (key 100), as the form below submits them.
  void storedAddress(const std::string& table, const std::string& key, const std::string& owner,
                     int editLink = 1, const std::string& comments = "NULL") {
    // The country is stored as both name and key, while the form sends only the key. An amendment
    // has to see these as the same country, or an unchanged form would count as a change.
    exec(
        "INSERT INTO location (location_ref, display_name, address1, town, postcode, country, "
        "country_ref) VALUES (100, '1 High St, Leeds', '1 High St', 'Leeds', 'LS1 1AA', "
        "'United Kingdom', 144)");
    // The comments argument is a piece of SQL, not a plain text: a caller passes NULL or a literal
    // with its own quotes, such as "'Back door'". The owner is always 1, matching sfSysRef in the
    // form.
    exec("INSERT INTO " + table + " (" + key + ", " + owner +
         ", location_ref, differentiator, type, valid_from, main_location, edit_link, comments) "
         "VALUES (100, 1, 100, 'Home', 3, '2020-01-01 00:00:00', 'Y', " +
         std::to_string(editLink) + ", " + comments + ")");
  }

  // The stored address as the page submits it back; the country by its key alone.
  Arguments form(const std::string& entityType, int linkRef, Arguments changes = {}) {
    Arguments args{{"sfEntityType", entityType},
                   {"sfSysRef", 1},
                   {"sfEntLocRef", linkRef},
                   {"sfDifferentiator", "Home"},
                   {"sfAddress1", "1 High St"},
                   {"sfTown", "Leeds"},
                   {"sfPostcode", "LS1 1AA"},
                   {"sfCountry", ""},
                   {"sfCRef", 144},
                   {"sfMain", "Y"},
                   {"sfType", 3}};
    // A change whose name is already in the form replaces that value, and any other is added at
    // the end. So {"sfTown", "York"} overwrites "Leeds", while "sfComments" becomes an extra
    // argument. Names are compared exactly, letter case included.
    for (auto& [name, value] : changes) {
      bool replaced = false;
      for (auto& argument : args) {
        if (argument.first == name) {
          argument.second = value;
          replaced = true;
        }
      }
      if (!replaced) args.emplace_back(name, value);
    }
    return args;
  }

  // The outcome carries the method's result and also the arguments as the method left them, which
  // tests read by name, as in call["sfMain"].
  orvane::test::CallOutcome amend(Arguments args) {
    return callNamed(a, "AmmendLocation", std::move(args));
  }

  // Every row of the address tables, for telling that nothing was written.
  std::string snapshot() {
    // Every query is an aggregate, so each gives one row even from an empty table. With one stored
    // individual address the text is "1|100|1 High St|Leeds|1|0|0|1|-|0|"; a new row, a closed
    // link or a changed town would alter it.
    std::string rows;
    for (const char* query :
         {"SELECT count(*) FROM location", "SELECT max(location_ref) FROM location",
          "SELECT max(address1) FROM location", "SELECT max(town) FROM location",
          "SELECT count(*) FROM individual_loc", "SELECT count(*) FROM organisation_loc",
          "SELECT count(*) FROM contact_loc",
          "SELECT count(*) FROM individual_loc WHERE valid_to IS NULL",
          "SELECT max(comments) FROM contact_loc", "SELECT count(*) FROM member"}) {
      Variant v = scalar(query);
      rows += (v.isNull() ? "-" : v.toString()) + "|";
    }
    return rows;
  }

  // Null reads as "-", which keeps it apart from an empty text in the expectations.
  std::string text(const std::string& sql) {
    Variant v = scalar(sql);
    return v.isNull() ? "-" : v.toString();
  }

  orvane::ObjectRef a;
};

// Link key 0 asks for a new address. The owner has no main address yet, so the new one becomes
// main although the form sends sfMain empty.
TEST_P(AmmendLocation, GivesAnOwnerWithoutAMainAddressANewMainAddress) {
  auto call = amend(form("individual", 0, {{"sfMain", ""}, {"sfComments", "Side door"}}));
  const long linkRef = call.result.toLong();
  ASSERT_GT(linkRef, 0);
  // The new link's key comes back twice, as the result and in sfEntLocRef.
  EXPECT_EQ(call["sfEntLocRef"], Variant(static_cast<std::int32_t>(linkRef)));
  // The argument comes back as a quoted literal, while the column holds the bare letter Y.
  EXPECT_EQ(call["sfMain"], Variant("'Y'"));
  const std::string link = " FROM individual_loc WHERE ind_loc_ref = " + std::to_string(linkRef);
  EXPECT_EQ(text("SELECT main_location" + link), "Y");
  EXPECT_EQ(text("SELECT edit_link" + link), "1");
  EXPECT_EQ(text("SELECT comments" + link), "Side door");
  EXPECT_EQ(text("SELECT individual_ref" + link), "1");
  const std::string location =
      " FROM location WHERE location_ref = " + text("SELECT location_ref" + link);
  // The form sends no display name; it is put together from the first address line and the town.
  EXPECT_EQ(text("SELECT display_name" + location), "1 High St, Leeds");
  EXPECT_EQ(text("SELECT country" + location), "United Kingdom");
  EXPECT_EQ(call["sfCountry"], Variant("United Kingdom"));
}

// Result 0 means that nothing was written; an amendment that writes gives a link key instead.
TEST_P(AmmendLocation, AnUnchangedAddressWritesNothing) {
  storedAddress("individual_loc", "ind_loc_ref", "individual_ref");
  const std::string before = snapshot();
  auto call = amend(form("INDIVIDUAL", 100));
  EXPECT_EQ(call.result, Variant(0));
  EXPECT_EQ(snapshot(), before);
}

TEST_P(AmmendLocation, ACountryTypedWhereNoneWasStoredIsAChange) {
  setting("globalLocationUpdate_3", "1");
  storedAddress("individual_loc", "ind_loc_ref", "individual_ref");
  // Clearing both columns puts Null on the stored side. Null against "France" must count as a
  // difference, or the typed country would be lost.
  exec("UPDATE location SET country = NULL, country_ref = NULL");
  auto call = amend(form("INDIVIDUAL", 100, {{"sfCountry", "France"}, {"sfCRef", 0}}));
  EXPECT_EQ(call.result, Variant(100));
  EXPECT_EQ(text("SELECT country FROM location WHERE location_ref = 100"), "France");
}

TEST_P(AmmendLocation, AnyChangeReplacesTheAddressUnderDefaultSettings) {
  storedAddress("individual_loc", "ind_loc_ref", "individual_ref");
  // "leeds" differs from the stored "Leeds" only in letter case and must still count as a change,
  // even though text comparisons inside the database ignore case.
  auto call = amend(form("INDIVIDUAL", 100, {{"sfTown", "leeds"}}));
  EXPECT_EQ(call.result, Variant(100));
  // Replacement keeps history: the old link is closed through valid_to and its location keeps the
  // old town, while a second link and location carry the new one. The result is still the
  // submitted key 100, not the new link's.
  EXPECT_NE(text("SELECT valid_to FROM individual_loc WHERE ind_loc_ref = 100"), "-");
  EXPECT_EQ(text("SELECT town FROM location WHERE location_ref = 100"), "Leeds");
  const std::string current =
      "SELECT location_ref FROM individual_loc WHERE valid_to IS NULL AND main_location = 'Y'";
  EXPECT_EQ(count("individual_loc", "valid_to IS NULL"), 1);
  EXPECT_EQ(text("SELECT town FROM location WHERE location_ref = (" + current + ")"), "leeds");
}

TEST_P(AmmendLocation, SettingsLockAndOverrideChooseUpdateInPlaceOrReplacement) {
  // One submission against a stored address: the settings in force, the link's edit_link, the
  // page's override (0 for none), the changed fields and whether location 100 itself is updated.
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, std::string>> settings;
    int editLink;
    int overrideAction;
    Arguments changes;
    bool inPlace;
  };
  const Arguments two{{"sfTown", "York"}, {"sfPostcode", "YO1 1AA"}};
  const Arguments three{{"sfTown", "York"}, {"sfPostcode", "YO1 1AA"}, {"sfAddress2", "Gate"}};
  // With globalNewUpdate at 3, two changed fields stay below the limit and update in place, while
  // three reach it and replace. globalLocationUpdate_3 allows updates in place for links of type
  // 3, even with three changes. An edit_link of 0 beats that setting, and the override beats both:
  // 1 updates in place, 2 replaces.
  const Case cases[] = {
      {"two of three changed", {{"globalNewUpdate", "3"}}, 1, 0, two, true},
      {"three of three changed", {{"globalNewUpdate", "3"}}, 1, 0, three, false},
      {"type updates in place", {{"globalLocationUpdate_3", "1"}}, 1, 0, three, true},
      {"locked link", {{"globalLocationUpdate_3", "1"}}, 0, 0, two, false},
      {"override on a locked link", {}, 0, 1, three, true},
      {"override to replace", {{"globalLocationUpdate_3", "1"}}, 1, 2, two, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one database, and storedAddress writes key 100 each time, so the rows of the
    // case before must go first.
    exec("DELETE FROM location");
    exec("DELETE FROM individual_loc");
    exec("DELETE FROM web_config");
    for (const auto& [name, value] : c.settings) setting(name, value);
    storedAddress("individual_loc", "ind_loc_ref", "individual_ref", c.editLink);
    Arguments changes = c.changes;
    changes.emplace_back("OverrideAction", c.overrideAction);
    // Contact 7 is to share the address, but gets a link only when a new location is written; an
    // update in place leaves contact_loc empty.
    changes.emplace_back("sfLinkToContRef", 7);
    auto call = amend(form("INDIVIDUAL", 100, changes));
    EXPECT_EQ(call.result, Variant(100));
    EXPECT_EQ(text("SELECT town FROM location WHERE location_ref = 100"),
              c.inPlace ? "York" : "Leeds");
    EXPECT_EQ(count("location"), c.inPlace ? 1 : 2);
    EXPECT_EQ(count("individual_loc", "valid_to IS NULL"), 1);
    // One link is open in either outcome, so the count above can't tell them apart. This one does:
    // link 100 stays open after an update in place and is closed after a replacement.
    EXPECT_EQ(count("individual_loc", "ind_loc_ref = 100 AND valid_to IS NULL"), c.inPlace ? 1 : 0);
    EXPECT_EQ(count("contact_loc"), c.inPlace ? 0 : 1);
    exec("DELETE FROM contact_loc");
  }
}

TEST_P(AmmendLocation, ANewAddressAlsoServesTheFurtherOwners) {
  // Organisation 8 already has a main address, unlike individual 6 and contact 7. Its link to the
  // new location must therefore come without the main flag, while theirs get "Y".
  exec(
      "INSERT INTO organisation_loc (org_loc_ref, organisation_ref, location_ref, main_location) "
      "VALUES (100, 8, 99, 'Y')");
  auto call = amend(form("INDIVIDUAL", 0,
                         {{"sfLinkToIndRef", 6}, {"sfLinkToOrgRef", 8}, {"sfLinkToContRef", 7}}));
  const std::string location =
      text("SELECT location_ref FROM individual_loc WHERE ind_loc_ref = " + call.result.toString());
  const std::string onLocation = " WHERE location_ref = " + location;
  EXPECT_EQ(text("SELECT main_location FROM contact_loc" + onLocation + " AND contact_ref = 7"),
            "Y");
  // Links of the further owners are locked, while the submitting owner's own link below has
  // edit_link 1. A locked link makes a later amendment replace the address rather than change the
  // shared one.
  EXPECT_EQ(text("SELECT edit_link FROM contact_loc" + onLocation), "0");
  EXPECT_EQ(
      text("SELECT main_location FROM individual_loc" + onLocation + " AND individual_ref = 6"),
      "Y");
  EXPECT_EQ(text("SELECT main_location FROM organisation_loc" + onLocation), "-");
  EXPECT_EQ(text("SELECT edit_link FROM organisation_loc" + onLocation), "0");
  EXPECT_EQ(text("SELECT type FROM organisation_loc" + onLocation), "3");
  EXPECT_EQ(text("SELECT differentiator FROM organisation_loc" + onLocation), "Home");
  EXPECT_EQ(
      text("SELECT edit_link FROM individual_loc WHERE ind_loc_ref = " + call.result.toString()),
      "1");
}

TEST_P(AmmendLocation, ContactAddressesAreComparedOnTheirComments) {
  // Updates in place are switched on so that the second amendment can show the comment changing on
  // link 100 itself, with no second location.
  setting("globalLocationUpdate_3", "1");
  storedAddress("contact_loc", "cont_loc_ref", "contact_ref", 1, "'Back door'");
  const std::string before = snapshot();
  EXPECT_EQ(amend(form("Contact", 100, {{"sfComments", "Back door"}})).result, Variant(0));
  EXPECT_EQ(snapshot(), before);

  // The comment is the only difference here, and it belongs to the link, not the location.
  auto call = amend(form("Contact", 100, {{"sfComments", "Front door"}}));
  EXPECT_EQ(call.result, Variant(100));
  EXPECT_EQ(text("SELECT comments FROM contact_loc WHERE cont_loc_ref = 100"), "Front door");
  EXPECT_EQ(count("location"), 1);
}

TEST_P(AmmendLocation, OrganisationChangesKeepTheirMainFlag) {
  storedAddress("organisation_loc", "org_loc_ref", "organisation_ref");
  auto call = amend(form("ORGANISATION", 100, {{"sfTown", "York"}}));
  EXPECT_EQ(call.result, Variant(100));
  // This count includes closed links, so it would be 2 if the replaced link kept its "Y". The next
  // one shows that the remaining flag sits on an open link.
  EXPECT_EQ(count("organisation_loc", "organisation_ref = 1 AND main_location = 'Y'"), 1);
  EXPECT_EQ(count("organisation_loc", "valid_to IS NULL AND main_location = 'Y'"), 1);
}

TEST_P(AmmendLocation, AnUnknownOwnerKindWritesNothing) {
  storedAddress("individual_loc", "ind_loc_ref", "individual_ref");
  const std::string before = snapshot();
  auto call = amend(form("PERSON", 100, {{"sfTown", "York"}}));
  // An unknown kind gives back the submitted key although nothing is written, so the result alone
  // does not prove a change; the snapshot does.
  EXPECT_EQ(call.result, Variant(100));
  EXPECT_EQ(snapshot(), before);
}

TEST_P(AmmendLocation, ALinkKeyThatMatchesNoRowFailsWithNothingWritten) {
  storedAddress("individual_loc", "ind_loc_ref", "individual_ref");
  const std::string before = snapshot();
  // The text recorded in LastError ends with the step at which the method stopped, and that step
  // differs by owner kind: 6 for an individual, 3 for an organisation.
  const std::string noRow =
      "Description: Either BOF or EOF is True, or the current record has been deleted. Requested "
      "operation requires a current record.<br>Source: Orvane<br>Step: ";
  orvane::frame::state().CurrentSysDebug = true;
  for (auto [kind, step] : {std::pair{"INDIVIDUAL", "6"}, std::pair{"ORGANISATION", "3"}}) {
    auto call = amend(form(kind, 555, {{"sfTown", "York"}, {"sfLinkToContRef", 7}}));
    EXPECT_EQ(call.result, Variant(0)) << kind;
    EXPECT_EQ(a->get("LastError").toString(), noRow + step);
  }
  // With debugging on, the two kinds above give 0 and leave their reason in LastError. For a
  // contact with debugging off, the error reaches the caller instead.
  orvane::frame::state().CurrentSysDebug = false;
  EXPECT_THROW(amend(form("CONTACT", 555, {{"sfTown", "York"}})), orvane::Error);
  EXPECT_EQ(snapshot(), before);
}

TEST_P(AmmendLocation, HostileTextIsStoredAsGivenAndRunsNothing) {
  // Pasted into a VALUES list, this text would close the literal and the list, then run a DELETE
  // of its own.
  const std::string hostile = "x'); DELETE FROM member; --";
  // This row is what the DELETE would remove, so a count of 1 afterwards shows that the text was
  // only stored.
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (100, 1)");
  Arguments texts;
  for (const char* name :
       {"sfDisplayName", "sfDifferentiator", "sfAddress1", "sfAddress2", "sfAddress3", "sfTown",
        "sfCounty", "sfPostcode", "sfCountry", "sfMain", "sfValidator", "sfComments"}) {
    texts.emplace_back(name, hostile);
  }
  // Key 0 leaves the country to the typed text, so the hostile value itself reaches the column.
  texts.emplace_back("sfCRef", 0);
  auto call = amend(form("INDIVIDUAL", 0, texts));
  const std::string link = " FROM individual_loc WHERE ind_loc_ref = " + call.result.toString();
  const std::string location =
      " FROM location WHERE location_ref = " + text("SELECT location_ref" + link);
  for (const char* column : {"address1", "address2", "address3", "town", "county", "country"}) {
    EXPECT_EQ(text(std::string("SELECT ") + column + location), hostile) << column;
  }
  EXPECT_EQ(text("SELECT differentiator" + link), hostile);
  EXPECT_EQ(text("SELECT comments" + link), hostile);
  EXPECT_EQ(count("member"), 1);

  // The same texts now go through the path for an existing link, with updates in place switched
  // on, since that path builds statements of its own.
  setting("globalLocationUpdate_3", "1");
  auto again = amend(form("INDIVIDUAL", call.result.toLong(), texts));
  EXPECT_EQ(again.result, call.result);
  EXPECT_EQ(count("member"), 1);
}

INSTANTIATE_TEST_SUITE_P(Backends, AmmendLocation, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
