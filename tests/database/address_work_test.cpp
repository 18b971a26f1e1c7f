// Each address insert, link and amendment is one piece of work: what the database refuses leaves
// nothing behind and its reason readable, and two pieces for one owner at the same moment take
// turns at the owner's main flag.
#include <gtest/gtest.h>

#include <barrier>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "fixtures/address_owners.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;
using Arguments = std::vector<std::pair<std::string, Variant>>;

using Owner = orvane::test::AddressOwner;
const auto& kOwners = orvane::test::kAddressOwners;

// A text the database refuses in the address tables, as it refuses a row that breaks one of its
// own rules: a trigger fails every location and link that holds it.
const std::string kRefused = "refused by the database";

class AddressWork : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    a = orvane::create("Orvane.address");
    refuseMarkedRows();
  }

  void refuseMarkedRows() {
    const bool postgresql = GetParam() == "postgresql";
    if (postgresql) {
      exec(
          "CREATE FUNCTION refuse_row() RETURNS trigger LANGUAGE plpgsql AS "
          "$$ BEGIN RAISE EXCEPTION 'the row is refused'; END $$");
    }
    const std::pair<const char*, const char*> columns[] = {
        {"location", "address1, town"},
        {"individual_loc", "differentiator, comments"},
        {"organisation_loc", "differentiator, comments"},
        {"contact_loc", "differentiator, comments"}};
    for (const auto& [table, marked] : columns) {
      const std::string holds =
          "'" + kRefused + "' IN (NEW." + orvane::text::replaceAll(marked, ", ", ", NEW.") + ")";
      exec(postgresql
               ? std::string("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON " + table +
                     " FOR EACH ROW WHEN (" + holds + ") EXECUTE FUNCTION refuse_row()"
               : std::string("CREATE TRIGGER refuse_") + table + " BEFORE INSERT ON " + table +
                     " WHEN " + holds + " BEGIN SELECT RAISE(ABORT, 'the row is refused'); END");
    }
  }

  // Owner 1 of the kind with location 100 as its main address through link 100.
  void addMainAddress(const Owner& owner) {
    exec(std::string("INSERT INTO ") + owner.ownerTable + " (" + owner.ownerColumn +
         ") VALUES (1)");
    if (count("location", "location_ref = 100") == 0) {
      exec("INSERT INTO location (location_ref, address1) VALUES (100, '1 Old St')");
    }
    exec(std::string("INSERT INTO ") + owner.linkTable + " (" + owner.linkKey + ", " +
         owner.ownerColumn +
         ", location_ref, differentiator, type, valid_from, main_location, edit_link) VALUES "
         "(100, 1, 100, 'Home', 3, '2020-01-01 00:00:00', 'Y', 1)");
  }

  // The owner's links, each as its location key and main flag ("-" for none).
  std::string linksOf(const Owner& owner) {
    std::string links;
    auto connection = orvane::db::borrow(connectionString());
    auto rows =
        connection->query(std::string("SELECT location_ref, main_location FROM ") +
                          owner.linkTable + " WHERE " + owner.ownerColumn + " = 1 ORDER BY 1");
    for (; !rows->eof(); rows->next()) {
      const Variant main = rows->field(1);
      links += rows->field(0).toString() + (main.isNull() ? "-" : main.toString()) + " ";
    }
    return links;
  }

  std::string lastError() { return a->get("LastError").toString(); }

  orvane::ObjectRef a;
};

TEST_P(AddressWork, ARefusedInsertOrLinkLeavesNothingAndTellsWhy) {
  orvane::frame::state().CurrentSysDebug = true;
  for (const Owner& owner : kOwners) {
    SCOPED_TRACE(owner.name);
    addMainAddress(owner);
    // A refused location gives 0 and its reason, in the trap's words where the method has one.
    a->put("LastError", Variant(""));
    auto location = callNamed(a, owner.insert,
                              {{owner.ownerArgument, 1}, {"Main", "Y"}, {"Address1", kRefused}});
    EXPECT_EQ(location.result, Variant(0));
    const std::string locationReason = lastError();
    if (owner.insertTraps) {
      EXPECT_TRUE(locationReason.starts_with("Description: ")) << locationReason;
      EXPECT_TRUE(locationReason.ends_with("Step: 2 of 6")) << locationReason;
    } else {
      EXPECT_TRUE(locationReason.starts_with("-2147217900: ")) << locationReason;
    }
    // A refused link takes the location written before it back with it; only the person's
    // insert traps the failure.
    a->put("LastError", Variant(""));
    if (owner.insertTraps) {
      auto link = callNamed(
          a, owner.insert, {{owner.ownerArgument, 1}, {"Main", "Y"}, {"Differentiator", kRefused}});
      EXPECT_EQ(link.result, Variant(0));
      EXPECT_TRUE(lastError().ends_with("Step: 4 of 6")) << lastError();
    } else {
      EXPECT_EQ(failureOf([&] {
                  callNamed(
                      a, owner.insert,
                      {{owner.ownerArgument, 1}, {"Main", "Y"}, {"Differentiator", kRefused}});
                }).number,
                orvane::err::StatementRejected);
    }
    EXPECT_EQ(count("location"), 1);
    EXPECT_EQ(linksOf(owner), "100Y ");

    a->put("LastError", Variant(""));
    auto linked = callNamed(a, owner.link,
                            {{owner.ownerArgument, 1},
                             {"LocationRef", 100},
                             {"Main", "Y"},
                             {"Differentiator", kRefused}});
    EXPECT_EQ(linked.result, Variant(0));
    EXPECT_EQ(linksOf(owner), "100Y ");
    EXPECT_TRUE(lastError().starts_with("-2147217900: ")) << lastError();
  }
}

