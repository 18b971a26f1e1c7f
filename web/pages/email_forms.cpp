#include "web/pages/email_forms.hpp"

#include <algorithm>

#include "web/late_bound.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

namespace {

// The name of the message of the form for a new address.
constexpr const char* kNewField = "email-new";

// The name of the message of the form of a stored address.
std::string storedField(std::int32_t email) { return "email-" + std::to_string(email); }

// The library's rows of one address inside a form. Every such box is called "Email", so that
// several forms on one page share its id: the form takes `field`, the name of its message, as its
// own id, and the summary's link leads to the form (the site's script moves on to the box).
Markup emailForm(Page& page, const std::string& action, const std::string& field,
                 const std::string& address, bool main, std::int32_t type,
                 const std::string& typeList, const FormErrors& errors, const Markup& buttons) {
  LibraryObject library("Orvane.address");
  Arguments arguments{address, main, false, type, typeList, false, false, "", ""};
  return renderTemplate(
      "email_form",
      {{"action", Markup::text(action)},
       {"field", Markup::text(field)},
       {"token", page.tokenField()},
       {"errors", errors.beside(field)},
       {"fields", element("table", {{"class", "form email"}},
                          Markup::fromLibrary(library.call("BuildEmail", arguments).toString()))},
       {"buttons", buttons}});
}

}  // namespace

Markup emailForms(Page& page, const std::string& base, const std::vector<queries::Email>& emails,
                  const std::string& typeList, const FormErrors& errors, std::int32_t newType) {
  Markup forms;
  // An owner without a current address is told so, rather than a heading followed by nothing.
  if (std::none_of(emails.begin(), emails.end(),
                   [](const queries::Email& email) { return email.ended.empty(); })) {
    forms += element("p", {{"class", "empty"}}, Markup::text("No e-mail address."));
  }
  std::vector<std::vector<Markup>> history;
  for (const queries::Email& email : emails) {
    if (!email.ended.empty()) {
      history.push_back(
          {Markup::text(email.typeName), Markup::text(email.address), Markup::text(email.ended)});
      continue;
    }
    const std::string field = storedField(email.ref);
    const std::string action = base + "/emails/" + std::to_string(email.ref);
    // A form that could not be stored shows what was typed, so that nothing is lost.
    const bool typed = errors.has(field);
    forms += emailForm(
        page, action, field, typed ? page.form("Email") : email.address,
        typed ? page.posted("main") : email.main,
        typed ? page.number(page.form("EmailType"), email.type) : email.type, typeList, errors,
        element("button", {{"type", "submit"}}, Markup::text("Save e-mail address")) +
            element("button",
                    {{"type", "submit"}, {"name", "end"}, {"value", "1"}, {"class", "secondary"}},
                    Markup::text("End this e-mail address")));
  }
  if (!history.empty()) {
    forms +=
        element("h3", "Ended e-mail addresses") + table({"Type", "Address", "Ended"}, history, "");
  }
  const bool typed = errors.has(kNewField);
  forms += element("h3", "New e-mail address") +
           emailForm(page, base + "/emails", kNewField, typed ? page.form("Email") : "",
                     typed && page.posted("main"),
                     typed ? page.number(page.form("EmailType"))
                           : (newType != 0 ? newType : firstOf(typeList)),
                     typeList, errors,
                     element("button", {{"type", "submit"}}, Markup::text("Add e-mail address")));
  return forms;
}

FormErrors emailErrors(const Page& page, const std::string& field) {
  FormErrors errors;
  const std::string address = page.form("Email");
  if (address.empty()) {
    errors.add(field, "Enter the e-mail address.");
  } else if (!isEmailAddress(address)) {
    errors.add(field, "\"" + address + "\" is no e-mail address: write it as name@example.org.");
  }
  return errors;
}

void addOwnerEmail(Page& page, const OwnerKind& kind, std::int32_t owner, const ShowAgain& again) {
  const FormErrors errors = emailErrors(page, kNewField);
  if (!errors.empty()) {
    again(errors);
    return;
  }
  queries::addEmail(page.options().connectionString, kind, owner, page.form("Email"),
                    page.number(page.form("EmailType")), page.posted("main"));
  page.flash("The e-mail address is added.");
  page.redirect(ownerPath(kind, owner));
}

void saveOwnerEmail(Page& page, const OwnerKind& kind, std::int32_t owner, const std::string& name,
                    const ShowAgain& again) {
  const std::string& connection = page.options().connectionString;
  const std::int32_t email = page.pathNumber(2);
  const std::string back = ownerPath(kind, owner);
  const std::vector<queries::Email> emails = queries::emails(connection, kind, owner);
  const auto stored = std::find_if(emails.begin(), emails.end(), [email](const queries::Email& e) {
    return e.ref == email && e.ended.empty();
  });
  if (stored == emails.end()) {
    throw notFound("The " + std::string(kind.noun) + " has no current e-mail address " +
                       std::to_string(email) + ".",
                   back, "The " + std::string(kind.noun) + "'s page");
  }
  if (page.posted("end")) {
    if (!page.posted("confirmed")) {
      askToEnd(page, "End the e-mail address",
               "End the e-mail address " + stored->address + " of " + name + "? It stays on the " +
                   std::string(kind.noun) + "'s page as an ended address.",
               back + "/emails/" + std::to_string(email), "the e-mail address", back);
      return;
    }
    queries::endEmail(connection, kind, owner, email);
    page.flash("The e-mail address is ended.");
    page.redirect(back);
    return;
  }
  const FormErrors errors = emailErrors(page, storedField(email));
  if (!errors.empty()) {
    again(errors);
    return;
  }
  queries::updateEmail(connection, kind, owner, email, page.form("Email"),
                       page.number(page.form("EmailType"), stored->type), page.posted("main"));
  page.flash("The e-mail address is saved.");
  page.redirect(back);
}

}  // namespace orvane::web::pages
