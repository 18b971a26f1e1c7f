#include <algorithm>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/email_forms.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/pages/telephone_forms.hpp"
#include "web/queries/numbers.hpp"
#include "web/queries/organisations.hpp"
#include "web/queries/people.hpp"
#include "web/queries/search.hpp"
#include "web/site.hpp"

// An organisation's page with the organisation form (BuildCompany) and its contacts; creating an
// organisation (AddOrganisation) and a contact of a person at it (AddContact).
namespace orvane::web::pages {

namespace {

// The organisation form shows the type and status on an organisation's page; a new organisation's
// form adds the telephone and e-mail. The site is the membership office's, so nothing is locked
// (a member's own page would lock what is filled).
constexpr std::int16_t kShownOrganisation = 2 | 2048;
// Contains both bits of kShownOrganisation, 2 + 2048 + 16 + 256 = 2322, so type and status appear
// in either form.
constexpr std::int16_t kNewOrganisation = kShownOrganisation | 16 | 256;

std::string number(std::int32_t value) { return std::to_string(value); }

// An organisation's numbers and addresses are its work ones: the type with the code "WORK" where
// the database has it, else the first of the list.
std::int32_t workType(const std::string& connection, std::string_view typeCode,
                      queries::Codes codes = queries::Codes::Any) {
  const std::int32_t work = queries::lookupByCode(connection, typeCode, "WORK");
  return work != 0 ? work : firstOf(lookupList(connection, typeCode, codes));
}

// A person as the contact's list offers them; the form takes the text back.
std::string choiceText(const queries::PersonChoice& person) {
  return person.name + (person.member != 0 ? ", member " + std::to_string(person.member)
                                           : ", person " + std::to_string(person.ref));
}

// How many people the contact's list offers at a time.
constexpr int kChoicesShown = 20;

// The person whose choice text this is ("Mrs M A Whitfield, member 101", "Mr B Lindqvist, person
// 13"): the number at its end names them, and the whole text must be theirs.
std::optional<std::int32_t> choiceOf(const std::string& connection, const std::string& typed) {
  for (const std::string_view kind : {", member ", ", person "}) {
    const std::size_t at = typed.rfind(kind);
    if (at == std::string::npos) continue;
    const std::string digits = typed.substr(at + kind.size());
    if (!queries::memberNumber(digits)) continue;
    const std::int32_t value = std::stoi(digits);
    std::optional<std::int32_t> person = value;
    if (kind == ", member ") person = queries::personOfMember(connection, value);
    if (!person) continue;
    const std::optional<queries::PersonChoice> choice = queries::personChoice(connection, *person);
    if (choice && choiceText(*choice) == typed) return person;
  }
  return std::nullopt;
}

// Type and status are held twice, as text and as lookup key, since BuildCompany takes both. An
// existing organisation fills both and leaves the telephone and e-mail members empty; a new one
// fills only the keys, with those of the e-mail and telephone types.
struct OrganisationValues {
  std::string name, email, telStd, telNo, telExt, type, status;
  std::int32_t typeRef = 0, statusRef = 0, emailType = 0, telType = 0;
};

Markup organisationForm(const std::string& connection, const OrganisationValues& v, bool isUpdate) {
  const queries::NumberTypes types = queries::numberTypes(connection);
  const std::string emailTypes = refList(types.email);
  const std::string telephoneTypes = refList(types.telephone);
  const std::string faxTypes = refList(types.fax);
  LibraryObject address("Orvane.address");
  Arguments arguments{isUpdate ? kShownOrganisation : kNewOrganisation,
                      std::int16_t{0},
                      isUpdate,
                      "",
                      v.name,
                      v.email,
                      v.telStd,
                      v.telNo,
                      v.telExt,
                      "",
                      "",
                      "",
                      std::int16_t{0},
                      false,
                      v.emailType,
                      emailTypes,
                      v.telType,
                      telephoneTypes,
                      0,
                      faxTypes,
                      true,
                      "",
                      0,
                      v.type,
                      lookupList(connection, "ORGT"),
                      v.typeRef,
                      v.status,
                      lookupList(connection, "ORGS"),
                      v.statusRef,
                      "",
                      0,
                      0};
  return Markup::fromLibrary(address.call("BuildCompany", arguments).toString());
}

}  // namespace

namespace {

// The choice of a new contact: a box that lists the people matching what is typed (each with
// their member number, which the form takes back), and the job title.
Markup addContactForm(const Page& page, std::int32_t organisation, const std::string& typed,
                      const std::string& jobTitle, const FormErrors& errors) {
  // The list starts with the matches of what was typed (after a refusal) and follows the typing
  // through /people/choices, so the page never carries the whole membership.
  Markup choices;
  for (const queries::PersonChoice& person :
       queries::personChoices(page.options().connectionString, typed, kChoicesShown)) {
    choices += element("option", {{"value", choiceText(person)}}, Markup());
  }
  return renderTemplate(
      "add_contact",
      {{"action", Markup::text("/organisations/" + number(organisation) + "/contacts")},
       {"token", page.tokenField()},
       {"errors", errors.beside({"person", "jobTitle"})},
       {"person", Markup::text(typed)},
       {"jobTitle", Markup::text(jobTitle)},
       {"choices", choices}});
}

void showOrganisation(Page& page, std::int32_t key, const FormErrors& errors,
                      const std::string& typedPerson, const std::string& typedJobTitle, int status,
                      const OrganisationValues* typed = nullptr) {
  const std::string& connection = page.options().connectionString;
  const std::optional<queries::OrganisationRecord> record =
      queries::organisationRecord(connection, key);
  if (!record) throw noSuchOwner(organisationKind(), key);
  const queries::OrganisationRecord& row = *record;
  OrganisationValues values;
  values.name = row.name;
  values.type = row.typeName;
  values.typeRef = row.type;
  values.status = row.status;
  values.statusRef = row.statusRef;
  if (typed != nullptr) values = *typed;
  const Markup facts =
      renderTemplate("details_form",
                     {{"action", Markup::text("/organisations/" + number(key))},
                      {"token", page.tokenField()},
                      {"errors", errors.beside({"CompanyName", "OrgType", "OrgStatus"})},
                      {"fields", element("table", {{"class", "form organisation"}},
                                         organisationForm(connection, values, true))},
                      {"save", Markup::text("Save the organisation")}}) +
      details({{"Trading as", row.tradingAs},
               {"Label name", row.labelName},
               {"Head office", row.headOffice == "Y" ? "Yes" : ""},
               {"Overseas", row.overseas == "Y" ? "Yes" : ""},
               {"Member number", row.member == 0 ? "" : std::to_string(row.member)},
               {"Comments", row.comments}});
  std::vector<std::vector<Markup>> people;
  for (const queries::OrganisationContact& contact :
       queries::organisationContacts(connection, key)) {
    const std::string name = contact.name.empty() ? "Contact" : contact.name;
    // A current contact is ended from the list too; the button leads to the page that asks to
    // confirm it, as the contact's own page does.
    const Markup end =
        contact.ended
            ? Markup()
            : renderTemplate(
                  "end_contact",
                  {{"action", Markup::text("/contacts/" + std::to_string(contact.ref) + "/end")},
                   {"token", page.tokenField()},
                   {"confirm", Markup()},
                   {"button", Markup::text("End") + element("span", {{"class", "visually-hidden"}},
                                                            Markup::text(" " + name))}});
    people.push_back({link("/contacts/" + std::to_string(contact.ref), name),
                      Markup::text(contact.jobTitle),
                      // An ended contact keeps its main flag in the table, so the end decides.
                      Markup::text(contact.ended         ? "Former"
                                   : contact.mainContact ? "Main contact"
                                                         : "Current"),
                      element("a",
                              {{"href", "/people/" + std::to_string(contact.person)},
                               {"aria-label", "Person: " + name}},
                              Markup::text("Person")) +
                          end});
  }
  showOwner(page, organisationKind(), key, row.name, "Organisation", facts,
            telephoneForms(page, "/organisations/" + number(key), organisationKind(), key,
                           lookupList(connection, "TELT"),
                           workType(connection, "TELT", queries::Codes::NotFax), errors) +
                element("h3", "E-mail addresses") +
                emailForms(page, "/organisations/" + number(key),
                           queries::emails(connection, organisationKind(), key),
                           lookupList(connection, "EMLT"), errors, workType(connection, "EMLT")),
            "Contacts",
            table({"Contact", "Job title", "Status", ""}, people, "No contact.") +
                addContactForm(page, key, typedPerson, typedJobTitle, errors),
            errors.summary(), status);
}

// The person a contact's box names: a member number, the text of a choice ("Mrs M A Whitfield,
// member 101" or "Mr B Lindqvist, person 13"), or a name that only one person has. Nothing, with
// the reason in `errors`, otherwise.
std::optional<std::int32_t> chosenPerson(const std::string& connection, const std::string& typed,
                                         FormErrors& errors) {
  if (std::optional<std::int32_t> person = choiceOf(connection, typed)) return person;
  if (queries::memberNumber(typed)) {
    if (std::optional<std::int32_t> person =
            queries::personOfMember(connection, std::stoi(typed))) {
      return person;
    }
    errors.add("person", "No person holds the member number " + typed + ".");
    return std::nullopt;
  }
  const queries::PeoplePage found = queries::findPeople(connection, typed, 0, 2);
  if (found.total == 1) return found.rows.front().ref;
  errors.add("person", found.total == 0
                           ? "Nobody is called \"" + typed + "\": type a name or a member number."
                           : std::to_string(found.total) + " people match \"" + typed +
                                 "\": choose one of them from the list.");
  return std::nullopt;
}

// What of a new organisation cannot be stored: its name, and the telephone number and e-mail
// address when they are given (both may stay empty).
FormErrors newOrganisationErrors(const OrganisationValues& v) {
  FormErrors errors;
  if (v.name.empty()) errors.add("CompanyName", "Enter the organisation's name.");
  if (v.name.size() > 100) errors.add("CompanyName", "A name has at most 100 characters.");
  if (!v.telNo.empty() && !isTelephoneNumber(v.telNo)) {
    errors.add("Telephone", "\"" + v.telNo +
                                "\" is no telephone number: write it with digits, spaces, + and "
                                "brackets.");
  }
  if (v.telNo.empty() && (!v.telStd.empty() || !v.telExt.empty())) {
    errors.add("Telephone", "Enter the number that goes with the dialling code or extension.");
  }
  if (!v.telStd.empty() && !isTelephoneNumber(v.telStd)) {
    errors.add("TelephoneStd", "The dialling code \"" + v.telStd + "\" is not digits.");
  }
  if (!v.telExt.empty() && !isTelephoneNumber(v.telExt)) {
    errors.add("TelephoneExt", "The extension \"" + v.telExt + "\" is not digits.");
  }
  if (!v.email.empty() && !isEmailAddress(v.email)) {
    errors.add("Email", "\"" + v.email + "\" is no e-mail address: write it as name@example.org.");
  }
  return errors;
}

// The new organisation's form with the values given (the first of each list, or what a person
// typed that cannot be stored, with its messages).
void showNewOrganisation(Page& page, const OrganisationValues& values, const FormErrors& errors,
                         int status) {
  page.show("New organisation",
            renderTemplate(
                "new_organisation",
                {{"token", page.tokenField()},
                 {"messages", errors.summary()},
                 {"errors", errors.beside({"CompanyName", "TelephoneStd", "Telephone",
                                           "TelephoneExt", "Email"})},
                 {"fields", organisationForm(page.options().connectionString, values, false)}}),
            status);
}

}  // namespace

void organisation(Page& page) { showOrganisation(page, page.pathNumber(1), {}, "", "", 200); }

void saveOrganisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const std::optional<queries::OrganisationRecord> record =
      queries::organisationRecord(connection, key);
  if (!record) throw noSuchOwner(organisationKind(), key);
  OrganisationValues typed;
  typed.name = page.form("CompanyName");
  typed.typeRef = page.number(page.form("OrgType"), record->type);
  typed.statusRef = page.number(page.form("OrgStatus"), record->statusRef);
  FormErrors errors;
  if (typed.name.empty()) errors.add("CompanyName", "Enter the organisation's name.");
  if (typed.name.size() > 100) errors.add("CompanyName", "A name has at most 100 characters.");
  const auto offered = [&](std::string_view typeCode, std::int32_t ref) {
    const std::vector<std::int32_t> refs = queries::lookupRefs(connection, typeCode);
    return std::find(refs.begin(), refs.end(), ref) != refs.end();
  };
  if (!offered("ORGT", typed.typeRef)) errors.add("OrgType", "Choose a type from the list.");
  if (!offered("ORGS", typed.statusRef)) errors.add("OrgStatus", "Choose a status from the list.");
  if (!errors.empty()) {
    showOrganisation(page, key, errors, "", "", 422, &typed);
    return;
  }
  const int written = queries::updateOrganisation(connection, key, *record, typed.name,
                                                  typed.typeRef, typed.statusRef);
  page.flash(written == 0 ? "Nothing was changed." : "The organisation is saved.");
  page.redirect("/organisations/" + number(key));
}

void newOrganisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  OrganisationValues values;
  values.typeRef = firstOf(lookupList(connection, "ORGT"));
  values.statusRef = firstOf(lookupList(connection, "ORGS"));
  values.emailType = workType(connection, "EMLT");
  values.telType = workType(connection, "TELT", queries::Codes::NotFax);
  showNewOrganisation(page, values, {}, 200);
}

void createOrganisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  OrganisationValues typed;
  typed.name = page.form("CompanyName");
  typed.email = page.form("Email");
  typed.telStd = page.form("TelephoneStd");
  typed.telNo = page.form("Telephone");
  typed.telExt = page.form("TelephoneExt");
  typed.typeRef = page.number(page.form("OrgType"));
  typed.statusRef = page.number(page.form("OrgStatus"));
  typed.emailType = page.number(page.form("EmailType"));
  typed.telType = page.number(page.form("TelephoneType"));
  const FormErrors errors = newOrganisationErrors(typed);
  if (!errors.empty()) {
    showNewOrganisation(page, typed, errors, 422);
    return;
  }
  LibraryObject address("Orvane.address");
  const std::int32_t key = address
                               .call("AddOrganisation", {typed.name, "", "", typed.typeRef,
                                                         typed.statusRef, "", "N", "N", "N", ""})
                               .toLong();
  if (key == 0)
    throw PageError(500, "The database refused the new organisation; nothing was written.");
  if (!typed.telNo.empty()) {
    addTelephoneNumber(organisationKind(), key, typed.telType, typed.telStd, typed.telNo,
                       typed.telExt, true);
  }
  if (!typed.email.empty()) {
    queries::addEmail(connection, organisationKind(), key, typed.email, typed.emailType);
  }
  page.flash("The organisation is created.");
  page.redirect("/organisations/" + number(key));
}

