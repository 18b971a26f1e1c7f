// Every form built for the records of the sample database posts the fields its saving page reads.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <set>
#include <string>

#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/posted_names.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::postedNames;

// The tests share one pattern: read the records, build a form for each of them through the object
// "Orvane.address", and compare the control names in the HTML with a fixed set. The values of the
// fields are not compared.
class SampleForms : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    loadSample();
  }

  // Every row of a query, read to the end before any form is built.
  std::vector<std::vector<Variant>> rows(const std::string& sql) {
    // The fields are copied into plain vectors, so the result and the connection are both finished
    // with when the function returns.
    orvane::db::PooledConnection connection = orvane::db::borrow(connectionString());
    const auto found = connection->query(sql);
    std::vector<std::vector<Variant>> all;
    for (; !found->eof(); found->next()) {
      std::vector<Variant> row;
      row.reserve(found->fieldCount());
      for (int i = 0; i < found->fieldCount(); ++i) row.push_back(found->field(i));
      all.push_back(std::move(row));
    }
    // An empty result would let a test's loop pass without checking anything. It is an EXPECT
    // because GoogleTest's ASSERT macros need a function that returns void.
    EXPECT_FALSE(all.empty()) << sql;
    return all;
  }
};

// Nulls become empty text, so a column without a value gives an empty field.
std::string text(const Variant& value) { return value.isNull() ? std::string() : value.toString(); }

// Every person's stored address, with every field shown, gives a form that posts the fields the
// address amendment reads back, and only those.
TEST_P(SampleForms, EveryPersonsAddressFormPostsTheAmendmentsFields) {
  // Compared as a set, so a missing name and an extra one both fail, whatever the order in the
  // markup.
  const std::set<std::string> posted = {
      "DisplayName", "Differentiator", "Add1",    "Add2",   "Add3",       "Town",
      "County",      "Postcode",       "Country", "Cref",   "LocType",    "main_loc",
      "Comm",        "EntityType",     "SysRef",  "LocRef", "AddValidate"};
  // The loop below picks columns by number, from 0 for individual_ref to 14 for comments, so the
  // select list and those indexes have to change together.
  const auto links = rows(
      "SELECT il.individual_ref, il.ind_loc_ref, l.display_name, il.differentiator, "
      "l.address1, l.address2, l.address3, l.town, l.county, l.postcode, l.country, "
      "l.country_ref, il.type, il.main_location, il.comments FROM individual_loc il "
      "JOIN location l ON l.location_ref = il.location_ref ORDER BY il.ind_loc_ref");

  const auto form = orvane::create("Orvane.address");
  Variant textId(std::int32_t{1});
  Variant* const textArgs[] = {&textId};
  // Set once on the object before the first BuildAddress; the same object then serves all links.
  form->invoke("TextID", textArgs);
  for (const auto& link : links) {
    Variant details(std::int16_t{-1}), mandatory(std::int16_t{0}), entity("INDIVIDUAL"), prefix(""),
        connection("");
    // The indexes are those of the query, which leaves 0 and 1 unused. The type in column 12 stays
    // a number, with 0 for a null, while the others go in as text.
    Variant values[13];
    for (int i = 2; i < 11; ++i) values[i] = text(link[i]);
    values[11] = text(link[11]);
    values[12] = link[12].isNull() ? Variant(std::int32_t{0}) : link[12];
    Variant typeList("40,41,42,43,44"), main(text(link[13])), comments(text(link[14]));
    Variant sysRef = link[0], locRef = link[1];
    // BuildAddress is called by position, so the order here is its parameter order. The null
    // pointer holds the place of an argument that is not given.
    Variant* const args[] = {&details,    &mandatory,  &values[2],  &values[3], &values[4],
                             &values[5],  &values[6],  &values[7],  &values[8], &values[9],
                             &values[10], &values[11], &values[12], &typeList,  &main,
                             nullptr,     &entity,     &sysRef,     &locRef,    &prefix,
                             &comments,   &connection};
    const std::string html = form->invoke("BuildAddress", args).toString();

    EXPECT_EQ(postedNames(html), posted) << "location link " << text(link[1]);
  }
}

// The masks are passed as 16-bit integers. -1 keeps all its bits in the cast, and the largest mix
// used below, 2+16+32+64+256+2048+4096 = 6514, stays under 32767.
Variant mask(int bits) { return Variant(static_cast<std::int16_t>(bits)); }

