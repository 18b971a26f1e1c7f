#pragma once

#include "web/page.hpp"

// The handlers of the site's pages, listed with their addresses in web/routes.cpp.
namespace orvane::web::pages {

// Home and sign-in.
void home(Page& page);
void signInForm(Page& page);
void signIn(Page& page);
void signOut(Page& page);

// People, organisations and contacts.
void people(Page& page);
void person(Page& page);
// The personal details of a person's page saved.
void savePerson(Page& page);
void newPerson(Page& page);
void createPerson(Page& page);
// A person's telephone numbers: a stored one changed or ended, a new one added.
void saveTelephone(Page& page);
void addTelephone(Page& page);
// A person's e-mail addresses: a stored one changed, made main or ended, a new one added.
void saveEmail(Page& page);
void addEmail(Page& page);
// An organisation's own telephone numbers: a stored one changed or ended, a new one added.
void saveOrganisationTelephone(Page& page);
void addOrganisationTelephone(Page& page);
// An organisation's own e-mail addresses, as a person's.
void saveOrganisationEmail(Page& page);
void addOrganisationEmail(Page& page);
void organisations(Page& page);
void organisation(Page& page);
// The details of an organisation's page saved.
void saveOrganisation(Page& page);
void newOrganisation(Page& page);
void createOrganisation(Page& page);
// A contact of a person at the organisation.
void addContact(Page& page);
// The people whose names, member number, postcode or e-mail hold `q`, as the add-contact box
// offers them (JSON, at most 20), so that its list follows the typing.
void personChoiceList(Page& page);
void contact(Page& page);
// A contact ended, after a page that asks to confirm it.
void endContact(Page& page);
// A contact's e-mail address added; one saved, made main or ended.
void addContactEmail(Page& page);
void saveContactEmail(Page& page);

// The address form of a person, an organisation or a contact, and its saving.
void addressForm(Page& page);
void saveAddress(Page& page);
// A current address of the owner ended, after a page that asks to confirm it.
void endAddress(Page& page);
// Addresses found by postcode, as JSON for the address finder.
void postcodeAddresses(Page& page);

// The duplicate search by surname and postcode.
void duplicates(Page& page);

// The mail merge: a group's fields, recipients, a text, and the merged text of each recipient.
void mailMerge(Page& page);
void mergeMail(Page& page);

// Reports: the list, a report's page instances, creating one, editing its parameters, its render
// link, and the report page the link opens.
void reports(Page& page);
void report(Page& page);
void createPageInstance(Page& page);
void pageParameters(Page& page);
void savePageParameters(Page& page);
void renderLink(Page& page);
void reportPage(Page& page);
// The report of a verified render link as a CSV download.
void reportPageCsv(Page& page);

// A member's CPD statement as a .docx document.
void cpdStatement(Page& page);

// The utilities: card check, digest, order number.
void tools(Page& page);
void useTool(Page& page);

// The site settings.
void settings(Page& page);
void saveSettings(Page& page);

}  // namespace orvane::web::pages
