/*
 * Shows the stored settings of the site as one form and saves what is posted back. settingGroups
 * describes each setting as data, and that description leads the rest: control draws the input for
 * its kind, postedValue checks the answer by the same kind, and saveSettings walks the same groups
 * to collect the changes. A post with an error shows the form again with status 422 and the typed
 * values. Otherwise the changed settings are stored, the text set goes into the session and the
 * browser is sent back to the page. The groups are built anew at each use, as the address types in
 * the database decide some of them.
 */
#include <arpa/inet.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/form_errors.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/site_data.hpp"
#include "web/site.hpp"

// The settings page: the rows of web_config that the library reads, and the session's text set.
namespace orvane::web::pages {

namespace {

// Address: one client address (IPv4 or IPv6), which the library compares whole with the
// client's, so that anything else would match no client at all.
enum class Kind { Switch, Choice, Number, Text, Address };

using Choices = std::vector<std::pair<std::string, std::string>>;

// One name serves four purposes: the key of the stored value, the name of the form field, the id
// its label points to, and the key of its error message. It therefore has to be unique over all
// groups.
struct Setting {
  std::string name;
  std::string label;
  Kind kind;
  // Filled for Kind::Choice alone. The first text of a pair is posted and stored, the second is
  // what a person reads.
  Choices choices;
};

struct Group {
  std::string title;
  std::vector<Setting> settings;
};

// An address type without a stored value shows "0", since control falls back to that value; the
// list therefore has to keep a "0" entry.
const Choices kLocationUpdate{{"0", "decided by the number of changed fields"},
                              {"1", "corrected in place"},
                              {"2", "ended and replaced by a new address"}};

// The settings the library reads, grouped as the page shows them; one address-update setting
// per address type of the database.
std::vector<Group> settingGroups(const std::string& connection) {
  // The order counts: the loop below reaches the "Addresses" group by its position, and
  // showSettings puts the text set into whichever group comes first.
  std::vector<Group> groups{
      {"Labels",
       {{"globalShowLabel",
         "Label display mode: show each label's name beside its text",
         Kind::Switch,
         {}},
        {"globalLabelsMyIPOnly",
         "Label display mode for one client address only",
         Kind::Switch,
         {}},
        {"globalLablesIPAddress", "That client address", Kind::Address, {}}}},
      {"Addresses",
       {{"globalEnablePaf", "Address finder on the address form", Kind::Switch, {}},
        {"globalDisplayAsReadOnly",
         "Display name of an address",
         Kind::Choice,
         {{"0", "read-only, cleared when an address is saved"}, {"1", "editable and kept"}}},
        {"globalNewUpdate",
         "Changed fields from which a changed address becomes a new one",
         Kind::Number,
         {}}}},
      {"Telephone and e-mail",
       {{"globalTelNoDisp",
         "Telephone numbers",
         Kind::Choice,
         {{"0", "in one box"}, {"1", "dialling code and number in separate boxes"}}},
        {"globalEmailUpd",
         "E-mail on the forms of existing records",
         Kind::Choice,
         {{"0", "not offered"}, {"1", "offered"}}},
        {"globalTeleUpd",
         "Telephone numbers on the forms of existing records",
         Kind::Choice,
         {{"0", "not offered"}, {"1", "offered"}}}}},
  };
  // The key of the address type ends the setting's name, so a type with key 7 is set by
  // "globalLocationUpdate_7". lookupsOfType does not leave out ended types, so these have a
  // setting too.
  for (const queries::Lookup& type : queries::lookupsOfType(connection, "ADDT")) {
    // Index 1 is "Addresses". A group put in before it would move these settings under the wrong
    // heading.
    groups[1].settings.push_back({"globalLocationUpdate_" + std::to_string(type.ref),
                                  "A changed address of type " + type.description, Kind::Choice,
                                  kLocationUpdate});
  }
  return groups;
}

// Reads stored text as a switch: "true" in any mixture of case, or a number other than "0". So
// "TRUE", "1" and "-1" are on, while "", "0", "False" and "yes" are off.
bool isTrue(const std::string& value) {
  std::string lower;
  for (const char c : value) lower += (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
  return lower == "true" || (!lower.empty() && lower != "false" && lower != "0" &&
                             lower.find_first_not_of("0123456789-") == std::string::npos);
}

// Draws the label and input of one setting from its kind. `invalid` changes only the typed kinds
// (number, text, address); a switch or a choice looks the same with or without an error.
Markup control(const Setting& setting, const std::string& value, bool invalid) {
  switch (setting.kind) {
    case Kind::Switch: {
      // An unticked box posts nothing, so a hidden "False" comes first and a ticked box's
      // "True" after it.
      Markup box =
          voidElement("input", {{"type", "hidden"}, {"name", setting.name}, {"value", "False"}});
      // Stored text such as "1" also ticks the box, but the box itself posts "True", so saving the
      // form turns the older spelling into that one.
      box += isTrue(value) ? voidElement("input", {{"type", "checkbox"},
                                                   {"id", setting.name},
                                                   {"name", setting.name},
                                                   {"value", "True"},
                                                   {"checked", "checked"}})
                           : voidElement("input", {{"type", "checkbox"},
                                                   {"id", setting.name},
                                                   {"name", setting.name},
                                                   {"value", "True"}});
      return box + element("label", {{"for", setting.name}}, Markup::text(setting.label));
    }
    case Kind::Choice: {
      Markup options;
      // A setting never stored is shown as "0". A stored value that is none of the choices marks
      // no option as selected, and a browser then shows the first.
      const std::string current = value.empty() ? "0" : value;
      for (const auto& [choice, text] : setting.choices) {
        options += choice == current
                       ? element("option", {{"value", choice}, {"selected", "selected"}},
                                 Markup::text(text))
                       : element("option", {{"value", choice}}, Markup::text(text));
      }
      return element("label", {{"for", setting.name}}, Markup::text(setting.label)) +
             element("select", {{"id", setting.name}, {"name", setting.name}}, options);
    }
    case Kind::Number:
    case Kind::Text:
    case Kind::Address: {
      // The id under which a screen reader finds the message for this box. It has to agree with
      // the id given to the message that showSettings puts beside the control.
      const std::string described = invalid ? "error-" + setting.name : std::string();
      const Markup label = element("label", {{"for", setting.name}}, Markup::text(setting.label));
      // The number type only helps while typing; postedValue tests the digits again, because a
      // post need not come from this input.
      const std::string type = setting.kind == Kind::Number ? "number" : "text";
      if (invalid) {
        return label + voidElement("input", {{"id", setting.name},
                                             {"name", setting.name},
                                             {"value", value},
                                             {"type", type},
                                             {"aria-invalid", "true"},
                                             {"aria-describedby", described}});
      }
      return label +
             voidElement(
                 "input",
                 {{"id", setting.name}, {"name", setting.name}, {"value", value}, {"type", type}});
    }
  }
  // Each kind has returned by now; this gives the function a result for a value outside the enum.
  return {};
}

// Stands apart from the settings because the text set is kept in the session, not among the stored
// values. The two values offered have to match the ones saveSettings accepts. Another textId
// leaves both buttons unmarked.
Markup textSetControl(std::int32_t textId) {
  Markup choices;
  for (const auto& [value, text] : std::vector<std::pair<std::string, std::string>>{
           {"1", "1 – the membership office"}, {"2", "2 – members editing their own details"}}) {
    const Markup radio =
        value == std::to_string(textId)
            ? voidElement(
                  "input",
                  {{"type", "radio"}, {"name", "textId"}, {"value", value}, {"checked", "checked"}})
            : voidElement("input", {{"type", "radio"}, {"name", "textId"}, {"value", value}});
    choices += element("label", {}, radio + Markup::text(" " + text));
  }
  return element(
      "div", {{"class", "setting"}},
      element("span", {{"class", "setting-label"}}, Markup::text("Text set of the labels")) +
          choices);
}

bool isClientAddress(const std::string& text) {
  unsigned char address[sizeof(in6_addr)];
  return inet_pton(AF_INET, text.c_str(), address) == 1 ||
         inet_pton(AF_INET6, text.c_str(), address) == 1;
}

// The value to store for a posted setting (its last value: a ticked box after its hidden
// "False"), nothing when the form does not hold it; a value the setting does not take adds its
// message to `errors`.
std::optional<std::string> postedValue(const Page& page, const Setting& setting,
                                       FormErrors& errors) {
  const std::vector<std::string> values = page.formValues(setting.name);
  if (values.empty()) return std::nullopt;
  const std::string& value = values.back();
  // A refused value gives the same empty result as a field that was not posted. Only `errors`
  // tells the two apart, so the caller has to look there before it stores anything.
  const auto refuse = [&](const std::string& message) {
    errors.add(setting.name, message);
    return std::nullopt;
  };
  switch (setting.kind) {
    case Kind::Switch:
      if (value != "True" && value != "False")
        return refuse("Turn " + setting.label + " on or off.");
      return value;
    case Kind::Choice:
      // The comparison is with the value of a choice, not with the words shown for it.
      for (const auto& choice : setting.choices) {
        if (choice.first == value) return value;
      }
      return refuse("Choose one of the choices of " + setting.label + ".");
    case Kind::Number: {
      std::size_t digits = 0;
      while (digits < value.size() && value[digits] >= '0' && value[digits] <= '9') ++digits;
      // Refuses an empty box, anything with a sign, point or space ("-1", "1.5"), and more than
      // two digits. The limit on digits also keeps std::stoi below from overflowing.
      if (value.empty() || digits != value.size() || digits > 2) {
        return refuse(setting.label + " must be a whole number from 0 to 99.");
      }
      // Drops leading zeros, so "07" becomes "7" and is equal to a stored "7" when saveSettings
      // looks for changes.
      return std::to_string(std::stoi(value));
    }
    case Kind::Text:
      if (value.size() > 100) return refuse(setting.label + " has at most 100 characters.");
      return value;
    case Kind::Address:
      // An empty box is accepted and stored as empty text, which is how the address is taken away
      // again.
      if (!value.empty() && !isClientAddress(value)) {
        return refuse(setting.label +
                      " must be one client address, such as 192.0.2.10 or 2001:db8::10, or empty.");
      }
      return value;
  }
  return value;
}

// The settings form with the values given (stored ones, or those a person typed).
void showSettings(Page& page, const std::map<std::string, std::string>& values, std::int32_t textId,
                  const FormErrors& errors, int status) {
  const std::string& connection = page.options().connectionString;
  Markup groups;
  bool first = true;
  for (const Group& group : settingGroups(connection)) {
    Markup rows;
    // The text set belongs with the labels, so it goes to the top of the first group, inside its
    // fieldset.
    if (first) rows += textSetControl(textId);
    first = false;
    for (const Setting& setting : group.settings) {
      // A setting that is not stored is passed on as empty text, which control shows as an
      // unticked box, choice "0" or an empty input.
      const auto value = values.find(setting.name);
      rows += element("div", {{"class", "setting"}},
                      control(setting, value == values.end() ? std::string() : value->second,
                              errors.has(setting.name)) +
                          errors.beside(setting.name));
    }
    groups += element("fieldset", {}, element("legend", group.title) + rows);
  }
  page.show("Settings",
            renderTemplate(
                "settings",
                {{"errors", errors.summary()}, {"token", page.tokenField()}, {"groups", groups}}),
            status);
}

}  // namespace

void settings(Page& page) {
  showSettings(page, queries::storedSettings(page.options().connectionString),
               page.session().textId, {}, 200);
}

void saveSettings(Page& page) {
  const std::string& connection = page.options().connectionString;
  // The session's present text set is the fallback when the form brings none.
  const std::int32_t textId = page.number(page.form("textId"), page.session().textId);
  // The radio buttons can send only 1 or 2, so another number is answered as a bad request and not
  // as an error beside a field.
  if (textId != 1 && textId != 2) throw badRequest("The text set is 1 or 2.");
  // This one reading has three uses: the base of a form shown again, the test for what has
  // changed, and the knowledge of which settings are stored already.
  const std::map<std::string, std::string> stored = queries::storedSettings(connection);
  // Every value is checked before the first is written, so a refused form changes nothing; a
  // setting the form does not hold keeps its value.
  FormErrors errors;
  std::vector<std::pair<std::string, std::string>> changes;
  for (const Group& group : settingGroups(connection)) {
    for (const Setting& setting : group.settings) {
      if (std::optional<std::string> value = postedValue(page, setting, errors)) {
        changes.emplace_back(setting.name, std::move(*value));
      }
    }
  }
  if (!errors.empty()) {
    // Starts from the stored values and lays the posted ones over them, so a setting missing from
    // the form still shows what is stored. The posted text is kept as typed: a refused "123" comes
    // back as "123" for mending.
    std::map<std::string, std::string> typed = stored;
    for (const Group& group : settingGroups(connection)) {
      for (const Setting& setting : group.settings) {
        const std::vector<std::string> values = page.formValues(setting.name);
        if (!values.empty()) typed[setting.name] = values.back();
      }
    }
    showSettings(page, typed, textId, errors, 422);
    // Leaves before any write. The text set chosen in the refused form was shown again but is not
    // yet in the session.
    return;
  }
  for (const auto& [name, value] : changes) {
    const auto current = stored.find(name);
    // Compares text with text, so a switch stored as "1" and posted as "True" is written once
    // more. A setting not stored yet is written even when its posted value is the one shown by
    // default.
    if (current == stored.end() || current->second != value) {
      queries::storeSetting(connection, name, value, current != stored.end());
    }
  }
  // Comes after the writes, so an exception from one of them leaves the session with its old text
  // set.
  page.session().textId = textId;
  page.flash("The settings are saved.");
  page.redirect("/settings");
}

}  // namespace orvane::web::pages
