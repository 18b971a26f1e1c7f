#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/address_form.hpp"
#include "web/pages/duplicates.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/pages/person_forms.hpp"
#include "web/queries/numbers.hpp"
#include "web/site.hpp"

// The creation of a person from the quick capture (BuildGrabDetails) or the personal details form,
// after a search for people who may be the same.
namespace orvane::web::pages {

namespace {

// A date of birth as typed into the form (dd-mm-yyyy), in the day/month/year form the library
// reads; any other text goes as typed, for the library to accept or refuse.
std::string libraryDate(const std::string& typed) {
  static const std::regex kTyped("^(\\d{1,2})-(\\d{1,2})-(\\d{4})$");
  std::smatch parts;
  if (typed.size() > 10 || !std::regex_match(typed, parts, kTyped)) return typed;
  return parts[1].str() + "/" + parts[2].str() + "/" + parts[3].str();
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
  v.salutation = page.form("Salutation");
  v.honours = page.form("Honours");
  v.emailType = page.number(page.form("EmailType"));
  v.telType = page.number(page.form("TelephoneType"));
  v.faxType = page.number(page.form("FaxType"));
  return v;
}

// The new-person form with what was typed; `errors` are about the personal details' boxes, each
// shown beside them, `addressMessages` those of the address check, shown beside the address.
// Both are listed in the summary at the top.
// The summary of both kinds of message; an address message leads to the address card.
Markup summaryOf(FormErrors errors, const std::vector<std::string>& addressMessages) {
  for (const std::string& message : addressMessages) errors.add("new-address", message);
  return errors.summary();
}

void showNewPerson(Page& page, bool quick, const PersonValues& person, const AddressValues& where,
                   FormErrors errors, const std::vector<std::string>& addressMessages,
                   const std::vector<Record>& matches, int status) {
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
          {{"intro", Markup::text(quick ? "The quick capture asks for the name and, when you have "
                                          "it, the address; numbers, e-mail addresses and the "
                                          "other details are added on the person's page."
                                        : "The personal details form asks for everything.")},
           {"switch", quick ? link("/people/new?form=details", "Use the personal details form")
                            : link("/people/new?form=quick", "Use the quick capture form")},
           {"detailsErrors",
            errors.beside({"Title", "Forename", "Surname", "DOB", "Email", "Telephone",
                           "TelephoneStd", "TelephoneExt", "Fax", "FaxStd", "FaxExt"})},
           {"addressErrors", messageList(addressMessages)},
           {"summary", summaryOf(std::move(errors), addressMessages)},
           {"duplicates", duplicates},
           {"token", page.tokenField()},
           {"form", Markup::text(quick ? "quick" : "details")},
           {"details",
            quick ? quickCaptureForm(person, lists) : personalDetailsForm(person, lists, false)},
           {"address", addressFields(connection, personKind(), 0, 0, where)},
           {"submit", submit}}),
      status);
}
}  // namespace

void newPerson(Page& page) {
  AddressValues where;
  where.type = firstOf(lookupList(page.options().connectionString, "ADDT"));
  where.main = "Y";
  const TypeLists lists = typeLists(page.options().connectionString);
  PersonValues person;
  person.emailType = firstOf(lists.email);
  person.telType = firstOf(lists.telephone);
  person.faxType = firstOf(lists.fax);
  showNewPerson(page, page.query("form") != "details", person, where, {}, {}, {}, 200);
}

void createPerson(Page& page) {
  const std::string& connection = page.options().connectionString;
  const bool quick = page.form("form") != "details";
  const PersonValues person = quick ? quickCaptureValues(postedPerson(page)) : postedPerson(page);
  AddressValues where = postedAddress(page);
  where.main = "Y";

  // The quick capture stars each of its fields, so each is needed; the personal details form
  // needs the surname alone.
  FormErrors errors;
  if (quick && person.title.empty()) errors.add("Title", "The title is a mandatory field.");
  if (quick && person.forenames.empty()) {
    errors.add("Forename", "The forenames are a mandatory field.");
  }
  if (person.surname.empty()) errors.add("Surname", "The surname is a mandatory field.");
  // A date that does not exist would end the request with the library's type error and lose the
  // form, and a number of letters would be stored as typed, so each is checked first and named.
  if (!person.dob.empty() && !isFormDate(person.dob)) {
    errors.add("DOB", "The date of birth " + person.dob +
                          " is no date: write it as dd-mm-yyyy, for example 17-04-1958.");
  }
  for (const auto& [field, number, what] :
       {std::tuple{"Telephone", &person.telNo, "telephone number"},
        {"TelephoneStd", &person.telStd, "telephone dialling code"},
        {"TelephoneExt", &person.telExt, "telephone extension"},
        {"Fax", &person.faxNo, "fax number"},
        {"FaxStd", &person.faxStd, "fax dialling code"},
        {"FaxExt", &person.faxExt, "fax extension"}}) {
    if (!number->empty() && !isTelephoneNumber(*number)) {
      errors.add(field, "The " + std::string(what) + " \"" + *number +
                            "\" is not digits: write it with digits, spaces, + and brackets.");
    }
  }
  if (!person.email.empty()) {
    LibraryObject merge("Orvane.MailMerge");
    if (!merge.call("CheckEmailAddress", {person.email}).toBoolean()) {
      errors.add("Email", person.email + " is not an e-mail address.");
    }
  }
  const bool withAddress = anyAddress(where);
  std::vector<std::string> addressMessages;
  if (withAddress) {
    addressMessages = amendAddress(page, personKind(), 0, 0, where, 0, true).messages;
  }
  if (!errors.empty() || !addressMessages.empty()) {
    showNewPerson(page, quick, person, where, std::move(errors), addressMessages, {}, 422);
    return;
  }
  if (!page.posted("confirmed")) {
    const std::vector<Record> matches =
        newPersonMatches(connection, person.surname, person.forenames, where.postcode, person.email,
                         libraryDate(person.dob));
    if (!matches.empty()) {
      showNewPerson(page, quick, person, where, {}, {}, matches, 200);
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
                      queries::lookupByCode(connection, "INDS", "ACT"),
                      "",
                      "",
                      "N",
                      "N",
                      queries::lookupByCode(connection, "INDT", "FULL"),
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
    queries::addEmail(connection, personKind(), key, person.email, person.emailType);
  }
  page.flash("The person is created.");
  page.redirect("/people/" + std::to_string(key));
}

}  // namespace orvane::web::pages
