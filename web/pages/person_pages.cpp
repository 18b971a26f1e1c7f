#include <optional>
#include <regex>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/address_form.hpp"
#include "web/pages/duplicates.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

// A person's page with the personal details form (BuildUser), the telephone and e-mail fragments
// (BuildTelephone, BuildEmail) and the saving of numbers; and the creation of a person from the
// quick capture (BuildGrabDetails) or the personal details form, after a duplicate search.
namespace orvane::web::pages {

namespace {

// Rows of the personal details form: title, forenames, gender, date of birth, NI number,
// salutation and honours on a person's page; with the numbers and e-mail for a new person.
constexpr std::int16_t kShownDetails = 2 | 4 | 8 | 64 | 512 | 1024 | 2048;
constexpr std::int16_t kNewPersonDetails = kShownDetails | 16 | 32 | 256;
// On a person's page every field that holds a value is locked: details change through the office.
constexpr std::int16_t kLockEveryField = 2 | 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048;
// The quick capture asks for title, forenames, gender, telephone, date of birth, e-mail, surname
// and NI number, then salutation and honours.
constexpr std::int16_t kQuickFields = 2 | 4 | 8 | 16 | 64 | 128 | 256 | 2048;
constexpr std::int16_t kQuickSecondFields = 2 | 4;

std::string number(std::int32_t value) { return std::to_string(value); }

struct PersonValues {
  std::string title, forenames, surname, dob, gender, email, telStd, telNo, telExt, faxStd, faxNo,
      faxExt, ni, salutation, honours;
  std::int32_t emailType = 0, telType = 0, faxType = 0;
};

struct TypeLists {
  std::string email, telephone, fax, numbers;
};

TypeLists typeLists(const std::string& connection) {
  return {lookupRefs(connection, "EMLT"),
          lookupRefs(connection, "TELT", " AND l.lookup_code NOT LIKE 'FAX%'"),
          lookupRefs(connection, "TELT", " AND l.lookup_code LIKE 'FAX%'"),
          lookupRefs(connection, "TELT")};
}

// A stored date ("yyyy-mm-dd ...") as the form shows dates of birth (dd-mm-yyyy).
std::string formDate(const std::string& stored) {
  static const std::regex kIso("(\\d{4})-(\\d{2})-(\\d{2})");
  std::smatch parts;
  // Only the leading date is matched, so that no regex walks the rest of a long stored text.
  if (!std::regex_search(stored, parts, kIso, std::regex_constants::match_continuous)) {
    return stored;
  }
  return parts[3].str() + "-" + parts[2].str() + "-" + parts[1].str();
}

// A date of birth as typed into the form (dd-mm-yyyy), in the day/month/year form the library
// reads; any other text goes as typed, for the library to accept or refuse.
std::string libraryDate(const std::string& typed) {
  static const std::regex kTyped("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$");
  std::smatch parts;
  if (typed.size() > 10 || !std::regex_match(typed, parts, kTyped)) return typed;
  return parts[1].str() + "/" + parts[2].str() + "/" + parts[3].str();
}

Markup personalDetailsForm(const PersonValues& v, const TypeLists& lists, bool isUpdate) {
  LibraryObject address("Orvane.address");
  const std::int16_t shown = isUpdate ? kShownDetails : kNewPersonDetails;
  const std::int16_t locked = isUpdate ? kLockEveryField : 0;
  Arguments arguments{shown,
                      std::int16_t{0},
                      isUpdate,
                      "",
                      v.title,
                      v.forenames,
                      v.surname,
                      v.dob,
                      v.gender,
                      v.email,
                      v.telStd,
                      v.telNo,
                      v.telExt,
                      v.faxStd,
                      v.faxNo,
                      v.faxExt,
                      locked,
                      false,
                      v.emailType,
                      lists.email,
                      v.telType,
                      lists.telephone,
                      v.faxType,
                      lists.fax,
                      v.ni,
                      true,
                      "",
                      v.salutation,
                      v.honours,
                      std::int16_t{0},
                      std::int16_t{0},
                      std::int16_t{0}};
  return Markup::fromLibrary(address.call("BuildUser", arguments).toString());
}

Markup quickCaptureForm(const PersonValues& v, const TypeLists& lists) {
  LibraryObject address("Orvane.address");
  Arguments arguments{kQuickFields,
                      std::int16_t{0},
                      v.title,
                      v.forenames,
                      v.surname,
                      v.dob,
                      v.gender,
                      v.email,
                      v.telStd,
                      v.telNo,
                      v.telExt,
                      v.faxStd,
                      v.faxNo,
                      v.faxExt,
                      v.ni,
                      v.emailType,
                      lists.email,
                      v.telType,
                      lists.telephone,
                      v.faxType,
                      lists.fax,
                      "",
                      v.salutation,
                      v.honours,
                      kQuickSecondFields,
                      std::int16_t{0}};
  return Markup::fromLibrary(address.call("BuildGrabDetails", arguments).toString());
}

PersonValues postedPerson(const Page& page) {
  PersonValues v;
  v.title = page.form("Title");
  v.forenames = page.form("Forename");
  v.surname = page.form("Surname");
  v.dob = page.form("DOB");
  v.gender = page.form("Gender");
  v.email = page.form("Email");
  v.telStd = page.form("TelephoneStd");
  v.telNo = page.form("Telephone");
  v.telExt = page.form("TelephoneExt");
  v.faxStd = page.form("FaxStd");
  v.faxNo = page.form("Fax");
  v.faxExt = page.form("FaxExt");
  v.ni = page.form("NINumber");
  // The quick capture names its salutation box in lower case, the personal details form not.
  v.salutation = page.posted("Salutation") ? page.form("Salutation") : page.form("salutation");
  v.honours = page.form("Honours");
  v.emailType = page.number(page.form("EmailType"));
  v.telType = page.number(page.form("TelephoneType"));
  v.faxType = page.number(page.form("FaxType"));
  return v;
}

void showNewPerson(Page& page, bool quick, const PersonValues& person, const AddressValues& where,
                   const std::vector<std::string>& messages, const std::vector<Record>& matches,
                   int status) {
  const std::string& connection = page.options().connectionString;
  const TypeLists lists = typeLists(connection);
  Markup duplicates;
  Markup submit = element("button", {{"type", "submit"}}, Markup::text("Create the person"));
  if (!matches.empty()) {
    duplicates =
        element("section", {{"class", "card duplicates"}, {"role", "alert"}},
                element("h2", "Possible duplicates") +
                    element("p",
                            "These people may be the one you are creating. Open one of them, "
                            "or create the person all the same.") +
                    duplicateTable(matches, true));
    submit = element("button", {{"type", "submit"}, {"name", "confirmed"}, {"value", "1"}},
                     Markup::text("Create the person all the same"));
  }
  page.show(
      "New person",
      renderTemplate(
          "new_person",
          {{"intro", Markup::text(quick ? "The quick capture form asks for the essentials."
                                        : "The personal details form asks for everything.")},
           {"switch", quick ? link("/people/new?form=details", "Use the personal details form")
                            : link("/people/new?form=quick", "Use the quick capture form")},
           {"messages", messageList(messages)},
           {"duplicates", duplicates},
           {"token", page.tokenField()},
           {"form", Markup::text(quick ? "quick" : "details")},
           {"details",
            quick ? quickCaptureForm(person, lists) : personalDetailsForm(person, lists, false)},
           {"address", addressFields(connection, personKind(), 0, 0, where)},
           {"submit", submit}}),
      status);
}

std::optional<Record> telephoneOf(const std::string& connection, std::int32_t person,
                                  std::int32_t telephone) {
  return selectRow(connection,
                   "SELECT telephone_ref AS ref, COALESCE(type, 0) AS type FROM "
                   "telephone WHERE telephone_ref = " +
                       number(telephone) + " AND individual_ref = " + number(person));
}

// The person's telephone numbers as the library's fragments, each in a form that saves or ends
// it, then the e-mail addresses, then a form for a new number.
Markup numberForms(Page& page, std::int32_t key, const TypeLists& lists) {
  const std::string& connection = page.options().connectionString;
  const SqlPieces sql(connection);
  Markup forms;
  for (const Record& row :
       selectRows(connection,
                  "SELECT telephone_ref AS ref, COALESCE(type, 0) AS type FROM telephone "
                  "WHERE individual_ref = " +
                      number(key) + " AND (valid_to IS NULL OR valid_to > " + sql.now() +
                      ") ORDER BY telephone_ref")) {
    LibraryObject address("Orvane.address");
    Arguments arguments{row.number("ref"), false, row.number("type"), "",
                        lists.numbers,     "",    row["ref"],         false};
    forms += renderTemplate(
        "telephone_form",
        {{"action", Markup::text("/people/" + number(key) + "/telephones/" + row["ref"])},
         {"token", page.tokenField()},
         {"fields", Markup::fromLibrary(address.call("BuildTelephone", arguments).toString())},
         {"buttons",
          element("button", {{"type", "submit"}}, Markup::text("Save number")) +
              element("button",
                      {{"type", "submit"}, {"name", "end"}, {"value", "1"}, {"class", "secondary"}},
                      Markup::text("End this number"))}});
  }
  Markup emails;
  bool first = true;
  for (const Record& row :
       selectRows(connection,
                  "SELECT COALESCE(email_address, '') AS address, COALESCE(type, 0) AS type "
                  "FROM email WHERE individual_ref = " +
                      number(key) + " ORDER BY email_ref")) {
    LibraryObject address("Orvane.address");
    Arguments arguments{row["address"], first, true, row.number("type"), lists.email, false,
                        false,          "",    ""};
    first = false;
    emails += Markup::fromLibrary(address.call("BuildEmail", arguments).toString());
  }
  if (!emails.empty()) forms += element("table", {{"class", "form emails"}}, emails);

  LibraryObject address("Orvane.address");
  Arguments fresh{0, true, firstOf(lists.telephone), "N", lists.numbers, "", "", false};
  forms += element("h3", "New number") +
           renderTemplate(
               "telephone_form",
               {{"action", Markup::text("/people/" + number(key) + "/telephones")},
                {"token", page.tokenField()},
                {"fields", Markup::fromLibrary(address.call("BuildTelephone", fresh).toString())},
                {"buttons", element("button", {{"type", "submit"}}, Markup::text("Add number"))}});
  return forms;
}

}  // namespace

void person(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const SqlPieces sql(connection);
  const Record row = ownerRecord(
      connection, personKind(), key,
      "SELECT COALESCE(i.title, '') AS title, COALESCE(i.forenames, '') AS forenames, "
      "COALESCE(i.surname, '') AS surname, COALESCE(i.known_as, '') AS known_as, "
      "COALESCE(i.salutation, '') AS salutation, COALESCE(i.label_name, '') AS label_name, "
      "COALESCE(i.honours, '') AS honours, i.date_of_birth AS date_of_birth, "
      "COALESCE(i.gender, '') AS gender, COALESCE(i.ni_number, '') AS ni_number, "
      "COALESCE(i.comments, '') AS comments, COALESCE(s.lookup_full_desc, '') AS status, "
      "COALESCE(t.lookup_full_desc, '') AS type_name, COALESCE((SELECT MIN(m.member_ref) FROM "
      "member m WHERE m.individual_ref = i.individual_ref), 0) AS member FROM individual i LEFT "
      "JOIN lookup s ON s.lookup_ref = i.individual_status LEFT JOIN lookup t ON t.lookup_ref = "
      "i.type WHERE i.individual_ref = {key}");
  PersonValues values;
  values.title = row["title"];
  values.forenames = row["forenames"];
  values.surname = row["surname"];
  values.dob = formDate(row["date_of_birth"]);
  values.gender = row["gender"];
  values.ni = row["ni_number"];
  values.salutation = row["salutation"];
  values.honours = row["honours"];
  const TypeLists lists = typeLists(connection);
  const Markup personal =
      element("table", {{"class", "form personal"}}, personalDetailsForm(values, lists, true)) +
      details({{"Known as", row["known_as"]},
               {"Label name", row["label_name"]},
               {"Status", row["status"]},
               {"Type", row["type_name"]},
               {"Member number", row["member"] == "0" ? "" : row["member"]},
               {"Comments", row["comments"]}});

  std::vector<std::vector<Markup>> roles;
  for (const Record& role : selectRows(
           connection,
           "SELECT c.contact_ref AS ref, c.organisation_ref AS organisation, "
           "COALESCE(o.company_name, '') AS company, COALESCE(c.job_title, '') AS job_title, "
           "COALESCE(c.main_organisation, '') AS main FROM contact c LEFT JOIN organisation o ON "
           "o.organisation_ref = c.organisation_ref WHERE c.individual_ref = " +
               number(key) + " ORDER BY c.contact_ref")) {
    roles.push_back({link("/organisations/" + role["organisation"], role["company"]),
                     link("/contacts/" + role["ref"],
                          role["job_title"].empty() ? "Contact" : role["job_title"]),
                     Markup::text(role["main"] == "Y" ? "Main organisation" : "")});
  }
  std::vector<std::vector<Markup>> programmes;
  for (const Record& programme : selectRows(
           connection,
           "SELECT p.ind_prog_ref AS ref, COALESCE(c.description, '') AS name, " +
               sql.date("p.start_date") + " AS start_date, " + sql.date("p.end_date") +
               " AS end_date FROM ind_programme p LEFT JOIN cpd_programme c ON c.programme_ref = "
               "p.programme_ref WHERE p.individual_ref = " +
               number(key) + " ORDER BY p.start_date, p.ind_prog_ref")) {
    programmes.push_back({Markup::text(programme["name"]),
                          Markup::text(programme["start_date"] + " – " + programme["end_date"]),
                          link("/people/" + number(key) + "/cpd/" + programme["ref"] + ".docx",
                               "CPD statement (.docx)")});
  }
  const std::string name = row["label_name"].empty() ? row["surname"] : row["label_name"];
  showOwner(page, personKind(), key, name, "Personal details", personal,
            numberForms(page, key, lists), "Organisations and CPD",
            table({"Organisation", "Role", ""}, roles, "No organisation.") +
                table({"CPD programme", "Period", ""}, programmes, "No CPD programme."));
}

void saveTelephone(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const std::int32_t telephone = page.pathNumber(2);
  ownerName(connection, personKind(), key);
  if (!telephoneOf(connection, key, telephone)) {
    throw notFound("The person has no telephone number " + number(telephone) + ".");
  }
  const std::string suffix = number(telephone);
  // A box the form did not post is left as it is ("Blank"), an empty one is cleared.
  const auto box = [&page](const std::string& name) {
    return page.posted(name) ? page.form(name) : std::string("Blank");
  };
  const std::int32_t type = page.number(page.form("TelType"), -1);
  LibraryObject address("Orvane.address");
  address.call("UpdateTelephoneNumber",
               {telephone, type, key, -1, box("TelephoneStd" + suffix), box("Telephone" + suffix),
                box("TelephoneExt" + suffix), page.posted("main") ? "Y" : "", "Blank",
                page.posted("end") ? "getdate()" : "Blank", "Blank", ""});
  page.flash(page.posted("end") ? "The number is ended." : "The number is saved.");
  page.redirect("/people/" + number(key));
}

void addTelephone(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  ownerName(connection, personKind(), key);
  const std::string telephone = page.form("Telephone");
  if (telephone.empty()) throw badRequest("Enter the number to add.");
  const std::string result = addTelephoneNumber(
      personKind(), key, page.number(page.form("TelType")), page.form("TelephoneStd"), telephone,
      page.form("TelephoneExt"), page.posted("main"));
  if (result == "False") throw PageError(500, "The database refused the number.");
  page.flash("The number is added.");
  page.redirect("/people/" + number(key));
}

void newPerson(Page& page) {
  AddressValues where;
  where.type = firstOf(lookupRefs(page.options().connectionString, "ADDT"));
  where.main = "Y";
  const TypeLists lists = typeLists(page.options().connectionString);
  PersonValues person;
  person.emailType = firstOf(lists.email);
  person.telType = firstOf(lists.telephone);
  person.faxType = firstOf(lists.fax);
  showNewPerson(page, page.query("form") != "details", person, where, {}, {}, 200);
}

void createPerson(Page& page) {
  const std::string& connection = page.options().connectionString;
  const bool quick = page.form("form") != "details";
  const PersonValues person = postedPerson(page);
  AddressValues where = postedAddress(page);
  where.main = "Y";

  std::vector<std::string> messages;
  if (person.surname.empty()) messages.push_back("The surname is a mandatory field.");
  if (!person.email.empty()) {
    LibraryObject merge("Orvane.MailMerge");
    if (!merge.call("CheckEmailAddress", {person.email}).toBoolean()) {
      messages.push_back(person.email + " is not an e-mail address.");
    }
  }
  const bool withAddress = anyAddress(where);
  if (withAddress) {
    const Amendment check = amendAddress(page, personKind(), 0, 0, where, 0, true);
    messages.insert(messages.end(), check.messages.begin(), check.messages.end());
  }
  if (!messages.empty()) {
    showNewPerson(page, quick, person, where, messages, {}, 422);
    return;
  }
  if (!page.posted("confirmed")) {
    const std::vector<Record> matches =
        newPersonMatches(connection, person.surname, person.forenames, where.postcode, person.email,
                         libraryDate(person.dob));
    if (!matches.empty()) {
      showNewPerson(page, quick, person, where, {}, matches, 200);
      return;
    }
  }

  LibraryObject address("Orvane.address");
  Arguments arguments{person.title,
                      person.forenames,
                      person.surname,
                      person.gender,
                      libraryDate(person.dob),
                      person.honours,
                      lookupByCode(connection, "INDS", "ACT"),
                      "",
                      "",
                      "N",
                      "N",
                      lookupByCode(connection, "INDT", "FULL"),
                      person.ni,
                      "",
                      person.salutation};
  const std::int32_t key = address.call("AddIndividual", arguments).toLong();
  if (key == 0) throw PageError(500, "The database refused the new person; nothing was written.");

  if (withAddress) amendAddress(page, personKind(), key, 0, where, 0, false);
  const struct {
    const std::string& std;
    const std::string& number;
    const std::string& extension;
    std::int32_t type;
  } numbers[] = {{person.telStd, person.telNo, person.telExt, person.telType},
                 {person.faxStd, person.faxNo, person.faxExt, person.faxType}};
  for (const auto& entry : numbers) {
    if (entry.number.empty()) continue;
    addTelephoneNumber(personKind(), key, entry.type, entry.std, entry.number, entry.extension,
                       true);
  }
  if (!person.email.empty()) {
    addEmailAddress(connection, personKind(), key, person.email, person.emailType);
  }
  page.flash("The person is created.");
  page.redirect("/people/" + number(key));
}

}  // namespace orvane::web::pages
