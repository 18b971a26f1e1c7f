// Address insertion, linking, update, invalidation and the hand-over of edit permission, checked
// on the rows they leave behind.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "db/pool.hpp"
#include "fixtures/address_owners.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "orvane/address.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::DatabaseTest;
using orvane::test::failureOf;
using Arguments = std::vector<std::pair<std::string, Variant>>;

using Kind = orvane::test::AddressOwner;
// The three names below are tied to positions in the shared table, so its order matters. They are
// references and not copies because `update` and one test tell the kinds apart by address (`&kind
// == &individual`); loops must therefore take each kind by reference too.
const auto& kKinds = orvane::test::kAddressOwners;
const Kind& individual = kKinds[0];
const Kind& organisation = kKinds[1];
const Kind& contact = kKinds[2];

// The helpers build argument lists for late-bound calls from a kind's own names, and read the
// resulting rows back with plain SQL. What a call passes back and what it stores can thus be
// checked separately. Text given to the SQL helpers is pasted in as it stands, so it must already
// be valid SQL.
class AddressRecords : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a = orvane::create("Orvane.address");
  }

  // A location of the given key linked to an owner; keys from 100 up stay clear of the ones the
  // library's inserts are given.
  void addLink(const Kind& kind, int linkRef, int ownerRef, int locationRef,
               const std::string& main = "NULL", int editLink = 1) {
    // The location is written only if its key is new, so several links can share one. Calling this
    // for all three kinds with location 100 leaves one location row and three links, and a row a
    // test inserted beforehand keeps its own columns.
    if (count("location", "location_ref = " + std::to_string(locationRef)) == 0) {
      exec("INSERT INTO location (location_ref, display_name, address1, town, postcode) VALUES (" +
           std::to_string(locationRef) + ", 'Old', '1 Old St', 'Leeds', 'LS1 1AA')");
    }
    // `main` goes in as raw SQL, so a caller passes either NULL or a text with its own quotes,
    // such as 'Y'. Type 3 and a start date in 2020 differ from what a fresh insert would store,
    // which lets tests see whether an update kept them. No valid_to is set, so the link starts
    // open.
    exec(std::string("INSERT INTO ") + kind.linkTable + " (" + kind.linkKey + ", " +
         kind.ownerColumn +
         ", location_ref, differentiator, type, valid_from, main_location, edit_link) VALUES (" +
         std::to_string(linkRef) + ", " + std::to_string(ownerRef) + ", " +
         std::to_string(locationRef) + ", 'Home', 3, '2020-01-01 00:00:00', " + main + ", " +
         std::to_string(editLink) + ")");
  }

  Variant linkColumn(const Kind& kind, const std::string& column, long linkRef) {
    return scalar("SELECT " + column + " FROM " + kind.linkTable + " WHERE " + kind.linkKey +
                  " = " + std::to_string(linkRef));
  }
  Variant locationColumn(const std::string& column, long locationRef) {
    return scalar("SELECT " + column +
                  " FROM location WHERE location_ref = " + std::to_string(locationRef));
  }
  // Counts only 'Y'; a link holding 'N' or NULL does not count as a main address.
  long mainLinks(const Kind& kind, int ownerRef) {
    return count(kind.linkTable, std::string(kind.ownerColumn) + " = " + std::to_string(ownerRef) +
                                     " AND main_location = 'Y'");
  }
  // The newest link of an owner.
  long newestLink(const Kind& kind, int ownerRef) {
    // Newest means the highest key. Where a test has also used `addLink`, its keys from 100 up
    // would win over those the library's inserts are given, so the two are not mixed for one
    // owner.
    return scalar(std::string("SELECT max(") + kind.linkKey + ") FROM " + kind.linkTable +
                  " WHERE " + kind.ownerColumn + " = " + std::to_string(ownerRef))
        .toLong();
  }
  // The receipt and invoice addresses of the members 100 to 103 that exist, "-" for none.
  std::string members() {
    std::string rows;
    for (long ref = 100; ref <= 103; ++ref) {
      const std::string member = "member_ref = " + std::to_string(ref);
      // A member that does not exist adds nothing, not even dashes. With only 100 and 101 present,
      // both without a receipt address and with invoice address 7, the text is "- 7 - 7 ",
      // including the space at the end.
      if (count("member", member) == 0) continue;
      for (const char* column : {"receipt_location", "invoice_location"}) {
        Variant v = scalar(std::string("SELECT ") + column + " FROM member WHERE " + member);
        rows += v.isNull() ? "-" : v.toString();
        rows += " ";
      }
    }
    return rows;
  }

  // Adds a minimal address to the caller's arguments. Arguments in `more` come after the defaults
  // and do not remove them, so a repeated Address1 is in the list twice. The tests use the result
  // as the key of the new location, not of the link; `newestLink` finds the link.
  orvane::test::CallOutcome insert(const Kind& kind, int ownerRef, Arguments more) {
    Arguments args{{kind.ownerArgument, ownerRef}, {"Address1", "1 High St"}, {"Town", "Leeds"}};
    for (auto& argument : more) args.push_back(std::move(argument));
    return callNamed(a, kind.insert, std::move(args));
  }
  // Links an owner to a location key without giving any address text. Unlike `insert`, the result
  // is used as the key of the new link.
  orvane::test::CallOutcome link(const Kind& kind, int ownerRef, int locationRef, Arguments more) {
    Arguments args{{kind.ownerArgument, ownerRef}, {"LocationRef", locationRef}};
    for (auto& argument : more) args.push_back(std::move(argument));
    return callNamed(a, kind.link, std::move(args));
  }
  // The update of a link; the location is named only where the kind's method takes it.
  orvane::test::CallOutcome update(const Kind& kind, int locationRef, int linkRef, Arguments more) {
    Arguments args;
    // For a kind without members `locationRef` is dropped and the link key alone has to lead to
    // the location. The other two kinds take both keys, and differ only in the name of the link
    // argument.
    if (kind.member) {
      args = {{"LocationRef", locationRef},
              {&kind == &individual ? "IndLocRef" : "OrgLocRef", linkRef}};
    } else {
      args = {{"ContLocRef", linkRef}};
    }
    for (auto& argument : more) args.push_back(std::move(argument));
    return callNamed(a, kind.update, std::move(args));
  }

  orvane::ObjectRef a;
};

