/*
 * Gives a handler the values of one request and collects its answer as status, body, content type
 * and headers. Whole numbers are read strictly, and text that does not fit leaves as a PageError:
 * 400 for a posted or query value, 404 for a part of the path. show, send and redirect each set
 * status and body, so the last call wins, while headers add up. Of these, show wraps its content
 * in the layout, which also uses up the session's flash message.
 */
#include "web/page.hpp"

#include <charconv>
#include <limits>

namespace orvane::web {

PageError notFound(const std::string& message, std::string listPath, std::string listName) {
  return PageError(404, message, std::move(listPath), std::move(listName));
}

PageError badRequest(const std::string& message) { return PageError(400, message); }

Page::Page(const SiteContext& site, Session session, std::string method, std::string path,
           std::string rawQuery, FormValues query, FormValues form,
           std::vector<std::string> pathParts, std::string clientAddress)
    : site_(site),
      session_(std::move(session)),
      method_(std::move(method)),
      path_(std::move(path)),
      rawQuery_(std::move(rawQuery)),
      query_(std::move(query)),
      form_(std::move(form)),
      pathParts_(std::move(pathParts)),
      clientAddress_(std::move(clientAddress)) {}

namespace {

std::string first(const FormValues& values, std::string_view name) {
  const auto found = values.find(name);
  return found == values.end() ? std::string() : found->second;
}

// A whole decimal number of 32 bits, optionally signed, and nothing else.
std::optional<std::int32_t> readNumber(std::string_view text) {
  // Read into 64 bits so that a number just outside the 32-bit range still parses and is refused
  // by the comparison below: "2147483648" is read whole, then rejected. One too long even for 64
  // bits comes back from from_chars as an error.
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  // from_chars stops at the first character that is no digit, so "12a" gives 12 with stop before
  // the "a"; comparing stop with end refuses it. Leading spaces and a "+" are refused too, as
  // from_chars accepts neither.
  if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
  if (value < std::numeric_limits<std::int32_t>::min() ||
      value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

}  // namespace

std::string Page::query(std::string_view name) const { return first(query_, name); }

std::string Page::form(std::string_view name) const { return first(form_, name); }

// A field posted with an empty value counts as posted, which form() cannot tell from a missing
// one.
bool Page::posted(std::string_view name) const { return form_.find(name) != form_.end(); }

std::vector<std::string> Page::formValues(std::string_view name) const {
  std::vector<std::string> values;
  const auto [from, to] = form_.equal_range(name);
  for (auto at = from; at != to; ++at) values.push_back(at->second);
  return values;
}

std::int32_t Page::number(const std::string& text, std::int32_t fallback) const {
  if (text.empty()) return fallback;
  const auto value = readNumber(text);
  if (!value) throw badRequest("\"" + text + "\" is not a whole number.");
  return *value;
}

std::int32_t Page::pathNumber(std::size_t group) const {
  // A group the route did not capture is treated like one that is no number, so both end as a 404.
  const auto value = group < pathParts_.size() ? readNumber(pathParts_[group]) : std::nullopt;
  if (!value) throw notFound("There is no such record.");
  return *value;
}

Markup Page::tokenField() const {
  return voidElement("input", {{"type", "hidden"}, {"name", "_token"}, {"value", session_.token}});
}

void Page::show(std::string_view title, const Markup& body, int status) {
  status_ = status;
  contentType_ = "text/html; charset=utf-8";
  body_ = layoutPage(session_, title, body);
}

void Page::send(std::string body, std::string contentType, int status) {
  status_ = status;
  body_ = std::move(body);
  contentType_ = std::move(contentType);
}

void Page::redirect(std::string location) {
  status_ = 303;
  // The session's flash message is left alone here, so it survives to the page the browser asks
  // for next.
  body_.clear();
  header("Location", std::move(location));
}

namespace {

struct NavigationEntry {
  std::string_view href;
  std::string_view text;
};

// The site's main pages, in the order of the navigation bar.
constexpr NavigationEntry kNavigation[] = {
    {"/people", "People"},
    {"/organisations", "Organisations"},
    {"/duplicates", "Duplicate search"},
    {"/mailmerge", "Mail merge"},
    {"/reports", "Reports"},
    {"/tools", "Tools"},
    {"/settings", "Settings"},
};

Markup navigation(const Session& session) {
  Markup items;
  for (const NavigationEntry& entry : kNavigation) {
    items += element("li", link(std::string(entry.href), entry.text));
  }
  Markup nav = element("ul", {}, items);
  // Signing out is a post that carries the session's token, so it is a form and not a link;
  // without a user there is nothing to sign out of.
  if (!session.user.empty()) {
    nav += element(
        "form", {{"method", "post"}, {"action", "/logout"}, {"class", "signout"}},
        Markup::text(session.user) +
            voidElement("input",
                        {{"type", "hidden"}, {"name", "_token"}, {"value", session.token}}) +
            element("button", {{"type", "submit"}}, Markup::text("Sign out")));
  }
  return nav;
}

}  // namespace

std::string layoutPage(Session& session, std::string_view title, const Markup& body) {
  Markup message;
  if (!session.flash.empty()) {
    message = element("p", {{"class", "flash"}, {"role", "status"}}, Markup::text(session.flash));
    // Cleared only once the text has been copied into the markup, so that the message appears on
    // one page and not on the next.
    session.flash.clear();
  }
  return renderTemplate("layout", {{"title", Markup::text(title)},
                                   {"navigation", navigation(session)},
                                   {"message", message},
                                   {"content", body}})
      .html();
}

}  // namespace orvane::web