TEST_P(AddressWork, WithoutDebuggingARefusedLocationGivesZeroAndALinkTheDatabasesError) {
  for (const Owner& owner : kOwners) {
    SCOPED_TRACE(owner.name);
    addMainAddress(owner);
    auto call =
        callNamed(a, owner.insert, {{owner.ownerArgument, 1}, {"Main", "Y"}, {"Town", kRefused}});
    EXPECT_EQ(call.result, Variant(0));
    orvane::Error refused = failureOf([&] {
      callNamed(a, owner.insert, {{owner.ownerArgument, 1}, {"Main", "Y"}, {"Comments", kRefused}});
    });
    EXPECT_EQ(refused.number, orvane::err::StatementRejected);
    EXPECT_EQ(count("location"), 1);
    EXPECT_EQ(linksOf(owner), "100Y ");
    EXPECT_EQ(lastError(), "");
  }
}

TEST_P(AddressWork, AnAmendmentWhoseNewAddressIsRefusedChangesNothing) {
  const Owner& person = kOwners[0];
  addMainAddress(person);
  exec("INSERT INTO organisation (organisation_ref) VALUES (7)");
  orvane::frame::state().CurrentSysDebug = true;
  const struct {
    int linkRef;
    int override;
  } cases[] = {{0, 0}, {100, 2}};
  for (const auto& c : cases) {
    auto call = callNamed(a, "AmmendLocation",
                          {{"sfEntityType", "INDIVIDUAL"},
                           {"sfSysRef", 1},
                           {"sfEntLocRef", c.linkRef},
                           {"sfAddress1", "2 New St"},
                           {"sfDifferentiator", kRefused},
                           {"sfLinkToOrgRef", 7},
                           {"OverrideAction", c.override}});
    EXPECT_EQ(call.result, Variant(0)) << c.linkRef;
    EXPECT_EQ(count("location"), 1) << c.linkRef;
    EXPECT_EQ(linksOf(person), "100Y ") << c.linkRef;
    EXPECT_EQ(count(person.linkTable, "valid_to IS NOT NULL"), 0) << c.linkRef;
    EXPECT_EQ(count("organisation_loc"), 0) << c.linkRef;
    EXPECT_TRUE(lastError().ends_with("Step: 4 of 6")) << lastError();
  }
}

// A form submitted twice sends two requests for one owner at the same moment; each must find the
// main address the other set, so that the owner keeps exactly one.
TEST_P(AddressWork, TwoMainAddressesForOneOwnerAtOnceLeaveOneMain) {
  constexpr int kRounds = 20;
  for (const Owner& owner : kOwners) {
    for (int ref = 1; ref <= kRounds; ++ref) {
      exec(std::string("INSERT INTO ") + owner.ownerTable + " (" + owner.ownerColumn +
           ") VALUES (" + std::to_string(ref) + ")");
    }
  }
  exec("INSERT INTO location (location_ref, address1) VALUES (100, '1 Shared St')");
  std::barrier released(2);
  std::vector<std::string> failures[2];
  const auto requests = [&](int side) {
    orvane::general::applyConnectionString(connectionString());
    const orvane::ObjectRef own = orvane::create("Orvane.address");
    for (const Owner& owner : kOwners) {
      for (int ref = 1; ref <= kRounds; ++ref) {
        released.arrive_and_wait();
        try {
          // Both sides send the same request: a new address in odd rounds, a link to the shared
          // one in even rounds, each made main.
          const bool insert = ref % 2 == 1;
          Arguments args{{owner.ownerArgument, ref}, {"Main", "Y"}};
          args.emplace_back(insert ? "Address1" : "LocationRef",
                            insert ? Variant("2 New St") : Variant(100));
          callNamed(own, insert ? owner.insert : owner.link, std::move(args));
        } catch (const orvane::Error& e) {
          failures[side].push_back(e.description);
        }
      }
    }
  };
  std::thread other(requests, 1);
  requests(0);
  other.join();
  EXPECT_EQ(failures[0], std::vector<std::string>{});
  EXPECT_EQ(failures[1], std::vector<std::string>{});
  for (const Owner& owner : kOwners) {
    const std::string links(owner.linkTable);
    EXPECT_EQ(count(links), 2 * kRounds) << owner.name;
    EXPECT_EQ(count(links, "main_location = 'Y'"), kRounds) << owner.name;
    EXPECT_EQ(scalar("SELECT count(DISTINCT " + std::string(owner.ownerColumn) + ") FROM " + links +
                     " WHERE main_location = 'Y'"),
              Variant(kRounds))
        << owner.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, AddressWork, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