// The lookup references the sample offers as types.
constexpr const char* kEmailTypes = "30,31,32,33";
// Used for telephone and fax alike, as numberArgs passes it for both lists.
constexpr const char* kTelephoneTypes = "20,21,22,23,24,25";

// One telephone and one fax number of an owner, as the forms take them.
struct Numbers {
  // The defaults describe an owner with no number: empty texts and type 0. numbersOf also relies
  // on them, since an empty number is its sign that a slot is still free.
  Variant std{""}, number{""}, extension{""}, type{std::int32_t{0}};
  Variant faxStd{""}, fax{""}, faxExtension{""}, faxType{std::int32_t{0}};
};

// The current numbers of each owner (first telephone, first fax), keyed by owner reference.
std::map<std::int32_t, Numbers> numbersOf(const std::vector<std::vector<Variant>>& found) {
  // The columns are those of kNumberQuery: owner, area code, number, extension, type and lookup
  // code. The index operator creates an owner's entry with its defaults on the first row that
  // names it.
  std::map<std::int32_t, Numbers> owners;
  for (const auto& row : found) {
    Numbers& numbers = owners[row[0].toLong()];
    // The lookup code decides which half of the entry a row fills: one that begins with FAX goes
    // to the fax fields, any other to the telephone fields.
    const bool fax = text(row[5]).starts_with("FAX");
    Variant& number = fax ? numbers.fax : numbers.number;
    // The first number wins, and the query's order makes that the one with the lowest reference.
    // With rows telephone, telephone, fax for one owner, the second is skipped and the third still
    // fills the fax half.
    if (!number.toString().empty()) continue;
    (fax ? numbers.faxStd : numbers.std) = text(row[1]);
    number = text(row[2]);
    (fax ? numbers.faxExtension : numbers.extension) = text(row[3]);
    (fax ? numbers.faxType : numbers.type) = row[4];
  }
  return owners;
}

// The person and organisation forms take these ten arguments under the same names, so the tests
// append this list to their own.
std::vector<std::pair<std::string, Variant>> numberArgs(const Numbers& n) {
  return {{"sfTelSTD", n.std},
          {"sfTelNo", n.number},
          {"sfTelExt", n.extension},
          {"sfTelephoneType", n.type},
          {"sfTelephoneTypeList", Variant(kTelephoneTypes)},
          {"sfFaxSTD", n.faxStd},
          {"sfFaxNo", n.fax},
          {"sfFaxExt", n.faxExtension},
          {"sfFaxType", n.faxType},
          {"sfFaxTypeList", Variant(kTelephoneTypes)}};
}

// The owner column is selected first because numbersOf uses it as the key, and rows with a
// valid_to date are left out as no longer current.
const char* const kNumberQuery =
    "SELECT t.{owner}, t.std_code, t.number, t.extension, t.type, l.lookup_code FROM telephone t "
    "JOIN lookup l ON l.lookup_ref = t.type WHERE t.{owner} IS NOT NULL AND t.valid_to IS NULL "
    "ORDER BY t.telephone_ref";

std::string numberQuery(const std::string& owner) {
  std::string sql = kNumberQuery;
  // The placeholder stands in the query twice, and 7 is its length. Each search starts again at
  // the beginning, which ends only because the column names put in do not contain the placeholder
  // themselves.
  for (std::size_t at; (at = sql.find("{owner}")) != std::string::npos;) {
    sql.replace(at, 7, owner);
  }
  return sql;
}