TEST_P(AddressRecords, EveryOwnerKeepsExactlyOneMainAddress) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // An owner's first address becomes the main one even though Main is empty. The argument comes
    // back as an SQL literal with its quotes, while the column holds the bare Y.
    auto first = insert(kind, 1, {{"Main", ""}});
    EXPECT_EQ(first["Main"], Variant("'Y'"));
    const long firstLink = newestLink(kind, 1);
    EXPECT_EQ(linkColumn(kind, "main_location", firstLink), Variant("Y"));

    // An explicit Y moves the flag: the earlier link goes back to NULL, not to 'N'.
    auto second = insert(kind, 1, {{"Main", "Y"}});
    EXPECT_EQ(second["Main"], Variant("'Y'"));
    EXPECT_TRUE(linkColumn(kind, "main_location", firstLink).isNull());
    EXPECT_EQ(linkColumn(kind, "main_location", newestLink(kind, 1)), Variant("Y"));

    // Only a capital Y asks for the main address, so a small y counts as no. The owner already has
    // a main link, so none of these values is overruled, and the argument comes back as the text
    // Null.
    for (const char* notMain : {"y", "", "N"}) {
      auto other = insert(kind, 1, {{"Main", notMain}});
      EXPECT_EQ(other["Main"], Variant("Null")) << notMain;
      EXPECT_TRUE(linkColumn(kind, "main_location", newestLink(kind, 1)).isNull()) << notMain;
      auto shared = link(kind, 1, first.result.toLong(), {{"Main", notMain}});
      EXPECT_EQ(shared["Main"], Variant("Null")) << notMain;
    }
    // By now the owner has eight links, two from the first inserts and two from each of the three
    // rounds, and exactly one is main.
    EXPECT_EQ(mainLinks(kind, 1), 1);

    // Owner 2 has no main address yet, so even an explicit N is turned into Y. The rule depends on
    // the owner, not on the location, which owner 1 already uses.
    auto linkedToOwnerWithout = link(kind, 2, first.result.toLong(), {{"Main", "N"}});
    EXPECT_EQ(linkedToOwnerWithout["Main"], Variant("'Y'"));
    EXPECT_EQ(linkColumn(kind, "main_location", linkedToOwnerWithout.result.toLong()),
              Variant("Y"));
    EXPECT_EQ(mainLinks(kind, 2), 1);
  }
}

