/*
 * Collects the messages about a form's fields, renders them, and checks typed dates, telephone
 * numbers and e-mail addresses. Messages keep the order in which they were added, and the field
 * name ties each one to both its summary link and its place beside the control. The checks only
 * answer yes or no; the wording is left to their callers.
 */
#include "web/pages/form_errors.hpp"

#include <algorithm>
#include <regex>

namespace orvane::web::pages {

void FormErrors::add(std::string field, std::string message) {
  messages_.emplace_back(std::move(field), std::move(message));
}

Markup FormErrors::summary() const {
  if (messages_.empty()) return {};
  Markup items;
  for (const auto& [field, message] : messages_) {
    items += element("li", element("a", {{"href", "#" + field}}, Markup::text(message)));
  }
  return element("div", {{"class", "error-summary"}, {"role", "alert"}, {"tabindex", "-1"}},
                 element("h2", "The form cannot be saved yet") + element("ul", items));
}

// The messages come out in the order of the fields asked for, not in the order they were added.
Markup FormErrors::beside(std::initializer_list<std::string_view> fields) const {
  Markup shown;
  for (const std::string_view field : fields) shown += beside(field);
  return shown;
}

Markup FormErrors::beside(std::string_view field) const {
  Markup shown;
  for (const auto& [name, message] : messages_) {
    if (name == field) {
      shown +=
          element("p", {{"class", "field-error"}, {"id", "error-" + name}}, Markup::text(message));
    }
  }
  return shown;
}

bool FormErrors::has(std::string_view field) const {
  return std::any_of(messages_.begin(), messages_.end(),
                     [&](const auto& entry) { return entry.first == field; });
}

bool isFormDate(std::string_view text) {
  // A date is ten characters at most; nothing longer reaches the pattern.
  if (text.size() > 10) return false;
  static const std::regex kDate("^(\\d{1,2})[-/](\\d{1,2})[-/](\\d{4})$");
  std::cmatch parts;
  if (!std::regex_match(text.begin(), text.end(), parts, kDate)) return false;
  // The pattern admits at most two digits for day and month and four for the year, so stoi can
  // neither fail nor overflow.
  const int day = std::stoi(parts[1].str());
  const int month = std::stoi(parts[2].str());
  const int year = std::stoi(parts[3].str());
  // Dates are stored in datetime columns, which hold no year before 1753 on SQL Server.
  if (month < 1 || month > 12 || day < 1 || year < 1753) return false;
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // The month was checked above, so the index stays within 0 to 11. 29-2-2024 passes (28 + 1),
  // while 29-2-1900 fails, as 1900 divides by 100 but not by 400.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool isTelephoneNumber(std::string_view text) {
  bool digit = false;
  for (const char c : text) {
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != ' ' && c != '+' && c != '(' && c != ')') {
      return false;
    }
  }
  // Empty text, or signs alone such as "+ ()", ends here as false.
  return digit;
}

bool isEmailAddress(std::string_view text) {
  const std::size_t at = text.find('@');
  if (at == 0 || at == std::string_view::npos || text.find('@', at + 1) != std::string_view::npos) {
    return false;
  }
  const std::string_view domain = text.substr(at + 1);
  // An address ending in "@" has an empty domain, so find gives npos and the test below stops
  // before back(), which must not be called on an empty view.
  const std::size_t dot = domain.find('.');
  // The domain needs a name on each side of a dot: "a@b" and "a@b." reach no mailbox.
  if (dot == 0 || dot == std::string_view::npos || domain.back() == '.') return false;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return c == ' ' || c == '\t' || c == '<' || c == '>' || c == ',' || c == ';' || c == '"';
  });
}

}  // namespace orvane::web::pages
