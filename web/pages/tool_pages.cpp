/*
 * Serves the utilities page and runs one tool for each post. The posted "tool" chooses the branch
 * in useTool, which calls the library and fills its part of a ToolResults; showTools then draws
 * the whole page from that, so the other two tools come back without a result. A card expiry that
 * cannot be read is answered with status 422 before the library is called. The results last for
 * the one response only.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "web/late_bound.hpp"
#include "web/pages/pages.hpp"
#include "web/pages/parts.hpp"
#include "web/site.hpp"

// The utilities page: the card check (cccheck), the digest (cMD5) and order numbers
// (orderNumber). Card numbers are posted, never put into an address, and never shown back.
namespace orvane::web::pages {

namespace {

// The first text is posted as "cctype" and passed to the card check as it is; the second is shown
// in the list and used in the sentences about a failed card. The list is shown in this order.
const std::vector<std::pair<std::string, std::string>> kCardTypes{{"V", "Visa"},
                                                                  {"M", "Mastercard"},
                                                                  {"A", "American Express"},
                                                                  {"C", "Diners Club"},
                                                                  {"D", "Discover"},
                                                                  {"E", "enRoute"},
                                                                  {"J", "JCB"},
                                                                  {"SW", "Switch"},
                                                                  {"DE", "Visa Delta"},
                                                                  {"O", "Other (not checked)"}};

// Holds what the page shows beyond its fixed parts; as first made it gives the empty page with
// Visa chosen. It has no member for the card number, so showTools has none to draw.
struct ToolResults {
  Markup card, digest, order;
  std::string cardType = "V", expMonth, expYear, message;
};

Markup result(std::string_view label, const std::string& value) {
  return element("p", {{"class", "tool-result"}},
                 element("strong", label) + Markup::text(" ") +
                     element("output", {{"class", "value"}}, Markup::text(value)));
}

// The card check's answer in words: "True", or the names of the failed tests joined by ";".
Markup cardSentences(const std::string& answer, const std::string& typeName) {
  if (answer == "True")
    return element("p", {{"class", "tool-result"}}, Markup::text("The card passes every test."));
  // The first texts have to equal the names in the library's answer to the letter, as they are
  // compared whole.
  const std::vector<std::pair<std::string, std::string>> kSentences{
      {"Wrong card type", "The number does not begin as a " + typeName + " card number does."},
      {"Wrong length", "The number has the wrong count of digits for a " + typeName + " card."},
      {"Wrong checksum", "The number's check digit does not fit: a digit may be mistyped."},
      {"Unknown cardtype", "The check does not know this card type."},
      {"Invalid expiry date", "The expiry date is missing or has passed."}};
  Markup items;
  std::size_t from = 0;
  // Takes one name per pass. In "Wrong length;Wrong checksum" the first ends at 12 and the second
  // runs from 13 to the end at 27; `from` is then 28 and the loop stops. std::min turns the "not
  // found" of the last search into the end of the text. A closing ";" gives one more pass with an
  // empty name, which adds no item.
  while (from <= answer.size()) {
    const std::size_t end = std::min(answer.find(';', from), answer.size());
    const std::string name = answer.substr(from, end - from);
    // A name without a sentence of its own is shown as it came, so no failed test is dropped from
    // the list.
    std::string sentence = name;
    for (const auto& [code, words] : kSentences) {
      if (code == name) sentence = words;
    }
    if (!name.empty()) items += element("li", Markup::text(sentence));
    from = end + 1;
  }
  return element("div", {{"class", "tool-result"}},
                 element("p", "The card fails these tests:") + element("ul", items));
}

void showTools(Page& page, const ToolResults& results, int status = 200) {
  Markup types;
  for (const auto& [code, name] : kCardTypes) {
    types +=
        code == results.cardType
            ? element("option", {{"value", code}, {"selected", "selected"}}, Markup::text(name))
            : element("option", {{"value", code}}, Markup::text(name));
  }
  const Markup token = page.tokenField();
  page.show("Tools",
            renderTemplate("tools", {{"token", token},
                                     {"cardTypes", types},
                                     {"expMonth", Markup::text(results.expMonth)},
                                     {"expYear", Markup::text(results.expYear)},
                                     {"cardResult", results.card},
                                     {"message", Markup::text(results.message)},
                                     {"digestResult", results.digest},
                                     {"orderResult", results.order}}),
            status);
}

}  // namespace

void tools(Page& page) { showTools(page, {}); }

void useTool(Page& page) {
  const std::string tool = page.form("tool");
  ToolResults results;
  if (tool == "card") {
    // The type and the expiry go into the results before any check, so both the refused form and
    // the answer show them again. The number stays in a local variable.
    results.cardType = page.form("cctype");
    results.expMonth = page.form("expMonth");
    results.expYear = page.form("expYear");
    const std::string number = page.form("ccnumber");
    // Counts the text as typed, with any spaces between the groups of digits.
    if (number.size() > 40) throw badRequest("A card number has at most 40 characters.");
    // The check reads the expiry as numbers and fails on text; a person is asked to mend it.
    const auto digits = [](const std::string& text, std::size_t most) {
      return !text.empty() && text.size() <= most &&
             text.find_first_not_of("0123456789") == std::string::npos;
    };
    // The digit test has to stand before std::stoi, which throws on text that is no number. "7"
    // and "07" pass as months, "0" and "13" do not; the year "29" is refused for want of four
    // digits. An empty month or year passes here and is left to the card check.
    if ((!results.expMonth.empty() &&
         (!digits(results.expMonth, 2) || std::stoi(results.expMonth) < 1 ||
          std::stoi(results.expMonth) > 12)) ||
        (!results.expYear.empty() &&
         (!digits(results.expYear, 4) || results.expYear.size() != 4))) {
      results.card = element("p", {{"class", "field-error"}, {"role", "alert"}},
                             Markup::text("Write the expiry as a month from 1 to 12 and a "
                                          "year of four digits, such as 2029."));
      showTools(page, results, 422);
      return;
    }
    // Starts as the posted code, so a type outside the list still has a name in the sentences.
    std::string typeName = results.cardType;
    for (const auto& [code, name] : kCardTypes) {
      if (code == results.cardType) typeName = name;
    }
    LibraryObject check("Orvane.cccheck");
    const std::string answer =
        check.call("fCheckCC", {number, results.cardType, results.expMonth, results.expYear})
            .toString();
    results.card = cardSentences(answer, typeName);
  } else if (tool == "digest") {
    // Kept in the results so that the page shows the message together with its digest.
    results.message = page.form("message");
    LibraryObject digest("Orvane.cMD5");
    results.digest = result("MD5:", digest.call("md5", {results.message}).toString());
  } else if (tool == "order") {
    LibraryObject order("Orvane.orderNumber");
    results.order = result("Order number:", order.call("GetOrderId").toString());
  } else {
    // Reached for a missing "tool" as well as for an unknown one.
    throw badRequest("There is no such tool.");
  }
  showTools(page, results);
}

}  // namespace orvane::web::pages