TEST_P(AddressRecords, LocationTextsAreStoredTrimmedWithTheirApostrophes) {
  auto call = callNamed(a, "InsertIndividualAddress",
                        {{"individualRef", 1},
                         {"Display", ""},
                         {"Differentiator", " Mum's "},
                         {"Address1", " 1 High St "},
                         {"Address2", "O'Connell Street"},
                         {"Town", "Leeds"},
                         {"Postcode", " ab1 2cd "},
                         {"Country", "France"},
                         {"Region2", Variant(std::int16_t{3})},
                         {"Comments", "Ring twice, it's loud"}});
  const long location = call.result.toLong();
  const long linkRef = newestLink(individual, 1);
  // An empty Display is built from the trimmed first line and the town, and the caller gets the
  // built text back through the argument.
  EXPECT_EQ(call["Display"], Variant("1 High St, Leeds"));
  EXPECT_EQ(locationColumn("display_name", location), Variant("1 High St, Leeds"));
  EXPECT_EQ(locationColumn("address1", location), Variant("1 High St"));
  EXPECT_EQ(locationColumn("address2", location), Variant("O'Connell Street"));
  EXPECT_TRUE(locationColumn("address3", location).isNull());
  // The postcode is put into capitals as well as trimmed; the other texts keep their case.
  EXPECT_EQ(locationColumn("postcode", location), Variant("AB1 2CD"));
  EXPECT_EQ(locationColumn("country", location), Variant("France"));
  // A country given only as text is stored as text and no key is looked up for it.
  EXPECT_TRUE(locationColumn("country_ref", location).isNull());
  EXPECT_TRUE(locationColumn("region1", location).isNull());
  EXPECT_EQ(locationColumn("region2", location).toLong(), 3);
  EXPECT_EQ(linkColumn(individual, "differentiator", linkRef), Variant("Mum's"));
  EXPECT_EQ(linkColumn(individual, "comments", linkRef), Variant("Ring twice, it's loud"));
  EXPECT_EQ(linkColumn(individual, "location_ref", linkRef).toLong(), location);
  // Type was not passed and is stored as 0, not NULL.
  EXPECT_EQ(linkColumn(individual, "type", linkRef).toLong(), 0);
  EXPECT_FALSE(linkColumn(individual, "valid_from", linkRef).isNull());

  // With a CountryRef the description from lookup wins over the text: France is passed, but United
  // Kingdom is stored and handed back.
  exec("INSERT INTO lookup (lookup_ref, lookup_full_desc) VALUES (144, 'United Kingdom')");
  auto byKey = insert(
      individual, 1,
      {{"Country", "France"}, {"CountryRef", 144}, {"Differentiator", ""}, {"Comments", ""}});
  EXPECT_EQ(byKey["Country"], Variant("United Kingdom"));
  EXPECT_EQ(locationColumn("country", byKey.result.toLong()), Variant("United Kingdom"));
  EXPECT_EQ(locationColumn("country_ref", byKey.result.toLong()).toLong(), 144);
  EXPECT_TRUE(locationColumn("region2", byKey.result.toLong()).isNull());
  // The two empty texts are treated differently: an empty Differentiator is stored as an empty
  // string, an empty Comments as NULL.
  EXPECT_EQ(linkColumn(individual, "differentiator", newestLink(individual, 1)), Variant(""));
  EXPECT_TRUE(linkColumn(individual, "comments", newestLink(individual, 1)).isNull());
}