// Each person's details, on a new record and locked on an existing one, and the quick capture
// form asking for everything, post the person's fields and only those.
TEST_P(SampleForms, EveryPersonsFormsPostThePersonsFields) {
  const std::set<std::string> details = {
      "Title",        "Forename",      "Surname",   "Salutation", "Honours",      "DOB",
      "Gender",       "Email",         "EmailType", "NINumber",   "TelephoneStd", "Telephone",
      "TelephoneExt", "TelephoneType", "FaxStd",    "Fax",        "FaxExt",       "FaxType"};
  // The capture form posts the same fields except that salutation begins with a small letter. The
  // comparison is case-sensitive, so the two forms cannot share one set.
  std::set<std::string> capture = details;
  capture.erase("Salutation");
  capture.insert("salutation");

  // The subquery picks the lowest e-mail reference, so a person with several addresses still gives
  // one row. The left join keeps people without any, whose address and type are then null.
  const auto people = rows(
      "SELECT i.individual_ref, i.title, i.forenames, i.surname, i.date_of_birth, i.gender, "
      "i.salutation, i.honours, i.ni_number, e.email_address, e.type FROM individual i LEFT JOIN "
      "email e ON e.email_ref = (SELECT min(f.email_ref) FROM email f WHERE f.individual_ref = "
      "i.individual_ref) ORDER BY i.individual_ref");
  const auto numbers = numbersOf(rows(numberQuery("individual_ref")));
  const auto form = orvane::create("Orvane.address");
  form->put("LastError", Variant(""));
  for (const auto& p : people) {
    const std::int32_t ref = p[0].toLong();
    // The map is const here, so the index operator is not available; a person without numbers gets
    // the empty defaults.
    const Numbers n = numbers.contains(ref) ? numbers.at(ref) : Numbers{};
    // Only arguments that both forms accept under the same name belong here. Salutation and
    // honours are added later, because BuildUser calls them sSalutation and sHonours and
    // BuildGrabDetails sfSalutation and sfHonours.
    std::vector<std::pair<std::string, Variant>> common = {
        {"sfTitle", text(p[1])},
        {"sfForename", text(p[2])},
        {"sfSurname", text(p[3])},
        {"sfDOB", text(p[4])},
        {"sfGender", text(p[5])},
        {"sfNINumber", text(p[8])},
        {"sfEmail", text(p[9])},
        {"sfEmailType", p[10].isNull() ? Variant(0) : p[10]},
        {"sfEmailTypeList", Variant(kEmailTypes)}};
    for (auto& arg : numberArgs(n)) common.push_back(arg);

    // The second pass sets all read-only bits as well as IsUpdate, and the expected names stay the
    // same: locking a person's fields does not rename them, unlike an organisation's type and
    // status.
    for (const bool existing : {false, true}) {
      // A fresh copy for each pass, so the arguments of the first are not appended a second time.
      auto args = common;
      args.insert(args.end(), {{"detailsbitwise", mask(-1)},
                               {"mandatorybitwise", mask(0)},
                               {"IsUpdate", Variant(existing)},
                               {"readOnly", Variant("")},
                               {"readonlybitwise", mask(existing ? -1 : 0)},
                               {"sSalutation", text(p[6])},
                               {"sHonours", text(p[7])}});
      const std::string html = callNamed(form, "BuildUser", args).result.toString();
      EXPECT_EQ(postedNames(html), details) << "person " << ref << (existing ? ", locked" : "");
    }

    auto args = common;
    // This form takes two pairs of masks, so both detail masks need all bits set to bring out the
    // complete list of fields.
    args.insert(args.end(), {{"detailsbitwise", mask(-1)},
                             {"emptybitwise", mask(0)},
                             {"detailsbitwise1", mask(-1)},
                             {"emptybitwise1", mask(0)},
                             {"sfSalutation", text(p[6])},
                             {"sfHonours", text(p[7])}});
    const std::string html = callNamed(form, "BuildGrabDetails", args).result.toString();
    EXPECT_EQ(postedNames(html), capture) << "person " << ref;
  }
}

