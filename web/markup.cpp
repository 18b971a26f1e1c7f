/*
 * Builds HTML as Markup values and fills page templates with them. Outside text passes through
 * encodeHtml, either in Markup::text or as an attribute value in openTag, and element and
 * voidElement join the results without encoding them again. renderTemplate takes its source from
 * the embedded files and puts finished Markup into the slots.
 */
#include "web/markup.hpp"

#include <map>
#include <stdexcept>
#include <string>

namespace orvane::web::embedded {
// Defined in the file generated from web/templates and web/static.
const std::map<std::string, std::string>& files();
}  // namespace orvane::web::embedded

namespace orvane::web {

// Reads the source once, so the ampersand of an entity just written is not encoded again: a<b
// gives a&lt;b. Encoding the result a second time would give a&amp;lt;b, so text must pass through
// here once only.
std::string encodeHtml(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        out += "&amp;";
        break;
      case '<':
        out += "&lt;";
        break;
      case '>':
        out += "&gt;";
        break;
      case '"':
        out += "&quot;";
        break;
      case '\'':
        out += "&#39;";
        break;
      default:
        out += c;
    }
  }
  return out;
}

std::string encodeUrlComponent(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : text) {
    // A plain char may be negative for bytes above 127, and shifting it would give an index
    // outside kHex. As unsigned, byte 0xC3 splits into 12 and 3 and is written %C3.
    const auto byte = static_cast<unsigned char>(c);
    const bool plain = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                       (byte >= '0' && byte <= '9') || byte == '-' || byte == '_' || byte == '.' ||
                       byte == '~';
    if (plain) {
      out += c;
    } else {
      out += '%';
      out += kHex[byte >> 4];
      out += kHex[byte & 0xF];
    }
  }
  return out;
}

Markup Markup::text(std::string_view text) { return Markup(encodeHtml(text)); }

namespace {

// Only attribute values are encoded; the tag and the attribute names go in as they are, which is
// why they must be literals. The double quotes around a value match the quote encoding of
// encodeHtml.
std::string openTag(std::string_view tag, std::initializer_list<Attribute> attributes) {
  std::string html = "<" + std::string(tag);
  for (const Attribute& attribute : attributes) {
    html += " ";
    html += attribute.name;
    html += "=\"" + encodeHtml(attribute.value) + "\"";
  }
  return html + ">";
}

}  // namespace

Markup element(std::string_view tag, std::initializer_list<Attribute> attributes,
               const Markup& content) {
  return Markup(openTag(tag, attributes) + content.html() + "</" + std::string(tag) + ">");
}

Markup element(std::string_view tag, const Markup& content) { return element(tag, {}, content); }

Markup element(std::string_view tag, std::string_view text) {
  return element(tag, {}, Markup::text(text));
}

Markup voidElement(std::string_view tag, std::initializer_list<Attribute> attributes) {
  return Markup(openTag(tag, attributes));
}

// The address is encoded for HTML but not for a URL, so a caller that builds it from text applies
// encodeUrlComponent to each component first.
Markup link(std::string href, std::string_view text) {
  return element("a", {{"href", std::move(href)}}, Markup::text(text));
}

const std::string* embeddedFile(std::string_view path) {
  const auto& files = embedded::files();
  const auto found = files.find(std::string(path));
  return found == files.end() ? nullptr : &found->second;
}

// Copies the text between slots and looks up each slot name exactly as spelled, blanks included.
// In "Hi {{name}}!" open is 3 and close is 9, so the slot is the 4 characters from 5, and copying
// goes on at 11. Inserted values are not searched, so braces inside a value stay plain text. Slots
// the template does not use are ignored.
Markup renderTemplate(std::string_view name, const Slots& slots) {
  const std::string path = "templates/" + std::string(name) + ".html";
  const std::string* source = embeddedFile(path);
  if (source == nullptr) throw std::logic_error("no page template " + path);
  std::string html;
  std::size_t at = 0;
  while (true) {
    const std::size_t open = source->find("{{", at);
    if (open == std::string::npos) break;
    const std::size_t close = source->find("}}", open + 2);
    if (close == std::string::npos) throw std::logic_error("unclosed slot in " + path);
    html.append(*source, at, open - at);
    const std::string_view slot(source->data() + open + 2, close - open - 2);
    const auto value = slots.find(slot);
    if (value == slots.end()) {
      throw std::logic_error("slot " + std::string(slot) + " of " + path + " has no value");
    }
    html += value->second.html();
    at = close + 2;
  }
  // The rest after the last slot, or the whole template when it has none.
  html.append(*source, at);
  return Markup(std::move(html));
}

}  // namespace orvane::web