TEST_P(AddressRecords, InsertsGrantEditPermissionAndLinksStoreItAsGiven) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // An insert reduces a non-zero EditLink to 1, so 5 comes back and is stored as 1. Zero stays
    // 0, which creates an address whose own link may not edit it.
    auto inserted = insert(kind, 1, {{"EditLink", Variant(std::uint8_t{5})}});
    EXPECT_EQ(inserted["EditLink"], Variant(std::uint8_t{1}));
    EXPECT_EQ(linkColumn(kind, "edit_link", newestLink(kind, 1)).toLong(), 1);
    auto locked = insert(kind, 1, {{"EditLink", Variant(std::uint8_t{0})}});
    EXPECT_EQ(linkColumn(kind, "edit_link", newestLink(kind, 1)).toLong(), 0);

    // Linking an existing location does no such reduction: 5 is passed back and stored as 5.
    auto linked = link(kind, 2, locked.result.toLong(), {{"EditLink", Variant(std::uint8_t{5})}});
    EXPECT_EQ(linked["EditLink"], Variant(std::uint8_t{5}));
    EXPECT_EQ(linkColumn(kind, "edit_link", linked.result.toLong()).toLong(), 5);
  }
}

TEST_P(AddressRecords, NewAddressesBecomeMembersInvoiceAddressesWhenTheyHaveNone) {
  // Members 100 (person 1) and 101 (organisation 1) have no invoice address, 102 (person 4) and
  // 103 (organisation 4) a receipt address only; contact 1 shares its number with both.
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (100, 1)");
  exec("INSERT INTO member (member_ref, organisation_ref) VALUES (101, 1)");
  exec("INSERT INTO member (member_ref, individual_ref, receipt_location) VALUES (102, 4, 99)");
  exec("INSERT INTO member (member_ref, organisation_ref, receipt_location) VALUES (103, 4, 99)");

  // Contact 1 has the same number as person 1 and organisation 1. Neither inserting nor linking
  // its address may reach their members, so only the receipt addresses set above show.
  auto contactAddress = insert(contact, 1, {});
  link(contact, 1, contactAddress.result.toLong(), {});
  EXPECT_EQ(members(), "- - - - 99 - 99 - ");

  // False is overruled because member 100 has no invoice address. Its receipt address was empty
  // too, so both columns receive the new location.
  auto person = insert(individual, 1, {{"IsInvoiceAddress", false}});
  EXPECT_EQ(person["IsInvoiceAddress"], Variant(true));
  const std::string p = person.result.toString();
  EXPECT_EQ(members(), p + " " + p + " - - 99 - 99 - ");

  // Now the member has an invoice address, so false is respected and the first location stays in
  // both columns.
  auto again = insert(individual, 1, {{"IsInvoiceAddress", false}});
  EXPECT_EQ(again["IsInvoiceAddress"], Variant(false));
  EXPECT_EQ(members(), p + " " + p + " - - 99 - 99 - ");

  auto org = insert(organisation, 1, {});
  const std::string o = org.result.toString();
  // Linking follows the same rule as inserting, but a receipt address that is already there is
  // kept: member 102 ends with 99 and 555, member 103 with 99 and 556.
  auto personLink = link(individual, 4, 555, {{"IsInvoiceAddress", false}});
  EXPECT_EQ(personLink["IsInvoiceAddress"], Variant(true));
  link(organisation, 4, 556, {});
  EXPECT_EQ(members(), p + " " + p + " " + o + " " + o + " 99 555 99 556 ");
}

TEST_P(AddressRecords, ARefusedLocationLeavesNoLinkAndNoMemberAddress) {
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (100, 1)");
  // Without its table the location cannot be written. The insert reports this by returning 0
  // instead of throwing, and must not go on to the link or the member.
  exec("DROP TABLE location");
  for (const Kind& kind : kKinds) {
    Arguments invoice;
    // The invoice flag is passed only for kinds that have members. Asking for it makes the last
    // check meaningful, since a successful insert would have filled member 100.
    if (kind.member) invoice.emplace_back("IsInvoiceAddress", true);
    auto call = insert(kind, 1, invoice);
    EXPECT_EQ(call.result, Variant(0)) << kind.name;
    EXPECT_EQ(count(kind.linkTable), 0) << kind.name;
  }
  EXPECT_EQ(members(), "- - ");
}

