/*
 * Runs the site's database reads and writes directly, without the web server, against the sample
 * data on each backend. Most checks are tables: a row holds a query or a search, its result is
 * flattened into one line of text, and that line is compared with the expected one, so a
 * difference in content or in order shows up at once. The remaining tests write through the query
 * functions and read back what was stored, or compare one combined read with the separate reads it
 * has to agree with.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "fixtures/database_fixture.hpp"
#include "web/queries/lookups.hpp"
#include "web/queries/numbers.hpp"
#include "web/queries/organisations.hpp"
#include "web/queries/owners.hpp"
#include "web/queries/people.hpp"
#include "web/queries/site_data.hpp"

namespace {

namespace queries = orvane::web::queries;
using orvane::web::contactKind;
using orvane::web::organisationKind;
using orvane::web::personKind;

class SiteQueries : public orvane::test::DatabaseTest {
 protected:
  // Runs before each test, so every one of them starts from the sample rows, and changes made by
  // the write tests do not reach the tables of expected keys and names.
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
  }
};

// Summarises a list as one line, so that keys 15, 18 and 24 become "15; 18; 24" and an empty list
// becomes empty text. The separator goes in once the text has something in it. `part` must return
// a std::string, since its result is added to a plain literal.
template <class T, class F>
std::string joined(const std::vector<T>& items, F part) {
  std::string text;
  for (const T& item : items) text += (text.empty() ? "" : "; ") + part(item);
  return text;
}

// Each read of the site's pages on the sample data, summarised as the page uses it: the same
// rows on every backend, Null read as empty text or 0.
TEST_P(SiteQueries, ReadTheSampleAsThePagesShowIt) {
  const std::string& db = connectionString();
  // The read is kept as a function and runs only in the loop at the end, where its result is
  // compared under the name of its case.
  struct Case {
    const char* what;
    std::function<std::string()> read;
    std::string expected;
  };
  const Case cases[] = {
      {"people by surname",
       [&] {
         return joined(queries::findPeople(db, "Whitfield", 0, 5).rows, [](const auto& p) {
           return std::to_string(p.ref) + " " + p.name + "/" + p.forenames + "/" + p.town + "/" +
                  p.postcode + "/" + std::to_string(p.member);
         });
       },
       "1 Mrs M A Whitfield/Margaret Ann/Leeds/LS6 3QT/101"},
      {"a page of people",
       [&] {
         // The empty search does not narrow the list, and the last argument limits the rows: three
         // were asked for and three keys come back.
         return joined(queries::findPeople(db, "", 2, 3).rows,
                       [](const auto& p) { return std::to_string(p.ref); });
       },
       "15; 18; 24"},
      {"a person's record",
       [&] {
         // The two bars in a row in the expected text are the empty honours. The date of birth
         // comes as 17-04-1958, the form in which it is typed, while dates that are only shown
         // read like 01 Jan 2024.
         const auto p = queries::personRecord(db, 1);
         const queries::PersonDetails& d = p->details;
         return d.title + "|" + d.forenames + "|" + d.surname + "|" + d.dateOfBirth + "|" +
                p->knownAs + "|" + p->labelName + "|" + d.honours + "|" + d.gender + "|" +
                d.niNumber + "|" + p->status + "|" + p->typeName + "|" + std::to_string(p->member);
       },
       "Mrs|Margaret Ann|Whitfield|17-04-1958|Margaret|Mrs M A Whitfield||F|QQ123401A|Active|Full "
       "member|101"},
      {"no such person", [&] { return queries::personRecord(db, 999999) ? "found" : "none"; },
       "none"},
      {"a person's roles",
       [&] {
         return joined(queries::personRoles(db, 19), [](const auto& r) {
           return std::to_string(r.contact) + " " + std::to_string(r.organisation) + " " +
                  r.company + "/" + r.jobTitle + "/" + (r.mainOrganisation ? "main" : "");
         });
       },
       "713 504 Brackenridge Engineering plc/Technical Director, Stuttgart/main"},
      {"a person's programmes",
       [&] {
         return joined(queries::programmes(db, 10), [](const auto& p) {
           return std::to_string(p.ref) + " " + p.name + " " + p.startDate + "-" + p.endDate;
         });
       },
       "1 Surveyors CPD scheme 2024 to 2026 01 Jan 2024-31 Dec 2026"},
      {"organisations by name",
       [&] {
         // Rows come in order of name, not of key, hence 504, 505, 502. The 0 for Kestrel stands
         // for an organisation without a member number.
         return joined(queries::findOrganisations(db, "a", 0, 3).rows, [](const auto& o) {
           return std::to_string(o.ref) + " " + o.name + "/" + o.tradingAs + "/" + o.typeName +
                  "/" + std::to_string(o.member);
         });
       },
       "504 Brackenridge Engineering plc/Brackenridge Engineering/Public limited company/204; "
       "505 Kestrel Heritage Consultancy/Kestrel Heritage/Sole trader/0; "
       "502 Northgate & Co Chartered Accountants/Northgate & Co/Partnership/202"},
      {"an organisation's record",
       [&] {
         const auto o = queries::organisationRecord(db, 504);
         return o->name + "|" + o->typeName + "|" + o->status + "|" + std::to_string(o->type) +
                "|" + std::to_string(o->statusRef);
       },
       "Brackenridge Engineering plc|Public limited company|Trading|51|60"},
      {"an organisation's contacts",
       [&] {
         // The first number is the contact's key and the second the person's, so 709 is person 26.
         // Contact 713 is the same link that person 19's roles give from the other side.
         return joined(queries::organisationContacts(db, 504), [](const auto& c) {
           return std::to_string(c.ref) + " " + std::to_string(c.person) + " " + c.name + "/" +
                  c.jobTitle + (c.mainContact ? "/main" : "") + (c.ended ? "/ended" : "");
         });
       },
       "709 26 Mr P J Wilkinson-Smythe OBE/Chairman/main; 710 13 Mr B Lindqvist/Head of Design; "
       "711 24 Mr D Cohen/Procurement Manager; 712 2 Mr D O'Neil/Finance Director; "
       "713 19 Mr S Müller/Technical Director, Stuttgart"},
      {"a contact's record",
       [&] {
         // The empty place after 18 Apr 2017 is the end date, which a current contact does not
         // have.
         const auto c = queries::contactRecord(db, 713);
         return c->name + "|" + c->personName + "|" + c->company + "|" + c->validFrom + "|" +
                c->validTo + "|" + (c->mainOrganisation ? "main" : "");
       },
       "Mr S Müller|Mr S Müller|Brackenridge Engineering plc|18 Apr 2017||main"},
      {"owners' names",
       [&] {
         // Kind and key together name the owner, so one function serves people, organisations and
         // contacts. An unknown key gives no value, which value_or turns into the visible dash at
         // the end.
         return queries::ownerName(db, personKind(), 1).value_or("-") + "|" +
                queries::ownerName(db, organisationKind(), 504).value_or("-") + "|" +
                queries::ownerName(db, contactKind(), 713).value_or("-") + "|" +
                queries::ownerName(db, personKind(), 999999).value_or("-");
       },
       "Mrs M A Whitfield|Brackenridge Engineering plc|Mr S Müller|-"},
      {"a person's address links",
       [&] {
         // The current address comes before the ended one even though its link key is higher. The
         // ended link has an end date and no main mark, which is why two slashes follow its type.
         return joined(queries::addressLinks(db, personKind(), 1), [](const auto& a) {
           return std::to_string(a.linkRef) + " " + a.address1 + "/" + a.town + "/" + a.postcode +
                  "/" + a.typeName + "/" + a.mainLocation + "/" + a.validFrom + "/" + a.validTo +
                  (a.ended ? "/ended" : "");
         });
       },
       "2002 14 Larkspur Close/Leeds/LS6 3QT/Home/Y/01 Jun 2021/; "
       "2001 Bridge Street/Otley/LS21 1BN/Home//01 Jun 1989/31 May 2021/ended"},
      {"a person's numbers and e-mail",
       [&] {
         return joined(queries::currentTelephones(db, personKind(), 1),
                       [](const auto& t) {
                         return t.typeName + " " + t.stdCode + " " + t.number +
                                (t.main ? " main" : "");
                       }) +
                " | " + joined(queries::emails(db, personKind(), 1), [](const auto& e) {
                  return e.typeName + " " + e.address;
                });
       },
       "Home 0113 496 0142 main; Mobile 07700 900 142 | Personal e-mail "
       "margaret.whitfield@example.com"},
      {"lookups",
       [&] {
         // A code that is not in the table gives 0, not an error, so callers can treat 0 as no
         // such type.
         return joined(queries::lookupRefs(db, "TELT", queries::Codes::Fax),
                       [](std::int32_t r) { return std::to_string(r); }) +
                " | " + std::to_string(queries::lookupByCode(db, "INDS", "ACT")) + " | " +
                std::to_string(queries::lookupByCode(db, "INDS", "no such code"));
       },
       "24; 25 | 70 | 0"},
      {"merge groups and reports",
       [&] {
         return joined(queries::mergeGroups(db),
                       [](const auto& g) { return std::to_string(g.ref) + " " + g.description; }) +
                " | " + joined(queries::reportList(db), [](const auto& r) {
                  return std::to_string(r.ref) + " " + r.name;
                });
       },
       "1 Membership office; 2 Events team | 1 Membership list by town; 2 Organisation "
       "telephone list"},
      {"the addresses of a postcode",
       [&] {
         // The postcode is asked for without its space and still finds the rows stored as LS6 3QT.
         return joined(queries::postcodeAddresses(db, "LS63QT"), [](const auto& a) {
           return a.number + " " + a.address1 + " " + a.town + " " + a.postcode;
         });
       },
       "10 Larkspur Close Leeds LS6 3QT; 12 Larkspur Close Leeds LS6 3QT; "
       "14 Larkspur Close Leeds LS6 3QT; 16 Larkspur Close Leeds LS6 3QT"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.read(), c.expected) << c.what;
}

// What a search finds, as a table of what a person types and the records it must give: names in
// either order, a member number, a postcode however it is written, an e-mail address, and
// characters that patterns treat specially taken as themselves.
TEST_P(SiteQueries, SearchesFindWhatAPersonTypes) {
  const std::string& db = connectionString();
  // Puts the total before the keys. The limit of 50 is well above what these searches find, so the
  // total and the number of keys should agree.
  const auto people = [&](const std::string& search) {
    const queries::PeoplePage found = queries::findPeople(db, search, 0, 50);
    return std::to_string(found.total) + ": " +
           joined(found.rows, [](const auto& p) { return std::to_string(p.ref); });
  };
  const auto organisations = [&](const std::string& search) {
    const queries::OrganisationsPage found = queries::findOrganisations(db, search, 0, 50);
    return std::to_string(found.total) + ": " +
           joined(found.rows, [](const auto& o) { return std::to_string(o.ref); });
  };
  struct Case {
    std::function<std::string(const std::string&)> find;
    const char* search;
    const char* found;  // the count, then the keys in list order
  };
  // Case, outer and doubled blanks and the umlaut are ignored: "muller" finds Müller. Were the
  // underscore a wildcard, "Whit_ield" would find Whitfield, but it must find nobody. "0: " keeps
  // its trailing blank because the list of keys after it is empty.
  const Case cases[] = {
      {people, "Margaret Whitfield", "1: 1"},
      {people, "whitfield  MARGARET", "1: 1"},
      {people, "Whitfield", "1: 1"},
      {people, "101", "1: 1"},
      {people, "ls63qt", "1: 1"},
      {people, "LS6 3QT", "1: 1"},
      {people, " ls6 3Qt ", "1: 1"},
      {people, "margaret.whitfield@example.com", "1: 1"},
      {people, "O'Neil", "1: 2"},
      {people, "%", "0: "},
      {people, "_", "0: "},
      {people, "Whit_ield", "0: "},
      {people, "\\", "0: "},
      {people, "muller", "1: 19"},
      {people, "MÜLLER stefan", "1: 19"},
      {people, "Chloe", "1: 6"},
      {organisations, "brackenridge", "1: 504"},
      {organisations, "Engineering Brackenridge", "1: 504"},
      {organisations, "204", "1: 504"},
      {organisations, "%", "0: "},
  };
  for (const Case& c : cases) EXPECT_EQ(c.find(c.search), c.found) << c.search;
}

// What the pages write reads back as written, quotes and all.
TEST_P(SiteQueries, WritesReadBackAsWritten) {
  const std::string& db = connectionString();
  const queries::PersonDetails stored = queries::personRecord(db, 1)->details;
  queries::PersonDetails changed = stored;
  changed.surname = "O'Whitfield";
  // 1960 was a leap year, so this is a real date that a check with a fixed length for February
  // would turn away.
  changed.dateOfBirth = "29-02-1960";
  changed.honours = "";
  // Surname and date of birth differ from the stored details, while the honours were already
  // empty, and the result is 2. Below, clearing the date alone gives 1, and identical details give
  // 0.
  EXPECT_EQ(queries::updatePersonDetails(db, 1, stored, changed, "M A", "Mrs M A O'Whitfield"), 2);
  const queries::PersonRecord read = *queries::personRecord(db, 1);
  EXPECT_EQ(read.details.surname, "O'Whitfield");
  EXPECT_EQ(read.details.dateOfBirth, "29-02-1960");
  EXPECT_EQ(read.details.forenames, "Margaret Ann");
  EXPECT_EQ(read.labelName, "Mrs M A O'Whitfield");
  changed.dateOfBirth = "";
  // The details just read are passed as the old state, since the first update has already replaced
  // what `stored` holds.
  EXPECT_EQ(queries::updatePersonDetails(db, 1, read.details, changed, "", ""), 1);
  EXPECT_EQ(queries::personRecord(db, 1)->details.dateOfBirth, "");
  EXPECT_EQ(queries::updatePersonDetails(db, 1, changed, changed, "", ""), 0);

  // Type 0 means no type and has to read back as 0. The new address is expected at the end of the
  // list.
  queries::addEmail(db, personKind(), 1, "o'neil@example.org", 0);
  EXPECT_EQ(queries::emails(db, personKind(), 1).back().address, "o'neil@example.org");
  EXPECT_EQ(queries::emails(db, personKind(), 1).back().type, 0);

  const std::size_t before = queries::storedSettings(db).size();
  // The last argument says whether the setting already exists: false for the first store, true for
  // the second. The size grows by one in all, so the second store replaced the value and did not
  // add another.
  queries::storeSetting(db, "siteTest", "it's new", false);
  EXPECT_EQ(queries::storedSettings(db).at("siteTest"), "it's new");
  queries::storeSetting(db, "siteTest", "changed", true);
  EXPECT_EQ(queries::storedSettings(db).at("siteTest"), "changed");
  EXPECT_EQ(queries::storedSettings(db).size(), before + 1);
}

// The number types read in one statement split as the lists read one by one do, with a
// telephone type that has no code, an ended one and a fax code in small letters beside the
// sample's types.
TEST_P(SiteQueries, NumberTypesReadTogetherAreTheSeparateLists) {
  const std::string& db = connectionString();
  exec(
      "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc, valid_to) "
      "VALUES (901, 2, NULL, 'No code', NULL)");
  exec(
      "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc, valid_to) "
      "VALUES (902, 2, 'PAGER', 'Pager', '2001-01-01')");
  exec(
      "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc, valid_to) "
      "VALUES (903, 2, 'fax2', 'Second fax', NULL)");
  // In SQL a comparison with a NULL code is neither true nor false, so row 901 is the one that a
  // test for fax codes could drop from both lists. Comparing with the separate reads shows whether
  // the combined one treats it alike.
  const queries::NumberTypes types = queries::numberTypes(db);
  EXPECT_EQ(types.email, queries::lookupRefs(db, "EMLT"));
  EXPECT_EQ(types.telephone, queries::lookupRefs(db, "TELT", queries::Codes::NotFax));
  EXPECT_EQ(types.fax, queries::lookupRefs(db, "TELT", queries::Codes::Fax));
  EXPECT_EQ(types.numbers, queries::lookupRefs(db, "TELT"));
  // Two empty lists would also be equal, so these checks make sure there was something to compare.
  EXPECT_FALSE(types.email.empty());
  EXPECT_FALSE(types.fax.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, SiteQueries, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
