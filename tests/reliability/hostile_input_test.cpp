// Every text argument of the writing methods of `address` with the texts that break hand-made
// SQL: each is stored exactly as given and runs no other statement; text that is no well-formed
// UTF-8, or holds a NUL, is refused with 5 before anything is written.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "reliability/hostile_texts.hpp"
#include "text/letter_case.hpp"

namespace {

namespace db = orvane::db;
using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::CallOutcome;
using Arguments = std::vector<std::pair<std::string, Variant>>;

// One text argument of one method, and where the method stores it.
struct Target {
  std::string member;
  std::string argument;
  Arguments others;
  // The statement that reads the stored text back, given what the call gave.
  std::function<std::string(const CallOutcome&)> readBack;
  // The membership accounts a successful call adds.
  long accounts = 0;
  // How the method stores the text: as given, or upper-cased (postcodes).
  bool upperCased = false;
  // A part of the names built from the site's templates, which are capped at 65,535 characters:
  // a name that would be longer fails with 6 before anything is written.
  bool inNameTemplates = false;
};

// Reads `column` of the row of `table` whose `key` is the call's result.
std::function<std::string(const CallOutcome&)> byResult(const std::string& table,
                                                        const std::string& key,
                                                        const std::string& column) {
  return [=](const CallOutcome& call) {
    return "SELECT " + column + " FROM " + table + " WHERE " + key + " = " +
           std::to_string(call.result.toLong());
  };
}

// Reads `column` of a fixed row.
std::function<std::string(const CallOutcome&)> fixedRow(const std::string& table,
                                                        const std::string& where,
                                                        const std::string& column) {
  return
      [=](const CallOutcome&) { return "SELECT " + column + " FROM " + table + " WHERE " + where; };
}

// The location fields of the insert and update methods and the columns they go to.
const std::vector<std::pair<std::string, std::string>> kLocationFields = {
    {"Display", "display_name"}, {"Address1", "address1"}, {"Address2", "address2"},
    {"Address3", "address3"},    {"Town", "town"},         {"County", "county"},
    {"Postcode", "postcode"},    {"Country", "country"}};

// The sample's person 1, organisation 501 and contact 701 share location 9100 through links 9100.
struct OwnerKind {
  const char* name;  // Individual, Organisation, Contact
  const char* ownerArgument;
  int owner;
  const char* linkTable;
  const char* linkKey;
  const char* linkArgument;  // of the update method
};
constexpr OwnerKind kKinds[] = {
    {"Individual", "individualRef", 1, "individual_loc", "ind_loc_ref", "IndLocRef"},
    {"Organisation", "organisationRef", 501, "organisation_loc", "org_loc_ref", "OrgLocRef"},
    {"Contact", "contactRef", 701, "contact_loc", "cont_loc_ref", "ContLocRef"},
};

std::vector<Target> targets() {
  std::vector<Target> all;
  for (const OwnerKind& kind : kKinds) {
    const std::string insert = std::string("Insert") + kind.name + "Address";
    const std::string update = std::string("Update") + kind.name + "Address";
    const std::string link = std::string("Create") + kind.name + "LinkAddress";
    const std::string linkTable = kind.linkTable;
    const Arguments insertArgs = {{kind.ownerArgument, kind.owner}, {"Main", "Y"}};
    Arguments updateArgs = {{kind.linkArgument, 9100}, {"Main", "Y"}};
    if (std::string(kind.name) != "Contact") updateArgs.emplace_back("LocationRef", 9100);
    for (const auto& [argument, column] : kLocationFields) {
      const bool upper = argument == "Postcode";
      all.push_back(
          {insert, argument, insertArgs, byResult("location", "location_ref", column), 0, upper});
      all.push_back({update, argument, updateArgs,
                     fixedRow("location", "location_ref = 9100", column), 0, upper});
    }
    for (const auto& [argument, column] :
         {std::pair{"Differentiator", "differentiator"}, std::pair{"Comments", "comments"}}) {
      all.push_back({insert, argument, insertArgs, byResult(linkTable, "location_ref", column)});
      all.push_back({update, argument, updateArgs,
                     fixedRow(linkTable, std::string(kind.linkKey) + " = 9100", column)});
    }
    all.push_back({link,
                   "Differentiator",
                   {{kind.ownerArgument, kind.owner}, {"LocationRef", 9100}, {"Main", ""}},
                   byResult(linkTable, kind.linkKey, "differentiator")});
  }
  const Arguments amendment = {{"sfEntityType", "individual"}, {"sfSysRef", 1}, {"sfEntLocRef", 0},
                               {"sfCountry", "England"},       {"sfCRef", 1},   {"sfType", 3}};
  const auto amended = [](const std::string& column) {
    return [column](const CallOutcome& call) {
      return "SELECT " + column +
             " FROM individual_loc il JOIN location l ON l.location_ref = il.location_ref WHERE "
             "il.ind_loc_ref = " +
             std::to_string(call.result.toLong());
    };
  };
  for (const auto& [argument, column] :
       {std::pair{"sfDisplayName", "l.display_name"}, std::pair{"sfAddress1", "l.address1"},
        std::pair{"sfAddress2", "l.address2"}, std::pair{"sfAddress3", "l.address3"},
        std::pair{"sfTown", "l.town"}, std::pair{"sfCounty", "l.county"},
        std::pair{"sfPostcode", "l.postcode"}, std::pair{"sfDifferentiator", "il.differentiator"},
        std::pair{"sfComments", "il.comments"}}) {
    all.push_back({"AmmendLocation", argument, amendment, amended(column), 0,
                   argument == std::string("sfPostcode")});
  }
  for (const auto& [argument, column] :
       {std::pair{"Title", "title"}, std::pair{"Forenames", "forenames"},
        std::pair{"Surname", "surname"}, std::pair{"Honours", "honours"},
        std::pair{"Comments", "comments"}, std::pair{"PreviousSurname", "previous_surname"},
        std::pair{"Overseas", "overseas"}, std::pair{"ExlcudeDirectMailing", "exclude_direct_m"},
        std::pair{"NINumber", "ni_number"}, std::pair{"Salutation", "salutation"}}) {
    const std::string name = argument;
    all.push_back(
        {"AddIndividual",
         argument,
         {{"IndividualType", 2}},
         byResult("individual", "individual_ref", column),
         1,
         false,
         name == "Title" || name == "Forenames" || name == "Surname" || name == "Honours"});
  }
  for (const auto& [argument, column] :
       {std::pair{"CompanyName", "company_name"}, std::pair{"TradingName", "trading_as"},
        std::pair{"labelname", "label_name"}, std::pair{"Comments", "comments"}}) {
    all.push_back({"AddOrganisation",
                   argument,
                   {{"CompanyName", "Acme"}},
                   byResult("organisation", "organisation_ref", column),
                   1});
  }
  for (const auto& [argument, column] :
       {std::pair{"DisplayName", "display_name"}, std::pair{"JobTitle", "job_title"}}) {
    all.push_back({"AddContact",
                   argument,
                   {{"organisationRef", 501}, {"individualRef", 1}},
                   byResult("contact", "contact_ref", column)});
  }
  for (const auto& [argument, column] :
       {std::pair{"STD", "std_code"}, std::pair{"Number", "number"},
        std::pair{"Extension", "extension"}, std::pair{"Comments", "comments"}}) {
    Arguments insertArgs = {{"TeleType", 20}, {"individualRef", 1}, {"Number", "496 0000"}};
    all.push_back({"InsertTelephoneNumber", argument, insertArgs,
                   [stored = std::string(column)](const CallOutcome& call) {
                     return "SELECT " + stored +
                            " FROM telephone WHERE telephone_ref = " + call.result.toString();
                   }});
    Arguments updateArgs = {
        {"TelephoneRef", 5001}, {"TeleType", -1}, {"individualRef", -1}, {"organisationRef", -1}};
    for (const char* text :
         {"STD", "Number", "Extension", "Main", "ValidFrom", "ValidTo", "Comments"}) {
      if (argument != std::string(text)) updateArgs.emplace_back(text, "Blank");
    }
    all.push_back({"UpdateTelephoneNumber", argument, updateArgs,
                   fixedRow("telephone", "telephone_ref = 5001", column)});
  }
  return all;
}

// Replaces or adds one argument.
Arguments with(Arguments args, const std::string& name, Variant value) {
  for (auto& [argument, given] : args) {
    if (argument == name) {
      given = std::move(value);
      return args;
    }
  }
  args.emplace_back(name, std::move(value));
  return args;
}

class HostileInput : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
    exec(
        "INSERT INTO location (location_ref, address1, town) VALUES (9100, '1 Canary Row', "
        "'Leeds')");
    for (const OwnerKind& kind : kKinds) {
      const std::string owner = std::string(kind.linkTable) == "contact_loc" ? "contact_ref"
                                : std::string(kind.linkTable) == "individual_loc"
                                    ? "individual_ref"
                                    : "organisation_ref";
      exec(std::string("INSERT INTO ") + kind.linkTable + " (" + kind.linkKey + ", " + owner +
           ", location_ref, main_location, edit_link) VALUES (9100, " + std::to_string(kind.owner) +
           ", 9100, 'Y', 1)");
    }
    a = orvane::create("Orvane.address");
  }

  // The rows of every table a writing method may touch, and the rows the update methods
  // rewrite, to tell that nothing was written.
  std::string snapshot() {
    std::string rows;
    for (const char* table : {"individual", "organisation", "contact", "member", "location",
                              "individual_loc", "organisation_loc", "contact_loc", "telephone"}) {
      rows += std::to_string(count(table)) + " ";
    }
    for (const char* row :
         {"location WHERE location_ref = 9100", "individual_loc WHERE ind_loc_ref = 9100",
          "organisation_loc WHERE org_loc_ref = 9100", "contact_loc WHERE cont_loc_ref = 9100",
          "telephone WHERE telephone_ref = 5001"}) {
      db::PooledConnection connection = db::borrow(connectionString());
      const auto found = connection->query(std::string("SELECT * FROM ") + row);
      for (int i = 0; i < found->fieldCount(); ++i) {
        const Variant value = found->field(i);
        rows += (value.isNull() ? "<Null>" : value.toString()) + "|";
      }
    }
    return rows;
  }

  // What a call gave, and the failure it reported: its error, or what the trap put in LastError.
  struct Attempt {
    CallOutcome call;
    long number = 0;
    std::string failure;
  };
  Attempt attemptWith(const Target& target, const std::string& hostile) {
    Attempt attempt;
    a->put("LastError", Variant(""));
    try {
      attempt.call = callNamed(a, target.member, with(target.others, target.argument, hostile));
    } catch (const orvane::Error& e) {
      attempt.number = e.number;
      attempt.failure = std::to_string(e.number) + " " + e.description;
      return attempt;
    }
    attempt.failure = a->get("LastError").toString();
    return attempt;
  }

  std::string text(const std::string& sql) {
    const Variant value = scalar(sql);
    return value.isNull() ? "<Null>" : value.toString();
  }

  orvane::ObjectRef a;
};