TEST_P(AddressRecords, UpdateRewritesTheWholeLocationAndKeepsTheLinkDates) {
  // Every address column starts with a value, so one that the update failed to clear would show up
  // below.
  exec(
      "INSERT INTO location (location_ref, display_name, address1, address2, address3, town, "
      "county, postcode, country, country_ref, region1, region2) VALUES (100, 'Old', 'a1', "
      "'a2', 'a3', 'Leeds', 'Yorks', 'LS1', 'UK', 44, 1, 2)");
  // Location 100 already exists, so this adds only the link and leaves the full row above as it
  // is.
  addLink(individual, 100, 1, 100, "'Y'");
  const Variant validFrom = linkColumn(individual, "valid_from", 100);

  // Only two address fields are named. An update replaces the whole address, so the fields left
  // out become NULL and the display name is rebuilt from the new line and town.
  auto call = update(individual, 100, 100, {{"Address1", "2 Low St"}, {"Town", "York"}});
  EXPECT_EQ(call.result, Variant(100));
  EXPECT_EQ(call["Address1"], Variant("2 Low St"));
  EXPECT_EQ(locationColumn("display_name", 100), Variant("2 Low St, York"));
  EXPECT_EQ(locationColumn("town", 100), Variant("York"));
  for (const char* column : {"address2", "address3", "county", "postcode", "country", "country_ref",
                             "region1", "region2"}) {
    EXPECT_TRUE(locationColumn(column, 100).isNull()) << column;
  }
  // On the link, omitted arguments differ: the start date and type 3 are kept, while the
  // differentiator 'Home' is cleared to NULL.
  EXPECT_EQ(linkColumn(individual, "valid_from", 100), validFrom);
  EXPECT_TRUE(linkColumn(individual, "valid_to", 100).isNull());
  EXPECT_EQ(linkColumn(individual, "type", 100).toLong(), 3);
  EXPECT_TRUE(linkColumn(individual, "differentiator", 100).isNull());

  // The text getdate() is accepted as the present time on each backend. The stored end is compared
  // with the database's own clock, so a clock difference with the test machine does not matter.
  update(individual, 100, 100, {{"Address1", "2 Low St"}, {"ValidTo", "getdate()"}});
  EXPECT_EQ(count("individual_loc", "ind_loc_ref = 100 AND valid_to <= " + dialect().now()), 1);
  EXPECT_EQ(linkColumn(individual, "valid_from", 100), validFrom);
}

TEST_P(AddressRecords, UpdatedMainFlagsStayUniqueAndOrganisationsKeepTheirNo) {
  for (const Kind& kind : kKinds) {
    SCOPED_TRACE(kind.name);
    // Owner 1 starts with link 100 as main and link 101 without a flag; the update of 101 has to
    // move the flag and clear it on 100.
    addLink(kind, 100, 1, 100, "'Y'");
    addLink(kind, 101, 1, 101);
    auto made = update(kind, 101, 101, {{"Address1", "2 Low St"}, {"Main", "Y"}});
    EXPECT_EQ(made["Main"], Variant("'Y'"));
    EXPECT_TRUE(linkColumn(kind, "main_location", 100).isNull());
    EXPECT_EQ(linkColumn(kind, "main_location", 101), Variant("Y"));
    EXPECT_EQ(mainLinks(kind, 1), 1);

    // Taking the flag away is stored as 'N' for organisations and as NULL for the other kinds. No
    // other link is promoted, so the owner may be left without a main address after an update.
    auto unmade = update(kind, 101, 101, {{"Address1", "2 Low St"}, {"Main", "N"}});
    if (&kind == &organisation) {
      EXPECT_EQ(unmade["Main"], Variant("'N'"));
      EXPECT_EQ(linkColumn(kind, "main_location", 101), Variant("N"));
    } else {
      EXPECT_EQ(unmade["Main"], Variant("Null"));
      EXPECT_TRUE(linkColumn(kind, "main_location", 101).isNull());
    }

    // An empty Main means no change, so the value the previous step left, N or NULL, must still be
    // there.
    const Variant kept = linkColumn(kind, "main_location", 101);
    update(kind, 101, 101, {{"Address1", "2 Low St"}, {"Main", ""}});
    EXPECT_EQ(linkColumn(kind, "main_location", 101), kept);
  }
}

