#pragma once

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <utility>

namespace orvane::web {

// One attribute of an element: its name, always a literal of the site, and its value, which is
// encoded when written.
struct Attribute {
  std::string_view name;
  std::string value;
};

class Markup;
// The slot values of a page template.
using Slots = std::map<std::string, Markup, std::less<>>;

// HTML that is safe to write into a page: text the site encoded, markup the site wrote from its
// own literals, or a fragment a library method built (the library encodes the values it writes).
// Pages write nothing but Markup, so outside text cannot reach a page unencoded by accident.
class Markup {
 public:
  Markup() = default;
  // Text encoded for an element's content or a quoted attribute value.
  static Markup text(std::string_view text);
  // A fragment returned by a library method, written exactly as the library built it.
  static Markup fromLibrary(std::string html) { return Markup(std::move(html)); }
  // Markup the site writes itself; a string literal only, so that no outside text can pass.
  template <std::size_t N>
  static Markup literal(const char (&html)[N]) {
    return Markup(std::string(html, N - 1));
  }

  const std::string& html() const { return html_; }
  bool empty() const { return html_.empty(); }
  Markup& operator+=(const Markup& more) {
    html_ += more.html_;
    return *this;
  }
  friend Markup operator+(Markup first, const Markup& second) {
    first += second;
    return first;
  }

 private:
  explicit Markup(std::string html) : html_(std::move(html)) {}
  friend Markup renderTemplate(std::string_view name, const Slots& slots);
  friend Markup element(std::string_view tag, std::initializer_list<Attribute> attributes,
                        const Markup& content);
  friend Markup voidElement(std::string_view tag, std::initializer_list<Attribute> attributes);
  std::string html_;
};

// The text with &, <, >, " and ' written as entities; everything else, UTF-8 included, unchanged.
std::string encodeHtml(std::string_view text);

// The text percent-encoded for one component of a URL (query value or path segment).
std::string encodeUrlComponent(std::string_view text);

// <tag attributes>content</tag>; `tag` is a literal of the site.
Markup element(std::string_view tag, std::initializer_list<Attribute> attributes,
               const Markup& content);
// <tag>content</tag>.
Markup element(std::string_view tag, const Markup& content);
// <tag>text</tag> with the text encoded.
Markup element(std::string_view tag, std::string_view text);
// An element without content or end tag (<input ...>).
Markup voidElement(std::string_view tag, std::initializer_list<Attribute> attributes);
// A link to an address of the site.
Markup link(std::string href, std::string_view text);

// The page template web/templates/NAME.html with each {{slot}} replaced by its value. A slot
// without a value, or a template that does not exist, is a fault of the site: std::logic_error.
Markup renderTemplate(std::string_view name, const Slots& slots);

// The content of a file embedded from web/ ("static/site.css"), or nullptr when there is none.
const std::string* embeddedFile(std::string_view path);

}  // namespace orvane::web