// With the debug trap on, as a site's developer runs a page, every failure shows: thrown, or
// in LastError with the method's failure result.
TEST_P(HostileInput, EveryTextOfTheAddressMethodsIsStoredAsGivenOrRefusedFirst) {
  orvane::frame::state().CurrentSysDebug = true;
  orvane::frame::state().CurrentOnErrorOnly = true;
  const long members = count("member");
  const bool postgresql = GetParam() == "postgresql";
  long accounts = 0;
  long tried = 0;
  long refusedByTheDatabase = 0;
  for (const Target& target : targets()) {
    for (const orvane::test::HostileText& hostile : orvane::test::hostileTexts()) {
      SCOPED_TRACE(target.member + "(" + target.argument + " = " + hostile.name + ")");
      ++tried;
      const std::string before = snapshot();
      const Attempt attempt = attemptWith(target, hostile.text);
      // Whether a name built from this part is too long depends on the part's words.
      const bool tooLongForNames = target.inNameTemplates && hostile.text.size() > 65535 &&
                                   attempt.number == orvane::err::Overflow;
      // PostgreSQL indexes a text only up to 8,191 bytes, so a long one that does not compress
      // cannot go into an indexed column (surnames, forenames, company names, postcodes).
      const bool tooLongForAnIndex = postgresql && hostile.text.size() > 8191 &&
                                     attempt.failure.find("index row") != std::string::npos;
      if (hostile.refused || tooLongForNames || tooLongForAnIndex) {
        if (hostile.refused) {
          EXPECT_TRUE(attempt.number == orvane::err::InvalidProcedureCall ||
                      attempt.failure.find("NUL character") != std::string::npos)
              << attempt.failure;
        }
        if (tooLongForAnIndex) ++refusedByTheDatabase;
        EXPECT_EQ(snapshot(), before) << "a refused call wrote";
        continue;
      }
      EXPECT_EQ(attempt.failure, "");
      const std::string given =
          target.upperCased ? orvane::text::upper(hostile.text) : hostile.text;
      EXPECT_TRUE(orvane::test::sameText(text(target.readBack(attempt.call)), given));
      accounts += target.accounts;
      EXPECT_EQ(count("member"), members + accounts) << "the accounts changed";
    }
  }
  std::printf(
      "figures: hostile input %s: %ld calls of address methods, %ld long texts refused by the "
      "database's index limit\n",
      GetParam().c_str(), tried, refusedByTheDatabase);
}

INSTANTIATE_TEST_SUITE_P(Backends, HostileInput, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