TEST_P(AddressRecords, UpdateMakesTheLocationTheMembersInvoiceAddressOnlyThroughALink) {
  // Both members start with invoice address 7, so a replacement can be told from an address filled
  // in because there was none.
  exec("INSERT INTO member (member_ref, individual_ref, invoice_location) VALUES (100, 1, 7)");
  exec("INSERT INTO member (member_ref, organisation_ref, invoice_location) VALUES (101, 1, 7)");
  addLink(individual, 100, 1, 100);
  addLink(organisation, 100, 1, 100);
  for (const Kind* kind : {&individual, &organisation}) {
    // Link key 0 matches no link. The address text is still written because the location has its
    // own key, and Main still comes back as 'Y', but no link gets the flag and no member changes.
    auto call = update(*kind, 100, 0,
                       {{"Address1", "2 Low St"}, {"Main", "Y"}, {"IsInvoiceAddress", true}});
    EXPECT_EQ(call["Main"], Variant("'Y'"));
    EXPECT_EQ(linkColumn(*kind, "main_location", 100), Variant::null());
  }
  EXPECT_EQ(locationColumn("address1", 100), Variant("2 Low St"));
  EXPECT_EQ(members(), "- 7 - 7 ");

  // With a real link the invoice address of person 1's member goes from 7 to 100. The
  // organisation's member keeps 7 although its organisation is linked to the same location.
  update(individual, 100, 100, {{"Address1", "3 Low St"}, {"IsInvoiceAddress", true}});
  EXPECT_EQ(members(), "- 100 - 7 ");
}

TEST_P(AddressRecords, AnUpdateBatchTheDatabaseRejectsLeavesNothingWritten) {
  addLink(individual, 100, 1, 100, "'Y'");
  addLink(individual, 101, 1, 101);
  // The update asks for an invoice address, so it needs the member table and fails there. The
  // address text and both main flags belong to the same batch and must be undone with it.
  exec("DROP TABLE member");
  EXPECT_THROW(update(individual, 101, 101,
                      {{"Address1", "2 Low St"}, {"Main", "Y"}, {"IsInvoiceAddress", true}}),
               orvane::Error);
  EXPECT_EQ(locationColumn("address1", 101), Variant("1 Old St"));
  // Link 100 would have lost its flag to link 101, so finding it still main shows that the
  // clearing was undone too.
  EXPECT_EQ(linkColumn(individual, "main_location", 100), Variant("Y"));
  EXPECT_TRUE(linkColumn(individual, "main_location", 101).isNull());
}

TEST_P(AddressRecords, InvalidatingEndsTheLinkAndKeepsItAsHistory) {
  for (const Kind& kind : kKinds) addLink(kind, 100, 1, 100);
  // A second organisation link to the same location, with a key no other kind uses here, so ending
  // it can be told apart from ending the rest.
  addLink(organisation, 112, 2, 100);
  // The arguments are passed by position as pointers, so these variables must outlive the call.
  // The first key is 0 and the second 112: only the organisation link is to be ended.
  Variant none(0), org(112);
  std::vector<Variant*> args{&none, &org};
  EXPECT_TRUE(a->invoke("InvalidateLocation", args).isEmpty());
  EXPECT_FALSE(linkColumn(organisation, "valid_to", 112).isNull());
  // The ended link gets an end date but its row stays, so both organisation links are still
  // counted. The links with key 100 remain open and the shared location is untouched.
  EXPECT_EQ(count("organisation_loc"), 2);
  for (const Kind& kind : kKinds) {
    EXPECT_TRUE(linkColumn(kind, "valid_to", 100).isNull()) << kind.name;
  }
  EXPECT_EQ(locationColumn("address1", 100), Variant("1 Old St"));
}

