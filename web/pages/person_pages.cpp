/*
 * Shows one person's page and handles the posts of its details, telephone and e-mail forms. Each
 * handler takes the key from the path and loads the stored record first, so an unknown person ends
 * the request before anything is written. The page is drawn in showPerson alone: a plain visit
 * reaches it with status 200, a refused form with status 422 and its messages. Details that pass
 * the checks are written against the stored ones and end in a redirect, while the telephone and
 * e-mail handlers leave the saving to shared owner functions and give them a callback that redraws
 * the page.
 */
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/email_forms.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/pages/person_forms.hpp"
#include "web/pages/telephone_forms.hpp"
#include "web/queries/numbers.hpp"
#include "web/queries/people.hpp"
#include "web/site.hpp"

// A person's page with the personal details form (BuildUser), the telephone and e-mail fragments
// (BuildTelephone, BuildEmail), and the saving of each of them.
namespace orvane::web::pages {

namespace {

std::string number(std::int32_t value) { return std::to_string(value); }

// The person's telephone numbers, each in a form that saves or ends it, the ended ones and a form
// for a new number; then the e-mail addresses the same way.
Markup numberForms(Page& page, std::int32_t key, const TypeLists& lists, const FormErrors& errors) {
  const std::string base = "/people/" + number(key);
  // The forms offer every number type, fax ones included, but the single type passed next to that
  // list is taken from the telephone list, which has no fax types.
  return telephoneForms(page, base, personKind(), key, lists.numbers, firstOf(lists.telephone),
                        errors) +
         element("h3", "E-mail addresses") +
         emailForms(page, base, queries::emails(page.options().connectionString, personKind(), key),
                    lists.email, errors);
}

// Fills only the details. The number and e-mail members keep their defaults, empty text and type
// 0, which is enough because showPerson asks personalDetailsForm for the update form, and that one
// shows the details alone.
PersonValues detailsValues(const queries::PersonDetails& d) {
  PersonValues values;
  values.title = d.title;
  values.forenames = d.forenames;
  values.surname = d.surname;
  values.dob = d.dateOfBirth;
  values.gender = d.gender;
  values.ni = d.niNumber;
  values.salutation = d.salutation;
  values.honours = d.honours;
  return values;
}

// The values go into PersonDetails by position, so their order must stay that of its members. Two
// swapped strings would still compile and would be checked and stored under the wrong field.
queries::PersonDetails postedDetails(const Page& page) {
  return {page.form("Title"),      page.form("Forename"), page.form("Surname"),
          page.form("DOB"),        page.form("Gender"),   page.form("NINumber"),
          page.form("Salutation"), page.form("Honours")};
}

// What of the personal details cannot be stored, each beside its field.
FormErrors detailsErrors(const queries::PersonDetails& d) {
  FormErrors errors;
  // The surname is the one field that must be filled; every other check here lets an empty value
  // pass.
  if (d.surname.empty()) errors.add("Surname", "Enter the surname.");
  if (!d.dateOfBirth.empty() && !isFormDate(d.dateOfBirth)) {
    errors.add("DOB", "The date of birth " + d.dateOfBirth +
                          " is no date: write it as dd-mm-yyyy, for example 17-04-1958.");
  }
  if (!d.gender.empty() && d.gender != "M" && d.gender != "F") {
    errors.add("Gender", "Choose Male or Female.");
  }
  // The first entry spells out std::tuple to give the list its element type, and the plain braces
  // after it convert to that. The entries point at the strings of `d` instead of copying them. A
  // size of 40 passes and 41 is refused.
  for (const auto& [field, value, label] : {std::tuple{"Title", &d.title, "The title"},
                                            {"Forename", &d.forenames, "The forenames"},
                                            {"Surname", &d.surname, "The surname"},
                                            {"NINumber", &d.niNumber, "The NI number"},
                                            {"Salutation", &d.salutation, "The salutation"},
                                            {"Honours", &d.honours, "The honours"}}) {
    if (value->size() > 40) errors.add(field, std::string(label) + " has at most 40 characters.");
  }
  return errors;
}

// The person's page; `details` are the values the personal details form shows (the stored ones,
// or those a person typed that could not be stored).
void showPerson(Page& page, std::int32_t key, const queries::PersonRecord& row,
                const queries::PersonDetails& shown, const FormErrors& errors, int status) {
  const std::string& connection = page.options().connectionString;
  // Loaded once here and used for both the details form and the number forms.
  const TypeLists lists = typeLists(connection);
  // Only the form is filled from `shown`. The facts below it and the page's name come from `row`,
  // so after a refused post they still tell what is stored. `errors` may also belong to a
  // telephone or e-mail form, so just the messages of the named personal fields are placed here.
  const Markup personal =
      renderTemplate("details_form",
                     {{"action", Markup::text("/people/" + number(key))},
                      {"token", page.tokenField()},
                      {"errors", errors.beside({"Title", "Forename", "Surname", "Salutation",
                                                "Honours", "DOB", "Gender", "NINumber"})},
                      {"fields", element("table", {{"class", "form personal"}},
                                         personalDetailsForm(detailsValues(shown), lists, true))},
                      {"save", Markup::text("Save personal details")}}) +
      details({{"Known as", row.knownAs},
               {"Label name", row.labelName},
               {"Status", row.status},
               {"Type", row.typeName},
               {"Member number", row.member == 0 ? "" : std::to_string(row.member)},
               {"Comments", row.comments}});

  // Each row needs three cells to match the three headings of the table below. A role without a
  // job title gets the link text "Contact", as an empty text would leave nothing to click.
  std::vector<std::vector<Markup>> roles;
  for (const queries::PersonRole& role : queries::personRoles(connection, key)) {
    roles.push_back({link("/organisations/" + std::to_string(role.organisation), role.company),
                     link("/contacts/" + std::to_string(role.contact),
                          role.jobTitle.empty() ? "Contact" : role.jobTitle),
                     Markup::text(role.mainOrganisation ? "Main organisation" : "")});
  }
  std::vector<std::vector<Markup>> programmes;
  for (const queries::Programme& programme : queries::programmes(connection, key)) {
    programmes.push_back(
        {Markup::text(programme.name),
         Markup::text(programme.startDate + " – " + programme.endDate),
         link("/people/" + number(key) + "/cpd/" + std::to_string(programme.ref) + ".docx",
              "CPD statement (.docx)")});
  }
  // Without a label name the surname names the page. ownerName makes the same choice for the save
  // handlers, so the two must change together.
  const std::string name = row.labelName.empty() ? row.details.surname : row.labelName;
  showOwner(page, personKind(), key, name, "Personal details", personal,
            numberForms(page, key, lists, errors), "Organisations and CPD",
            table({"Organisation", "Role", ""}, roles, "No organisation.") +
                table({"CPD programme", "Period", ""}, programmes, "No CPD programme."),
            errors.summary(), status);
}

// With an empty label name and the surname "Hale" this gives "Hale", the same name that showPerson
// puts on the page.
std::string ownerName(const queries::PersonRecord& row) {
  return row.labelName.empty() ? row.details.surname : row.labelName;
}

// Turns a missing record into the exception for an unknown owner, so callers can use the result
// without a test. The record is moved out of the local optional, which ends here anyway.
queries::PersonRecord existingPerson(const std::string& connection, std::int32_t key) {
  std::optional<queries::PersonRecord> record = queries::personRecord(connection, key);
  if (!record) throw noSuchOwner(personKind(), key);
  return std::move(*record);
}

}  // namespace

// The stored record serves twice, as the facts of the page and as the values in the form.
void person(Page& page) {
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(page.options().connectionString, key);
  showPerson(page, key, row, row.details, {}, 200);
}

// Checks the whole post before anything is written: one bad field sends all the typed values back
// with status 422 and leaves the record as it was. Otherwise the stored and the typed details go
// to the update together, and the redirect keeps a reload from posting the form again.
void savePerson(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(connection, key);
  const queries::PersonDetails typed = postedDetails(page);
  const FormErrors errors = detailsErrors(typed);
  if (!errors.empty()) {
    showPerson(page, key, row, typed, errors, 422);
    return;
  }
  // The initials and the label name follow the name they are made from.
  std::string initials, labelName;
  const queries::PersonDetails& was = row.details;
  // Only these four fields go into the initials and the label name. When just the date of birth
  // changes, for example, the library is not called and both strings reach the update empty.
  if (typed.title != was.title || typed.forenames != was.forenames ||
      typed.surname != was.surname || typed.honours != was.honours) {
    LibraryObject address("Orvane.address");
    Arguments forInitials{typed.forenames};
    initials = address.call("GetInitials", forInitials).toString();
    // The initials have to be made first, because the label name takes them as one of its
    // arguments.
    labelName = address
                    .call("GetLabelName", {typed.title, typed.surname, typed.forenames,
                                           typed.honours, initials, ""})
                    .toString();
  }
  const int written =
      queries::updatePersonDetails(connection, key, was, typed, initials, labelName);
  // A count of 0 means the update wrote nothing, as the message then says.
  page.flash(written == 0 ? "Nothing was changed." : "The personal details are saved.");
  page.redirect("/people/" + number(key));
}

// The record is loaded before the save because it is needed for the owner's name and for redrawing
// the page. Only a number was posted, so the details form goes back to its stored values. The
// callback borrows `page`, `key` and `row` from this function and must not be kept beyond its
// return.
void saveTelephone(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(connection, key);
  saveOwnerTelephone(page, personKind(), key, ownerName(row), [&](const FormErrors& errors) {
    showPerson(page, key, row, row.details, errors, 422);
  });
}

// Works like saveTelephone but hands over no owner name. The record is still loaded first, to
// refuse an unknown person and to redraw the page when the new number is refused.
void addTelephone(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(connection, key);
  addOwnerTelephone(page, personKind(), key, [&](const FormErrors& errors) {
    showPerson(page, key, row, row.details, errors, 422);
  });
}

// The e-mail counterpart of saveTelephone: the owner's name goes along, and a refusal redraws the
// person's whole page with the stored details.
void saveEmail(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(connection, key);
  saveOwnerEmail(page, personKind(), key, ownerName(row), [&](const FormErrors& errors) {
    showPerson(page, key, row, row.details, errors, 422);
  });
}

// As with addTelephone, the record serves only the check that the person exists and the redrawn
// page.
void addEmail(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  const queries::PersonRecord row = existingPerson(connection, key);
  addOwnerEmail(page, personKind(), key, [&](const FormErrors& errors) {
    showPerson(page, key, row, row.details, errors, 422);
  });
}

}  // namespace orvane::web::pages