void addOrganisationEmail(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  if (!queries::organisationRecord(page.options().connectionString, key)) {
    throw noSuchOwner(organisationKind(), key);
  }
  addOwnerEmail(page, organisationKind(), key, [&](const FormErrors& errors) {
    showOrganisation(page, key, errors, "", "", 422);
  });
}

void saveOrganisationEmail(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  const std::optional<queries::OrganisationRecord> record =
      queries::organisationRecord(page.options().connectionString, key);
  if (!record) throw noSuchOwner(organisationKind(), key);
  saveOwnerEmail(page, organisationKind(), key, record->name, [&](const FormErrors& errors) {
    showOrganisation(page, key, errors, "", "", 422);
  });
}

void addOrganisationTelephone(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  existingOwnerName(page.options().connectionString, organisationKind(), key);
  addOwnerTelephone(page, organisationKind(), key, [&](const FormErrors& errors) {
    showOrganisation(page, key, errors, "", "", 422);
  });
}

void saveOrganisationTelephone(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  const std::string name =
      existingOwnerName(page.options().connectionString, organisationKind(), key);
  saveOwnerTelephone(page, organisationKind(), key, name, [&](const FormErrors& errors) {
    showOrganisation(page, key, errors, "", "", 422);
  });
}

void addContact(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t organisation = page.pathNumber(1);
  existingOwnerName(connection, organisationKind(), organisation);
  const std::string typed = page.form("person");
  const std::string jobTitle = page.form("jobTitle");
  FormErrors errors;
  std::optional<std::int32_t> person;
  if (typed.empty()) {
    errors.add("person", "Type the person's name or member number.");
  } else {
    person = chosenPerson(connection, typed, errors);
  }
  if (person && queries::isCurrentContact(connection, organisation, *person)) {
    errors.add("person", "This person is already a contact of the organisation.");
  }
  if (jobTitle.size() > 100) errors.add("jobTitle", "A job title has at most 100 characters.");
  if (!errors.empty()) {
    showOrganisation(page, organisation, errors, typed, jobTitle, 422);
    return;
  }

  LibraryObject address("Orvane.address");
  const std::int32_t key =
      address
          .call("AddContact", {organisation, *person, "", jobTitle,
                               queries::lookupByCode(connection, "CONS", "CUR"),
                               queries::lookupByCode(connection, "CONT", "EMP"), "getdate()", "",
                               "", "", "N", std::int16_t{0}, ""})
          .toLong();
  if (key == 0) throw PageError(500, "The database refused the contact; nothing was written.");
  page.flash("The contact is added.");
  page.redirect("/contacts/" + number(key));
}

void personChoiceList(Page& page) {
  nlohmann::json people = nlohmann::json::array();
  for (const queries::PersonChoice& person :
       queries::personChoices(page.options().connectionString, page.query("q"), kChoicesShown)) {
    people.push_back(choiceText(person));
  }
  page.send(nlohmann::json{{"people", people}}.dump(-1, ' ', false,
                                                    nlohmann::json::error_handler_t::replace),
            "application/json; charset=utf-8");
}

}  // namespace orvane::web::pages