TEST_P(AddressRecords, EditPermissionPassesToExactlyOneLinkOfTheLocation) {
  // Three links of location 100 may edit it and link 101 may not. Link 102 belongs to location 200
  // and has to keep its permission throughout.
  for (const Kind& kind : kKinds) addLink(kind, 100, 1, 100);
  addLink(individual, 101, 2, 100, "NULL", 0);
  addLink(individual, 102, 3, 200);

  auto call = callNamed(a, "ChangeLocationOwner",
                        {{"LocationRef", 100}, {"NewOwnerRef", 101}, {"EntityType", "individual"}});
  EXPECT_EQ(call.result, Variant(true));
  // One digit per link: key 100 of the individual, organisation and contact kinds, then individual
  // links 101 and 102. The start is 11101; after the call 00011 shows that 101 took over from all
  // three kinds and 102 was left alone.
  const auto editLinks = [&] {
    std::string states;
    for (const Kind& kind : kKinds) states += linkColumn(kind, "edit_link", 100).toString();
    return states + linkColumn(individual, "edit_link", 101).toString() +
           linkColumn(individual, "edit_link", 102).toString();
  };
  EXPECT_EQ(editLinks(), "00011");

  // An unknown entity type and a link that does not exist are both refused with false. The present
  // holder must keep its permission, otherwise nobody could edit the location.
  for (auto [kind, linkRef] : {std::pair{"X", 100}, std::pair{"organisation", 999}}) {
    auto refused =
        callNamed(a, "ChangeLocationOwner",
                  {{"LocationRef", 100}, {"NewOwnerRef", linkRef}, {"EntityType", kind}});
    EXPECT_EQ(refused.result, Variant(false)) << kind;
    EXPECT_EQ(editLinks(), "00011") << kind;
  }
}

TEST_P(AddressRecords, HostileTextIsStoredAsGivenAndRunsNothing) {
  // Pasted unescaped into a statement, this text would end its literal, close the bracket and
  // empty the member table. The two members below are there to be counted afterwards.
  const std::string hostile = "x'); DELETE FROM member; --";
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (100, 1)");
  exec("INSERT INTO member (member_ref, individual_ref) VALUES (101, 2)");
  Arguments texts;
  for (const char* name : {"Display", "Differentiator", "Address1", "Address2", "Address3", "Town",
                           "County", "Postcode", "Country", "Main", "Comments"}) {
    texts.emplace_back(name, hostile);
  }
  auto inserted = callNamed(a, "InsertIndividualAddress", [&] {
    Arguments args{{"individualRef", 1}};
    args.insert(args.end(), texts.begin(), texts.end());
    return args;
  }());
  const long location = inserted.result.toLong();
  const long linkRef = newestLink(individual, 1);
  for (const char* column :
       {"display_name", "address1", "address2", "address3", "town", "county", "country"}) {
    EXPECT_EQ(locationColumn(column, location), Variant(hostile)) << column;
  }
  // The postcode is the one column that differs from the input, because it is put into capitals
  // like any other postcode.
  EXPECT_EQ(locationColumn("postcode", location), Variant("X'); DELETE FROM MEMBER; --"));
  EXPECT_EQ(linkColumn(individual, "differentiator", linkRef), Variant(hostile));
  EXPECT_EQ(linkColumn(individual, "comments", linkRef), Variant(hostile));
  EXPECT_EQ(count("member"), 2);

  auto linked = link(individual, 2, location, {{"Differentiator", hostile}, {"Main", hostile}});
  EXPECT_EQ(linkColumn(individual, "differentiator", linked.result.toLong()), Variant(hostile));

  Arguments updateTexts = texts;
  updateTexts.emplace_back("IsInvoiceAddress", true);
  update(individual, location, linkRef, updateTexts);
  EXPECT_EQ(locationColumn("town", location), Variant(hostile));
  // An update stores a Main that is neither Y, N nor empty as it came, unlike the insert, which
  // treats anything but Y as no.
  EXPECT_EQ(linkColumn(individual, "main_location", linkRef), Variant(hostile));
  EXPECT_EQ(linkColumn(individual, "comments", linkRef), Variant(hostile));
  EXPECT_EQ(count("member"), 2);

  // Dates are not stored as free text: one that cannot be accepted raises an error. The new
  // Address1 sent along must not be written either, so the old text is still expected.
  for (const char* date : {"ValidFrom", "ValidTo"}) {
    Arguments dated{{"Address1", "changed"}, {date, hostile}};
    EXPECT_THROW(update(individual, location, linkRef, dated), orvane::Error) << date;
    EXPECT_EQ(locationColumn("address1", location), Variant(hostile)) << date;
  }
  EXPECT_EQ(count("member"), 2);
}

