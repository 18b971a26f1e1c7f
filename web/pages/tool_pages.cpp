/*
 * Shows one page with three small tools and runs the one a posted form names. Both handlers end in
 * showTools, which fills the "tools" template from a ToolResults: a GET passes a default one,
 * while a POST fills only the fields of the tool it ran, so the other results come back blank. The
 * work is done by library objects created by name for a single call, whose answers are turned into
 * text and wrapped by result.
 */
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

// The order here is the order of the options on the page. The posted code goes to fCheckCC as it
// is, so changing a code changes what the library is asked.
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

// The defaults are what a first visit shows: type V selected and the rest empty. No field holds
// the card number, so showTools has none to give the template.
struct ToolResults {
  Markup card, digest, order;
  std::string cardType = "V", expMonth, expYear, message;
};

Markup result(std::string_view label, const std::string& value) {
  return element("p", {{"class", "tool-result"}},
                 element("strong", label) + Markup::text(" ") +
                     element("output", {{"class", "value"}}, Markup::text(value)));
}

void showTools(Page& page, const ToolResults& results) {
  Markup types;
  for (const auto& [code, name] : kCardTypes) {
    types +=
        code == results.cardType
            ? element("option", {{"value", code}, {"selected", "selected"}}, Markup::text(name))
            : element("option", {{"value", code}}, Markup::text(name));
  }
  // runPage refuses a POST whose _token differs from the session's, so the page's forms must carry
  // this.
  const Markup token = page.tokenField();
  page.show("Tools", renderTemplate("tools", {{"token", token},
                                              {"cardTypes", types},
                                              {"expMonth", Markup::text(results.expMonth)},
                                              {"expYear", Markup::text(results.expYear)},
                                              {"cardResult", results.card},
                                              {"message", Markup::text(results.message)},
                                              {"digestResult", results.digest},
                                              {"orderResult", results.order}}));
}

}  // namespace

void tools(Page& page) { showTools(page, {}); }

void useTool(Page& page) {
  const std::string tool = page.form("tool");
  ToolResults results;
  if (tool == "card") {
    results.cardType = page.form("cctype");
    results.expMonth = page.form("expMonth");
    results.expYear = page.form("expYear");
    const std::string number = page.form("ccnumber");
    // The size counts bytes: 40 pass, 41 throw before the library object is created.
    if (number.size() > 40) throw badRequest("A card number has at most 40 characters.");
    LibraryObject check("Orvane.cccheck");
    const std::string answer =
        check.call("fCheckCC", {number, results.cardType, results.expMonth, results.expYear})
            .toString();
    // Only the exact text "True" counts as a pass; any other answer is shown as the library worded
    // it.
    results.card = result("Result:", answer == "True" ? "The card passes every test." : answer);
  } else if (tool == "digest") {
    results.message = page.form("message");
    LibraryObject digest("Orvane.cMD5");
    results.digest = result("MD5:", digest.call("md5", {results.message}).toString());
  } else if (tool == "order") {
    LibraryObject order("Orvane.orderNumber");
    results.order = result("Order number:", order.call("GetOrderId").toString());
  } else {
    throw badRequest("There is no such tool.");
  }
  showTools(page, results);
}

}  // namespace orvane::web::pages
