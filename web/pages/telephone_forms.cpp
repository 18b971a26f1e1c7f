/*
 * Builds the telephone forms of an owner and handles their posts, which add, change or end a
 * number. Box names end in a suffix, the number's key or nothing for a new one, and it leads the
 * drawing, the checking and the saving to the same boxes. A handler hands any errors to the
 * caller's `again` and stops; without errors it has the library write and sends the browser back
 * to the owner's page. Ending a number takes two posts, of which the second carries "confirmed".
 */
#include "web/pages/telephone_forms.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/numbers.hpp"
#include "web/site.hpp"

namespace orvane::web::pages {

namespace {

// The library's number fragment is built from the stored record alone, so it cannot show a number
// that was refused. The form that was refused carries what was typed in unnamed hidden inputs
// (never posted), and the site's script puts each back into its box.
Markup typedValues(const Page& page, const std::vector<std::string>& boxes,
                   const FormErrors& errors) {
  // The errors are keyed by box name, so among several forms on the page only the refused one
  // matches. One refused box is enough to keep what was typed in the other two as well.
  const bool refused = std::any_of(boxes.begin(), boxes.end(),
                                   [&errors](const std::string& box) { return errors.has(box); });
  Markup kept;
  if (!refused) return kept;
  for (const std::string& box : boxes) {
    // A box that was not posted gets no hidden input; an empty one would wipe the stored value
    // that the library shows in it.
    if (!page.posted(box)) continue;
    kept +=
        voidElement("input", {{"type", "hidden"}, {"data-typed", box}, {"value", page.form(box)}});
  }
  return kept;
}

// `suffix` has to be the ending that the library gives the box names for these `arguments`.
// Otherwise the messages and the typed values would look for boxes that the form does not have.
Markup telephoneForm(Page& page, const std::string& action, const std::string& suffix,
                     Arguments arguments, const Markup& buttons, const FormErrors& errors) {
  LibraryObject address("Orvane.address");
  const std::vector<std::string> boxes{"TelephoneStd" + suffix, "Telephone" + suffix,
                                       "TelephoneExt" + suffix};
  return renderTemplate(
      "telephone_form",
      {{"action", Markup::text(action)},
       {"token", page.tokenField()},
       {"errors", errors.beside({boxes[0], boxes[1], boxes[2]})},
       {"fields", Markup::fromLibrary(address.call("BuildTelephone", arguments).toString())},
       {"typed", typedValues(page, boxes, errors)},
       {"buttons", buttons}});
}

// Empty parts leave no stray blanks or words: code "01632", number "960123" and extension "4" give
// "01632 960123 ext. 4", and the number alone gives "960123".
std::string shownNumber(const queries::Telephone& number) {
  std::string text = number.stdCode.empty() ? number.number : number.stdCode + " " + number.number;
  if (!number.extension.empty()) text += " ext. " + number.extension;
  return text;
}

}  // namespace

// The same `errors` go to each form, and the suffix sorts them out: an error on "Telephone17"
// shows in the form of number 17, one on "Telephone" in the form for a new number.
Markup telephoneForms(Page& page, const std::string& base, const OwnerKind& kind,
                      std::int32_t owner, const std::string& typeList, std::int32_t newType,
                      const FormErrors& errors) {
  const std::vector<queries::Telephone> numbers =
      queries::telephonesOf(page.options().connectionString, kind, owner);
  Markup forms;
  std::vector<std::vector<Markup>> history;
  for (const queries::Telephone& number : numbers) {
    // A number with an end date gets no form, only a row in the history, in keeping with
    // saveOwnerTelephone, which refuses to change it.
    if (!number.ended.empty()) {
      history.push_back({Markup::text(number.typeName), Markup::text(shownNumber(number)),
                         Markup::text(number.ended)});
      continue;
    }
    const std::string ref = std::to_string(number.ref);
    const std::string action = base + "/telephones/";
    // Both buttons post to the same path. "End this number" adds end=1, and only when it is the
    // button pressed, which is how saveOwnerTelephone tells ending from saving.
    forms += telephoneForm(
        page, action + ref, ref, {number.ref, false, number.type, "", typeList, "", ref, false},
        element("button", {{"type", "submit"}}, Markup::text("Save number")) +
            element("button",
                    {{"type", "submit"}, {"name", "end"}, {"value", "1"}, {"class", "secondary"}},
                    Markup::text("End this number")),
        errors);
  }
  if (!history.empty()) {
    forms += element("h3", "Ended numbers") + table({"Type", "Number", "Ended"}, history, "");
  }
  // The new number has key 0 and an empty suffix, and posts to the path without a key.
  forms += element("h3", "New number") +
           telephoneForm(
               page, base + "/telephones", "", {0, true, newType, "N", typeList, "", "", false},
               element("button", {{"type", "submit"}}, Markup::text("Add number")), errors);
  return forms;
}

FormErrors telephoneErrors(const Page& page, const std::string& suffix) {
  FormErrors errors;
  const std::string number = page.form("Telephone" + suffix);
  const std::string code = page.form("TelephoneStd" + suffix);
  const std::string extension = page.form("TelephoneExt" + suffix);
  // A stored number's form may leave its number box out; a new one's must hold a number.
  const bool numberPosted = suffix.empty() || page.posted("Telephone" + suffix);
  if (number.empty() && numberPosted) {
    errors.add("Telephone" + suffix,
               suffix.empty() ? "Enter the number to add." : "Enter the number, or end it.");
  } else if (!number.empty() && !isTelephoneNumber(number)) {
    errors.add("Telephone" + suffix, "\"" + number +
                                         "\" is no telephone number: write it with digits, "
                                         "spaces, + and brackets.");
  }
  // The code and the extension may be empty, but when filled they have to pass the same test as
  // the number.
  if (!code.empty() && !isTelephoneNumber(code)) {
    errors.add("TelephoneStd" + suffix, "The dialling code \"" + code + "\" is not digits.");
  }
  if (!extension.empty() && !isTelephoneNumber(extension)) {
    errors.add("TelephoneExt" + suffix, "The extension \"" + extension + "\" is not digits.");
  }
  return errors;
}

void addOwnerTelephone(Page& page, const OwnerKind& kind, std::int32_t owner,
                       const ShowAgain& again) {
  const FormErrors errors = telephoneErrors(page, "");
  if (!errors.empty()) {
    again(errors);
    return;
  }
  const std::string result =
      addTelephoneNumber(kind, owner, page.number(page.form("TelType")), page.form("TelephoneStd"),
                         page.form("Telephone"), page.form("TelephoneExt"), page.posted("main"));
  // The library reports a refusal as the text "False" and not by an exception, so without this
  // test the page would announce a number that was not added.
  if (result == "False") throw PageError(500, "The database refused the number.");
  page.flash("The number is added.");
  page.redirect(ownerPath(kind, owner));
}

void saveOwnerTelephone(Page& page, const OwnerKind& kind, std::int32_t owner,
                        const std::string& name, const ShowAgain& again) {
  const std::int32_t telephone = page.pathNumber(2);
  const std::string back = ownerPath(kind, owner);
  const std::vector<queries::Telephone> numbers =
      queries::telephonesOf(page.options().connectionString, kind, owner);
  // The key comes from the path, so it is looked up among this owner's numbers. The number of
  // another owner, or one that has already ended, gives the 404 below.
  const bool current = std::any_of(
      numbers.begin(), numbers.end(),
      [telephone](const queries::Telephone& t) { return t.ref == telephone && t.ended.empty(); });
  if (!current) {
    throw notFound(
        "There is no current telephone number " + std::to_string(telephone) + " of " + name + ".",
        back, "The page of " + name);
  }
  const std::string suffix = std::to_string(telephone);
  const bool ending = page.posted("end");
  // The first post with "end" only brings up the question. To end the number, the next post has to
  // come to the same path with both "end" and "confirmed".
  if (ending && !page.posted("confirmed")) {
    askToEnd(page, "End the number",
             "End this telephone number of " + name + "? It stays on the page as an ended number.",
             back + "/telephones/" + suffix, "the number", back);
    return;
  }
  // Ending skips the check of the boxes, so a number whose stored text would not pass it can still
  // be ended.
  if (!ending) {
    const FormErrors errors = telephoneErrors(page, suffix);
    if (!errors.empty()) {
      again(errors);
      return;
    }
  }
  // A box the form did not post is left as it is ("Blank"), an empty one is cleared; -1 leaves
  // the number's owner as it is.
  const auto box = [&page](const std::string& field) {
    return page.posted(field) ? page.form(field) : std::string("Blank");
  };
  LibraryObject address("Orvane.address");
  // Without a posted "TelType" the type is sent as -1, like the keys after it. The end date is
  // sent as the text "getdate()", SQL Server's function for the present time, or as "Blank" when
  // the number is only saved.
  address.call(
      "UpdateTelephoneNumber",
      {telephone, page.number(page.form("TelType"), -1), -1, -1, box("TelephoneStd" + suffix),
       box("Telephone" + suffix), box("TelephoneExt" + suffix), page.posted("main") ? "Y" : "",
       "Blank", ending ? "getdate()" : "Blank", "Blank", ""});
  page.flash(ending ? "The number is ended." : "The number is saved.");
  page.redirect(back);
}

}  // namespace orvane::web::pages
