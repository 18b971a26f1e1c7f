/*
 * Serves the address form, its saving, the ending of an address link and a postcode search that
 * answers in JSON. The form handlers first resolve the path to an AddressTarget, which names the
 * owner and the link, with link 0 standing for a new address. Field values then travel as
 * AddressValues, read from the stored link or from the post, into the library calls that build and
 * save the form. A refused save shows the form again with the posted values and the messages, and
 * a successful one redirects to the owner's page. addressFields, amendAddress and their helpers
 * take the owner as arguments, so other pages can use them without an AddressTarget.
 */
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "orvane/variant.hpp"
#include "web/late_bound.hpp"
#include "web/pages/address_form.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/site_data.hpp"
#include "web/site.hpp"

// The address form of a person, an organisation or a contact: built by address.BuildAddress and
// saved by address.AmmendLocation, with the validator the form itself posts back.
namespace orvane::web::pages {

namespace {

// Shown: display name, differentiator, lines 2 and 3, town, county, postcode, the country list
// and comments (line 1 always is). Required: town and postcode.
constexpr std::int16_t kShownFields = 4 | 8 | 16 | 32 | 64 | 128 | 512 | 1024 | 2048;
// Both bits, 64 for the town and 512 for the postcode, are set in kShownFields as well; a required
// field that is not shown could not be filled in.
constexpr std::int16_t kRequiredFields = 64 | 512;

struct AddressTarget {
  const OwnerKind* kind;
  std::int32_t owner;
  std::string ownerName;
  // The link being changed; 0 for a new address.
  std::int32_t link;
  // The link's address in one line, and whether the link has ended.
  std::string line;
  bool ended = false;
};

// Reads the kind from group 1 of the route and the owner's key from group 2. The route must let
// through only the segments ownerKindOfPath knows, as the kind is dereferenced at once.
AddressTarget target(Page& page, std::int32_t link) {
  const OwnerKind* kind = ownerKindOfPath(page.pathText(1));
  const std::int32_t owner = page.pathNumber(2);
  AddressTarget found{kind, owner, existingOwnerName(page.options().connectionString, *kind, owner),
                      link, "",    false};
  // A new address has nothing stored to look up, so line stays empty and ended stays false.
  if (link == 0) return found;
  const std::optional<queries::AddressLink> stored =
      queries::addressLink(page.options().connectionString, *kind, owner, link);
  // The 404 offers the owner's page as the place to go on from, since the owner itself was found
  // and only the link was not.
  if (!stored) {
    throw notFound("The " + std::string(kind->noun) + " has no address link number " +
                       std::to_string(link) + ".",
                   ownerPath(*kind, owner), "The " + std::string(kind->noun) + "'s page");
  }
  found.line = addressLine(*stored);
  found.ended = stored->ended;
  return found;
}

// For link 7 of person 12 this gives "/people/12/address/7/end". The change form and the
// confirmation page both post there.
std::string endPath(const AddressTarget& where) {
  return ownerPath(*where.kind, where.owner) + "/address/" + std::to_string(where.link) + "/end";
}

bool hasCurrentMainAddress(const std::vector<queries::AddressLink>& links) {
  for (const queries::AddressLink& link : links) {
    // An ended link may still carry "Y", so the flag alone does not show that the owner has a main
    // address now.
    if (!link.ended && link.mainLocation == "Y") return true;
  }
  return false;
}

AddressValues storedValues(Page& page, const AddressTarget& where, const std::string& types) {
  const std::string& connection = page.options().connectionString;
  AddressValues values;
  if (where.link == 0) {
    // A new address starts as the first type; it becomes the main one only when the owner has
    // none yet.
    values.type = firstOf(types);
    values.main = hasCurrentMainAddress(queries::addressLinks(connection, *where.kind, where.owner))
                      ? "N"
                      : "Y";
    return values;
  }
  // Dereferenced without a check because target() has already looked up the same link and thrown a
  // 404 when there was none.
  const queries::AddressLink link =
      *queries::addressLink(connection, *where.kind, where.owner, where.link);
  // The values are matched by position, so they must keep the order in which AddressValues
  // declares its members. A country reference of 0 becomes empty text, which amendAddress turns
  // back into 0.
  values = {
      link.displayName,  link.differentiator,
      link.address1,     link.address2,
      link.address3,     link.town,
      link.county,       link.postcode,
      link.country,      link.countryRef == 0 ? std::string() : std::to_string(link.countryRef),
      link.mainLocation, link.comments};
  // The assignment above replaced the whole struct and left type at 0, so it has to be set
  // afterwards.
  values.type = link.type;
  return values;
}

AddressValues postedValuesOf(const Page& page) {
  // Positional like the list in storedValues: a member added to AddressValues in the middle would
  // shift the fields after it in both.
  AddressValues values{page.form("DisplayName"), page.form("Differentiator"), page.form("Add1"),
                       page.form("Add2"),        page.form("Add3"),           page.form("Town"),
                       page.form("County"),      page.form("Postcode"),       page.form("Country"),
                       page.form("Cref"),        page.form("main_loc"),       page.form("Comm")};
  // An empty or missing type gives 0; text that is no whole number ends the request with a 400.
  values.type = page.number(page.form("LocType"));
  return values;
}

// Draws the form for a first visit, with status 200 and no messages, and for a refused save, with
// 422 and the values the user typed.
void showForm(Page& page, const AddressTarget& where, const AddressValues& values,
              const std::vector<std::string>& messages, int status) {
  const Markup fields =
      addressFields(page.options().connectionString, *where.kind, where.owner, where.link, values);
  const std::string back = ownerPath(*where.kind, where.owner);
  const std::string title = where.link == 0 ? "New address" : "Change address";
  // A current address can be ended from its own page, after a page that asks to confirm it.
  Markup end;
  if (where.link != 0 && !where.ended) {
    // The confirm slot is filled with empty markup and not left out, because renderTemplate throws
    // for a slot without a value.
    end = element("p", {{"class", "hint"}},
                  Markup::text("Not an address of " + where.ownerName +
                               " any longer? End it: it stays on the " +
                               std::string(where.kind->noun) + "'s page as an ended address.")) +
          renderTemplate("end_contact", {{"action", Markup::text(endPath(where))},
                                         {"token", page.tokenField()},
                                         {"confirm", Markup()},
                                         {"button", Markup::text("End this address")}});
  }
  // The form posts to the path it was shown at, so the owner stays in the address when a refused
  // save is shown again. The choice between correcting and replacing is left out for a new
  // address, which has nothing to correct or replace.
  page.show(
      title + " – " + where.ownerName,
      renderTemplate(
          "address_form",
          {{"intro", Markup::text(where.link == 0 ? "A new address for " + where.ownerName + "."
                                                  : "The address of " + where.ownerName +
                                                        " as it stands; change what is wrong.")},
           {"messages", messageList(messages)},
           {"action", Markup::text(page.path())},
           {"token", page.tokenField()},
           {"fields", fields},
           {"choices", where.link == 0 ? Markup() : renderTemplate("save_choice", {})},
           {"back", Markup::text(back)},
           {"end", end}}),
      status);
}

// The validation messages of a failed amendment: its message list, "|" before each.
std::vector<std::string> splitMessages(const std::string& text) {
  std::vector<std::string> messages;
  std::size_t at = 0;
  // Empty pieces are dropped, so the leading "|" gives no message: "|Town|Postcode" yields nothing
  // at 0, "Town" from 1 to 5 and "Postcode" from 6 to 14. The position then becomes 15, past the
  // size of 14, and the loop ends. Empty text gives an empty list.
  while (at <= text.size()) {
    std::size_t end = text.find('|', at);
    if (end == std::string::npos) end = text.size();
    if (end > at) messages.push_back(text.substr(at, end - at));
    at = end + 1;
  }
  return messages;
}

}  // namespace

AddressValues postedAddress(const Page& page) { return postedValuesOf(page); }

bool anyAddress(const AddressValues& values) {
  // Only the lines of the address itself count. The main flag is filled in on a new form before
  // the user types anything, so counting it would make every untouched form look like an address.
  for (const std::string* field : {&values.address1, &values.address2, &values.address3,
                                   &values.town, &values.county, &values.postcode}) {
    if (!field->empty()) return true;
  }
  return false;
}

Markup addressFields(const std::string& connection, const OwnerKind& kind, std::int32_t owner,
                     std::int32_t link, const AddressValues& values) {
  const std::string types = lookupList(connection, "ADDT");
  LibraryObject address("Orvane.address");
  // Arguments go to the library by position. Type and main stand in the other order in
  // AmmendLocation, so the two lists cannot be copied from one another.
  Arguments arguments{kShownFields,
                      kRequiredFields,
                      values.displayName,
                      values.differentiator,
                      values.address1,
                      values.address2,
                      values.address3,
                      values.town,
                      values.county,
                      values.postcode,
                      values.country,
                      values.countryRef,
                      values.type,
                      types,
                      values.main,
                      true,
                      kind.entityType,
                      owner,
                      link,
                      "",
                      values.comments,
                      ""};
  // The result is markup already; passing it through Markup::text would show its tags as text on
  // the page.
  return Markup::fromLibrary(address.call("BuildAddress", arguments).toString());
}

Amendment amendAddress(const Page& page, const OwnerKind& kind, std::int32_t owner,
                       std::int32_t link, const AddressValues& values, std::int32_t action,
                       bool checkOnly) {
  LibraryObject address("Orvane.address");
  // The validator comes from the posted form and not from AddressValues, which is why the page is
  // needed here as well. The country reference is passed as a number: empty text gives 0, and
  // other text that is no whole number throws a 400 before anything is saved.
  Arguments arguments{std::string(kind.entityType),
                      owner,
                      link,
                      values.displayName,
                      values.differentiator,
                      values.address1,
                      values.address2,
                      values.address3,
                      values.town,
                      values.county,
                      values.postcode,
                      values.country,
                      page.number(values.countryRef),
                      values.main,
                      values.type,
                      page.form("AddValidate"),
                      checkOnly,
                      false,
                      0,
                      0,
                      0,
                      action,
                      values.comments,
                      ""};
  Amendment amendment;
  amendment.result = address.call("AmmendLocation", arguments).toLong();
  // LastError is read from the object that made the call. For results other than -1 the messages
  // stay empty.
  if (amendment.result == -1)
    amendment.messages = splitMessages(address.get("LastError").toString());
  return amendment;
}

Markup messageList(const std::vector<std::string>& messages) {
  // Empty markup, so the form's template can hold the slot at all times without showing an empty
  // alert.
  if (messages.empty()) return {};
  Markup items;
  for (const std::string& message : messages) items += element("li", message);
  // The alert is the list's container: on the list itself the role would take away its list
  // semantics, and a screen reader would no longer count its items.
  return element("div", {{"role", "alert"}}, element("ul", {{"class", "form-errors"}}, items));
}

void addressForm(Page& page) {
  // Without a link parameter the number is 0 and the form is for a new address; "?link=7" opens
  // link 7.
  const AddressTarget where = target(page, page.number(page.query("link")));
  showForm(page, where,
           storedValues(page, where, lookupList(page.options().connectionString, "ADDT")), {}, 200);
}

void saveAddress(Page& page) {
  // Here the link comes from the posted LocRef, not from the query string; empty means a new
  // address again.
  const AddressTarget where = target(page, page.number(page.form("LocRef")));
  const AddressValues values = postedAddress(page);
  // A form that posts no choice gives 0, which follows the site settings.
  const std::int32_t action = page.number(page.form("OverrideAction"));
  if (action < 0 || action > 2) throw badRequest("There is no such way of saving an address.");

  const Amendment amendment =
      amendAddress(page, *where.kind, where.owner, where.link, values, action, false);
  // Nothing is redirected here, since the typed values exist only in this request and would be
  // lost.
  if (amendment.result == -1) {
    showForm(page, where, values, amendment.messages, 422);
    return;
  }
  const std::int32_t result = amendment.result;
  // A result of 0 means "nothing had changed" only for an existing link; for a new address it is
  // reported as saved.
  page.flash(result == 0 && where.link != 0 ? "Nothing had changed; the address is as it was."
                                            : "The address is saved.");
  page.redirect(ownerPath(*where.kind, where.owner));
}

void endAddress(Page& page) {
  const AddressTarget where = target(page, page.pathNumber(3));
  const std::string back = ownerPath(*where.kind, where.owner);
  // Checked before the confirmation, so that posting a second time neither asks again nor calls
  // the library for a link that has ended.
  if (where.ended) {
    page.flash("The address had ended already.");
    page.redirect(back);
    return;
  }
  // The first post, from the change form, gets the question; the link is ended only by a post that
  // carries the confirmed field.
  if (!page.posted("confirmed")) {
    askToEnd(page, "End the address",
             "End this address of " + where.ownerName + ": " + where.line + "? It stays on the " +
                 std::string(where.kind->noun) + "'s page as an ended address.",
             endPath(where), "the address", back);
    return;
  }
  // The link ends; the location stays, as other owners' links may share it.
  Arguments links{std::int32_t{0}, std::int32_t{0}, std::int32_t{0}};
  // The library takes one link argument per kind, and the others stay 0: link 7 of an organisation
  // gives 0, 7, 0. Comparing addresses works because where.kind comes from ownerKindOfPath, which
  // returns the same constants.
  const std::size_t position = where.kind == &personKind()         ? 0
                               : where.kind == &organisationKind() ? 1
                                                                   : 2;
  links[position] = where.link;
  LibraryObject("Orvane.address").call("InvalidateLocation", links);
  page.flash("The address is ended.");
  page.redirect(back);
}

void postcodeAddresses(Page& page) {
  // Postcodes are kept without spaces in capitals, so "ls6 3qt" finds "LS6 3QT".
  std::string postcode;
  for (const char c : page.query("postcode")) {
    if (c == ' ') continue;
    // Only the letters a to z are changed; digits and other bytes pass as they are, whatever the
    // locale.
    postcode += (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
  }
  nlohmann::json addresses = nlohmann::json::array();
  // The length is measured after the spaces are gone. Empty or longer input skips the query and
  // still answers with an empty addresses array, so the caller reads one shape in each case.
  if (!postcode.empty() && postcode.size() <= 10) {
    for (const queries::PostalAddress& found :
         queries::postcodeAddresses(page.options().connectionString, postcode)) {
      addresses.push_back({{"number", found.number},
                           {"name", found.name},
                           {"address1", found.address1},
                           {"address2", found.address2},
                           {"address3", found.address3},
                           {"town", found.town},
                           {"county", found.county},
                           {"postcode", found.postcode}});
    }
  }
  // With the replace handler a stored text that is not valid UTF-8 gets replacement characters;
  // the default handler would throw and lose the whole answer.
  page.send(nlohmann::json{{"addresses", addresses}}.dump(-1, ' ', false,
                                                          nlohmann::json::error_handler_t::replace),
            "application/json; charset=utf-8");
}

}  // namespace orvane::web::pages
