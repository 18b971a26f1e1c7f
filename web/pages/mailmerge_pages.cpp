#include <algorithm>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/site_data.hpp"
#include "web/site.hpp"

// The mail merge page: a group's merge fields, the recipients' e-mail records, a text, and the
// text merged for each recipient, all from MailMerge.
namespace orvane::web::pages {

namespace {

// E-mail records are offered up to this many; a merge takes at most as many recipients.
constexpr std::size_t kMostRecipients = 50;
// A mail's text is short; each recipient's merged copy is a copy of it, so its size bounds the
// answer's.
constexpr std::size_t kMostBodyBytes = std::size_t{64} * 1024;
// One answer shows the merged texts of at most this many recipients, and stops earlier once their
// merged texts reach kMostMergedBytes; a button merges the next ones.
constexpr std::size_t kRecipientsPerPage = 10;
constexpr std::size_t kMostMergedBytes = std::size_t{256} * 1024;

// A group by what it is for; by its number when it has no name.
std::string groupName(const queries::MergeGroup& group) {
  return group.description.empty() ? "Group " + std::to_string(group.ref) : group.description;
}

Markup groupOptions(const std::vector<queries::MergeGroup>& groups, std::int32_t chosen) {
  Markup options;
  for (const queries::MergeGroup& entry : groups) {
    const std::string value = std::to_string(entry.ref);
    const std::string text = groupName(entry);
    options += entry.ref == chosen ? element("option", {{"value", value}, {"selected", "selected"}},
                                             Markup::text(text))
                                   : element("option", {{"value", value}}, Markup::text(text));
  }
  return options;
}

Markup recipientChoices(const std::string& connection, const std::set<std::int32_t>& chosen) {
  Markup items;
  for (const queries::Recipient& recipient : queries::recipients(connection, kMostRecipients)) {
    const std::string ref = std::to_string(recipient.ref);
    const std::string id = "recipient" + ref;
    const std::string& name = recipient.person.empty() ? recipient.company : recipient.person;
    const Markup box =
        chosen.count(recipient.ref) != 0
            ? voidElement("input", {{"type", "checkbox"},
                                    {"id", id},
                                    {"name", "recipient"},
                                    {"value", ref},
                                    {"checked", "checked"}})
            : voidElement(
                  "input",
                  {{"type", "checkbox"}, {"id", id}, {"name", "recipient"}, {"value", ref}});
    items += element("li", box + element("label", {{"for", id}},
                                         Markup::text(name + " <" + recipient.address + ">")));
  }
  return element("ul", {{"class", "choices"}}, items);
}

// The merge fields the group offers, as the library lists them (options whose values are the
// fields, "[Salutation]").
Markup mergeFields(std::int32_t group) {
  LibraryObject merge("Orvane.MailMerge");
  merge.call("GetMergeFields", {group, true, ""});
  return Markup::fromLibrary(merge.call("ReturnMergeOptionsList").toString());
}

// A first text for the group: the membership number only where the group offers it, since a
// field the group lacks stays in every merged text as typed.
std::string firstText(const Markup& fields) {
  std::string text = "Dear [Salutation],\n\n";
  if (fields.html().find("\"[MemberNo]\"") != std::string::npos) {
    text += "Your membership number is [MemberNo].\n";
  }
  return text;
}

// The bracketed words of the text that are no field of the group ("[MemberNo]" in a group without
// it), each once, in the order they first appear: the merge leaves them in every text as typed.
std::vector<std::string> strangeFields(const std::string& body, const Markup& fields) {
  const auto wordChar = [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
  };
  std::vector<std::string> strange;
  for (std::size_t open = body.find('['); open != std::string::npos;
       open = body.find('[', open + 1)) {
    std::size_t close = open + 1;
    while (close < body.size() && wordChar(body[close])) ++close;
    if (close == open + 1 || close == body.size() || body[close] != ']') continue;
    const std::string field = body.substr(open, close - open + 1);
    if (fields.html().find("\"" + field + "\"") == std::string::npos &&
        std::find(strange.begin(), strange.end(), field) == strange.end()) {
      strange.push_back(field);
    }
  }
  return strange;
}

void showMailMerge(Page& page, std::int32_t group, const std::set<std::int32_t>& chosen,
                   const std::string& body, const Markup& results, const FormErrors& errors = {},
                   int status = 200, const Markup& offered = {}) {
  const std::string& connection = page.options().connectionString;
  const std::vector<queries::MergeGroup> groups = queries::mergeGroups(connection);
  std::string chosenName = "group " + std::to_string(group);
  for (const queries::MergeGroup& entry : groups) {
    if (entry.ref == group) chosenName = groupName(entry);
  }
  const Markup fields = offered.html().empty() ? mergeFields(group) : offered;
  page.show("Mail merge",
            renderTemplate("mailmerge", {{"errors", errors.summary()},
                                         {"recipientErrors", errors.beside("recipients")},
                                         {"groups", groupOptions(groups, group)},
                                         {"group", Markup::text(std::to_string(group))},
                                         {"groupName", Markup::text(chosenName)},
                                         {"token", page.tokenField()},
                                         {"fields", fields},
                                         {"recipients", recipientChoices(connection, chosen)},
                                         {"body", Markup::text(body)},
                                         {"results", results}}),
            status);
}

}  // namespace

void mailMerge(Page& page) {
  const std::int32_t group = page.number(page.query("group"), 1);
  const Markup fields = mergeFields(group);
  showMailMerge(page, group, {}, firstText(fields), {}, {}, 200, fields);
}

// The form that merges the recipients after the first `from`, with the same text.
Markup nextRecipientsForm(Page& page, std::int32_t group, const std::set<std::int32_t>& chosen,
                          const std::string& body, std::size_t from) {
  Markup fields =
      page.tokenField() +
      voidElement("input",
                  {{"type", "hidden"}, {"name", "group"}, {"value", std::to_string(group)}}) +
      voidElement("input", {{"type", "hidden"}, {"name", "body"}, {"value", body}}) +
      voidElement("input", {{"type", "hidden"}, {"name", "from"}, {"value", std::to_string(from)}});
  for (const std::int32_t reference : chosen) {
    fields += voidElement(
        "input", {{"type", "hidden"}, {"name", "recipient"}, {"value", std::to_string(reference)}});
  }
  const std::string label = "Merge the next recipients (" + std::to_string(chosen.size() - from) +
                            " of " + std::to_string(chosen.size()) + " left)";
  return element("form",
                 {{"method", "post"}, {"action", "/mailmerge#merged"}, {"class", "next-page"}},
                 fields + element("button", {{"type", "submit"}}, Markup::text(label)));
}

void mergeMail(Page& page) {
  const std::int32_t group = page.number(page.form("group"), 1);
  const std::string body = page.form("body");
  std::set<std::int32_t> chosen;
  for (const std::string& value : page.formValues("recipient")) chosen.insert(page.number(value));
  FormErrors errors;
  if (chosen.empty()) errors.add("recipients", "Tick at least one recipient.");
  if (chosen.size() > kMostRecipients) {
    errors.add("recipients",
               "Tick at most " + std::to_string(kMostRecipients) + " recipients at a time.");
  }
  if (!errors.empty()) {
    showMailMerge(page, group, chosen, body, {}, errors, 422);
    return;
  }
  if (body.size() > kMostBodyBytes) {
    throw PageError(413, "The text of a mail merge may hold at most " +
                             std::to_string(kMostBodyBytes / 1024) + " KB.");
  }
  const auto from = static_cast<std::size_t>(page.number(page.form("from"), 0));
  if (from >= chosen.size()) throw badRequest("There are no recipients after these.");

  LibraryObject merge("Orvane.MailMerge");
  std::string references;
  for (const std::int32_t reference : chosen) {
    if (!references.empty()) references += ",";
    references += std::to_string(reference);
  }
  // The library lists the chosen records as options; a single short number is padded so that
  // its list is long enough to be read.
  Arguments listed{references.size() < 2 ? references + " " : references, ""};
  const Markup fields = mergeFields(group);
  Markup results;
  if (const std::vector<std::string> strange = strangeFields(body, fields); !strange.empty()) {
    std::string names;
    for (const std::string& field : strange) names += (names.empty() ? "" : ", ") + field;
    results += element(
        "p", {{"class", "form-errors"}, {"role", "alert"}},
        Markup::text("The text holds " + names +
                     (strange.size() == 1 ? ", which is" : ", which are") +
                     " no merge field of this group: every recipient would get it as typed."));
  }
  results += element(
      "section", {{"class", "card"}},
      element("h2", "Chosen recipients") +
          element("select", {{"multiple", "multiple"}, {"size", "4"}, {"aria-label", "Recipients"}},
                  Markup::fromLibrary(merge.call("GetEmailAddresses", listed).toString())));
  std::size_t shown = 0;
  std::size_t mergedBytes = 0;
  for (auto at = std::next(chosen.begin(), static_cast<std::ptrdiff_t>(from));
       at != chosen.end() && shown < kRecipientsPerPage && mergedBytes < kMostMergedBytes; ++at) {
    const std::int32_t reference = *at;
    ++shown;
    const std::string address = merge.call("GetEmailAddress", {reference}).toString();
    Arguments arguments;
    arguments.add(body).add(reference).add(group).omit().add("");
    const std::string merged = merge.call("BuildEmailText", arguments).toString();
    const std::string mergedBody = arguments[0].toString();
    mergedBytes += mergedBody.size();
    Markup card = element(
        "h3", address.empty() ? "Record " + std::to_string(reference) + ": no valid e-mail address"
                              : "To: " + address);
    if (merged.empty() && !mergedBody.empty()) {
      card += element("p", {{"class", "form-errors"}},
                      Markup::text("A merge field had no value for this recipient, so the "
                                   "e-mail would not be sent. The text as merged:"));
    }
    card += element("pre", {{"class", "merged"}}, Markup::text(mergedBody));
    results += element("section", {{"class", "card merged-mail"}}, card);
  }
  if (from + shown < chosen.size()) {
    results += nextRecipientsForm(page, group, chosen, body, from + shown);
  }
  // The form posts to "#merged", so the answer opens at the merged texts rather than at the top
  // of a long form.
  showMailMerge(page, group, chosen, body, element("div", {{"id", "merged"}}, results), {}, 200,
                fields);
}

}  // namespace orvane::web::pages