// A site's PostgreSQL database may have standard_conforming_strings off, where a backslash would
// escape the quote that ends a literal and let the rest of a text run as SQL.
TEST_P(AddressRecords, ABackslashBeforeAQuoteStaysInsideTheText) {
  if (GetParam() == "postgresql") {
    // ALTER DATABASE needs a literal name, so the statement is built with the quoted name of the
    // current database and run dynamically.
    exec(
        "DO $$BEGIN EXECUTE format('ALTER DATABASE %I SET standard_conforming_strings = off', "
        "current_database()); END$$");
    // PostgreSQL applies a database setting only to sessions opened later, so the pooled
    // connections are dropped first. The new session must then report on, although the database's
    // default is now off.
    orvane::db::clearThreadPool();
    ASSERT_EQ(scalar("SHOW standard_conforming_strings"), Variant("on"));
  }
  // The table stays empty, so the zero count below really tests that the table still exists and
  // can be queried.
  exec("CREATE TABLE canary (n integer)");
  addLink(individual, 100, 1, 100);
  for (const std::string hostile :
       {"\\'; DROP TABLE canary; --", "\\", "a\\'b", "\\''); DROP TABLE canary; --"}) {
    update(individual, 100, 100, {{"Address1", hostile}, {"Comments", hostile}});
    EXPECT_EQ(locationColumn("address1", 100), Variant(hostile));
    EXPECT_EQ(linkColumn(individual, "comments", 100), Variant(hostile));
    EXPECT_EQ(count("canary"), 0) << hostile;
  }
}

// SQLite would store ill-formed UTF-8 as it came and PostgreSQL as U+FFFD: it is refused before
// anything is written, late-bound or typed, and a trap armed by SysDebug does not turn it into a
// message.
TEST_P(AddressRecords, TextThatIsNotUtf8IsRefusedBeforeAnythingIsWritten) {
  // The byte C3 opens a two-byte sequence, but 28 is a plain bracket and not a continuation byte,
  // so the text is ill-formed.
  const std::string illFormed = "1 High St\xC3\x28";
  orvane::frame::state().CurrentSysDebug = true;
  addLink(individual, 100, 1, 100);
  // Taken after `addLink`, so the count already includes location 100, and any row a refused call
  // left behind would change it.
  const long locations = count("location");
  EXPECT_EQ(failureOf([&] { insert(individual, 1, {{"Address1", illFormed}}); }).number, 5);
  EXPECT_EQ(failureOf([&] { update(individual, 100, 100, {{"Comments", illFormed}}); }).number, 5);
  EXPECT_EQ(failureOf([&] {
              link(individual, 2, 100, {{"Differentiator", illFormed}});
            }).number,
            5);

  // The same refusal is checked without the late-bound call, with variables of the exact parameter
  // types.
  auto& typed = static_cast<orvane::address&>(*a);
  std::int32_t owner = 2, location = 100, type = 3;
  std::string main = "Y", differentiator = illFormed, none;
  std::uint8_t editLink = 1;
  bool invoice = false;
  EXPECT_EQ(failureOf([&] {
              typed.CreateIndividualLinkAddress(owner, location, type, main, editLink, invoice,
                                                differentiator, none);
            }).number,
            5);

  EXPECT_EQ(count("location"), locations);
  EXPECT_EQ(count(individual.linkTable), 1);
  // The error must reach the caller as an exception, so no message may be recorded. `main` is
  // still the bare Y: the call stopped before it turned the argument into its quoted form.
  EXPECT_EQ(typed.LastError, "");
  EXPECT_EQ(main, "Y");
}

// Runs each test once per available backend, with the backend's name as the parameter that the
// backslash test compares with postgresql.
INSTANTIATE_TEST_SUITE_P(Backends, AddressRecords, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
