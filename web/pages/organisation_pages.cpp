/*
 * Shows an organisation with its contacts, and creates organisations and contacts. The page of an
 * existing organisation and the form for a new one both put their data in an OrganisationValues,
 * from which organisationForm has the library draw the fields. The two handlers that create a
 * record check the posted values, let the library write, take a key of 0 as a refusal and
 * otherwise redirect to the page of the new record.
 */
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

// An organisation's page with the organisation form (BuildCompany) and its contacts; creating an
// organisation (AddOrganisation) and a contact of a person at it (AddContact).
namespace orvane::web::pages {

namespace {

// The organisation form shows the type and status on an organisation's page, locked with the
// name; a new organisation's form adds the telephone and e-mail.
constexpr std::int16_t kShownOrganisation = 2 | 2048;
constexpr std::int16_t kLockedOrganisation = 2 | 4 | 128;
// Contains both bits of kShownOrganisation, 2 + 2048 + 16 + 256 = 2322, so type and status appear
// in either form.
constexpr std::int16_t kNewOrganisation = kShownOrganisation | 16 | 256;

std::string number(std::int32_t value) { return std::to_string(value); }

// Type and status are held twice, as text and as lookup key, since BuildCompany takes both. An
// existing organisation fills both and leaves the telephone and e-mail members empty; a new one
// fills only the keys, with those of the e-mail and telephone types.
struct OrganisationValues {
  std::string name, email, telStd, telNo, telExt, type, status;
  std::int32_t typeRef = 0, statusRef = 0, emailType = 0, telType = 0;
};

// isUpdate chooses which fields are shown and which are locked; for a new organisation none is
// locked.
Markup organisationForm(const std::string& connection, const OrganisationValues& v, bool isUpdate) {
  const std::string emailTypes = lookupRefs(connection, "EMLT");
  // One lookup group is split by code: codes beginning with FAX go to the fax list, the others to
  // the telephone list, so a fax type is not offered for a telephone.
  const std::string telephoneTypes =
      lookupRefs(connection, "TELT", " AND l.lookup_code NOT LIKE 'FAX%'");
  const std::string faxTypes = lookupRefs(connection, "TELT", " AND l.lookup_code LIKE 'FAX%'");
  LibraryObject address("Orvane.address");
  // The values go by position, so each empty string or 0 must stay where it stands to keep the
  // later ones in place. In the choice of locked fields, std::int16_t{0} keeps the result 16 bits
  // wide; a plain 0 would make it an int.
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
                      isUpdate ? kLockedOrganisation : std::int16_t{0},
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
                      lookupRefs(connection, "ORGT"),
                      v.typeRef,
                      v.status,
                      lookupRefs(connection, "ORGS"),
                      v.statusRef,
                      "",
                      0,
                      0};
  return Markup::fromLibrary(address.call("BuildCompany", arguments).toString());
}

}  // namespace

void organisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t key = page.pathNumber(1);
  // ownerRecord gets the key apart from the statement, which marks its place with {key}. The
  // member subquery takes only memberships without a person, so those of people at the
  // organisation are not shown. It gives the lowest number, or 0 for none, which is left blank
  // below.
  const Record row = ownerRecord(
      connection, organisationKind(), key,
      "SELECT COALESCE(o.company_name, '') AS name, COALESCE(o.trading_as, '') AS trading_as, "
      "COALESCE(o.label_name, '') AS label_name, COALESCE(t.lookup_full_desc, '') AS type_name, "
      "COALESCE(s.lookup_full_desc, '') AS status, COALESCE(o.type, 0) AS type, "
      "COALESCE(o.status, 0) AS status_ref, COALESCE(o.head_office, '') AS head_office, "
      "COALESCE(o.overseas, '') AS overseas, COALESCE(o.comments, '') AS comments, "
      "COALESCE((SELECT MIN(m.member_ref) FROM member m WHERE m.organisation_ref = "
      "o.organisation_ref AND m.individual_ref IS NULL), 0) AS member FROM organisation o LEFT "
      "JOIN lookup t ON t.lookup_ref = o.type LEFT JOIN lookup s ON s.lookup_ref = o.status "
      "WHERE o.organisation_ref = {key}");
  OrganisationValues values;
  values.name = row["name"];
  values.type = row["type_name"];
  values.typeRef = row.number("type");
  values.status = row["status"];
  values.statusRef = row.number("status_ref");
  const Markup facts = element("table", {{"class", "form organisation"}},
                               organisationForm(connection, values, true)) +
                       details({{"Trading as", row["trading_as"]},
                                {"Label name", row["label_name"]},
                                {"Head office", row["head_office"] == "Y" ? "Yes" : ""},
                                {"Overseas", row["overseas"] == "Y" ? "Yes" : ""},
                                {"Member number", row["member"] == "0" ? "" : row["member"]},
                                {"Comments", row["comments"]}});
  const SqlPieces sql(connection);
  std::vector<std::vector<Markup>> people;
  // ended is worked out in the query: a valid_to up to now gives 1, a later one or none gives 0.
  // Sorting on it first puts current contacts above former ones.
  for (const Record& contact : selectRows(
           connection,
           "SELECT c.contact_ref AS ref, c.individual_ref AS person, COALESCE(c.display_name, "
           "i.label_name, '') AS name, COALESCE(c.job_title, '') AS job_title, "
           "COALESCE(c.main_contact, '') AS main, CASE WHEN c.valid_to IS NOT NULL AND "
           "c.valid_to <= " +
               sql.now() +
               " THEN 1 ELSE 0 END AS ended FROM contact c LEFT JOIN individual i ON "
               "i.individual_ref = c.individual_ref WHERE c.organisation_ref = " +
               number(key) + " ORDER BY ended, c.contact_ref")) {
    people.push_back(
        {link("/contacts/" + contact["ref"], contact["name"].empty() ? "Contact" : contact["name"]),
         Markup::text(contact["job_title"]), link("/people/" + contact["person"], "Person"),
         Markup::text(contact["main"] == "Y"    ? "Main contact"
                      : contact["ended"] == "1" ? "Former"
                                                : "")});
  }
  // The two conditions keep to the organisation's own entries: a telephone tied to a contact or an
  // e-mail tied to a person is left out.
  showOwner(
      page, organisationKind(), key, row["name"], "Organisation", facts,
      numberTable(connection, "t.organisation_ref = " + number(key) + " AND t.Contact_Ref IS NULL",
                  "e.organisation_ref = " + number(key) + " AND e.individual_ref IS NULL"),
      "Contacts",
      table({"Contact", "Job title", "", ""}, people, "No contact.") +
          renderTemplate("add_contact",
                         {{"action", Markup::text("/organisations/" + number(key) + "/contacts")},
                          {"token", page.tokenField()}}));
}

void newOrganisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  OrganisationValues values;
  values.typeRef = firstOf(lookupRefs(connection, "ORGT"));
  values.statusRef = firstOf(lookupRefs(connection, "ORGS"));
  values.emailType = firstOf(lookupRefs(connection, "EMLT"));
  // Needs the same FAX filter as organisationForm, or the preselected type could be one that its
  // telephone list does not offer.
  values.telType = firstOf(lookupRefs(connection, "TELT", " AND l.lookup_code NOT LIKE 'FAX%'"));
  page.show("New organisation",
            renderTemplate("new_organisation",
                           {{"token", page.tokenField()},
                            {"messages", Markup()},
                            {"fields", organisationForm(connection, values, false)}}));
}

void createOrganisation(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::string name = page.form("CompanyName");
  if (name.empty()) throw badRequest("The organisation's name is a mandatory field.");
  LibraryObject address("Orvane.address");
  // The organisation is written first because the telephone and the e-mail are stored under its
  // key.
  const std::int32_t key =
      address
          .call("AddOrganisation", {name, "", "", page.number(page.form("OrgType")),
                                    page.number(page.form("OrgStatus")), "", "N", "N", "N", ""})
          .toLong();
  if (key == 0)
    throw PageError(500, "The database refused the new organisation; nothing was written.");
  // The number itself decides: a TelephoneStd or TelephoneExt posted without it is not saved.
  if (!page.form("Telephone").empty()) {
    addTelephoneNumber(organisationKind(), key, page.number(page.form("TelephoneType")),
                       page.form("TelephoneStd"), page.form("Telephone"), page.form("TelephoneExt"),
                       true);
  }
  if (!page.form("Email").empty()) {
    addEmailAddress(connection, organisationKind(), key, page.form("Email"),
                    page.number(page.form("EmailType")));
  }
  page.flash("The organisation is created.");
  page.redirect("/organisations/" + number(key));
}

void addContact(Page& page) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t organisation = page.pathNumber(1);
  ownerName(connection, organisationKind(), organisation);
  const std::int32_t person = page.number(page.form("person"));
  // Tests that the person exists before the library is asked to add the contact, so a wrong number
  // is answered as a bad request that names it.
  if (!selectRow(connection,
                 "SELECT individual_ref AS ref FROM individual WHERE individual_ref = " +
                     number(person))) {
    throw badRequest("There is no person number " + number(person) + ".");
  }
  const std::string jobTitle = page.form("jobTitle");
  if (jobTitle.size() > 100) throw badRequest("A job title has at most 100 characters.");

  LibraryObject address("Orvane.address");
  // The two lookup keys are found by code at each call, so no key is fixed here. getdate() goes as
  // text, not as a time worked out in this code.
  const std::int32_t key =
      address
          .call("AddContact",
                {organisation, person, "", jobTitle, lookupByCode(connection, "CONS", "CUR"),
                 lookupByCode(connection, "CONT", "EMP"), "getdate()", "", "", "", "N",
                 std::int16_t{0}, ""})
          .toLong();
  if (key == 0) throw PageError(500, "The database refused the contact; nothing was written.");
  page.flash("The contact is added.");
  page.redirect("/contacts/" + number(key));
}

}  // namespace orvane::web::pages