// Each organisation's details post its fields; locked, type and status travel as read-only
// text under their short names.
TEST_P(SampleForms, EveryOrganisationsFormPostsTheOrganisationsFields) {
  std::set<std::string> open = {"CompanyName", "Email",        "EmailType",     "TelephoneStd",
                                "Telephone",   "TelephoneExt", "TelephoneType", "FaxStd",
                                "Fax",         "FaxExt",       "FaxType",       "parent",
                                "parentref",   "OrgType",      "OrgStatus",     "oHeadCount"};
  // Starts as a copy of the open set and swaps two names: OrgType and OrgStatus give way to otype
  // and osts. Both sets therefore hold sixteen names.
  std::set<std::string> locked = open;
  locked.erase("OrgType");
  locked.erase("OrgStatus");
  locked.insert({"otype", "osts"});

  // Lookup is joined twice, once to describe the type and once the status; being inner joins, they
  // leave out an organisation that lacks either. The e-mail must have no individual_ref, so that a
  // person's address is not taken for the organisation's own.
  const auto organisations = rows(
      "SELECT o.organisation_ref, o.company_name, o.type, t.lookup_full_desc, o.status, "
      "s.lookup_full_desc, e.email_address, e.type FROM organisation o "
      "JOIN lookup t ON t.lookup_ref = o.type JOIN lookup s ON s.lookup_ref = o.status "
      "LEFT JOIN email e ON e.email_ref = (SELECT min(f.email_ref) FROM email f WHERE "
      "f.organisation_ref = o.organisation_ref AND f.individual_ref IS NULL) "
      "ORDER BY o.organisation_ref");
  const auto numbers = numbersOf(rows(numberQuery("organisation_ref")));
  const auto form = orvane::create("Orvane.address");
  for (const auto& o : organisations) {
    const std::int32_t ref = o[0].toLong();
    const Numbers n = numbers.contains(ref) ? numbers.at(ref) : Numbers{};
    for (const bool existing : {false, true}) {
      // Type and status are each passed twice, as a reference with its list and as descriptive
      // text, so the same arguments serve the open and the locked form.
      std::vector<std::pair<std::string, Variant>> args = {
          {"detailsbitwise", mask(2 | 16 | 32 | 64 | 256 | 2048 | 4096)},
          {"mandatorybitwise", mask(0)},
          {"IsUpdate", Variant(existing)},
          {"readOnly", Variant("")},
          {"readonlybitwise", mask(existing ? -1 : 0)},
          {"sfCompanyName", text(o[1])},
          {"sfOrgTypeRef", o[2]},
          {"sfOrgType", text(o[3])},
          {"sfOrgTypeList", Variant("50,51,52,53,54,55")},
          {"sfOrgStsRef", o[4]},
          {"sfOrgSts", text(o[5])},
          {"sfOrgStsList", Variant("60,61,62")},
          {"sfEmail", text(o[6])},
          {"sfEmailType", o[7].isNull() ? Variant(0) : o[7]},
          {"sfEmailTypeList", Variant(kEmailTypes)},
          {"showParent", Variant(1)}};
      for (auto& arg : numberArgs(n)) args.push_back(arg);
      const std::string html = callNamed(form, "BuildCompany", args).result.toString();
      // The locked form is held to its own set, so a type or status still posted under its long
      // name would fail here.
      EXPECT_EQ(postedNames(html), existing ? locked : open)
          << "organisation " << ref << (existing ? ", locked" : "");
    }
  }
}

// Each stored e-mail address and number in its own fragment; the numbers also as a page carrying
// several of them names them, with the reference as differentiator.
TEST_P(SampleForms, EveryEmailAndNumberFragmentPostsItsFields) {
  const auto form = orvane::create("Orvane.address");
  // The vector returned by rows lives until the loop ends, and rows itself reports a failure if
  // the table is empty.
  for (const auto& e : rows("SELECT email_address, type FROM email ORDER BY email_ref")) {
    const std::string html = callNamed(form, "BuildEmail",
                                       {{"sfEmail", text(e[0])},
                                        {"sfEmailType", e[1]},
                                        {"sfEmailTypeList", Variant(kEmailTypes)}})
                                 .result.toString();
    // The field main is posted although no argument here mentions it.
    EXPECT_EQ(postedNames(html), (std::set<std::string>{"Email", "EmailType", "main"}))
        << text(e[0]);
  }
  for (const auto& t : rows("SELECT telephone_ref, type FROM telephone ORDER BY telephone_ref")) {
    const std::string ref = t[0].toString();
    // The first pass builds the fragment as the only one on a page, the second as one of several,
    // with the tick box option changed along with the name.
    for (const bool several : {false, true}) {
      // The number itself is not passed, only its reference and type. The telephone types go in as
      // sfEmailTypeList, which is the argument name this call uses for its list.
      const std::string html = callNamed(form, "BuildTelephone",
                                         {{"TelephoneRef", t[0]},
                                          {"AddType", t[1]},
                                          {"sfEmailTypeList", Variant(kTelephoneTypes)},
                                          {"HTMLNameDifferentiator", Variant(several ? ref : "")},
                                          {"mainTurnOffTickBoxOption", Variant(several)}})
                                   .result.toString();
      // The suffix goes on all five names: with reference 12 they would run from TelephoneStd12 to
      // TelType12, so fragments on one page do not share a name. Without it the plain names are
      // expected.
      const std::string d = several ? ref : "";
      EXPECT_EQ(postedNames(html),
                (std::set<std::string>{"TelephoneStd" + d, "Telephone" + d, "TelephoneExt" + d,
                                       "main" + d, "TelType" + d}))
          << "telephone " << ref;
    }
  }
}

// Each backend loads the sample afresh for each test, so the column types it returns are put
// through the forms too.
INSTANTIATE_TEST_SUITE_P(Backends, SampleForms, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
