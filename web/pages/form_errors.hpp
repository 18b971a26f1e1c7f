#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "web/markup.hpp"

// What a person typed that cannot be stored: the form is shown again (422) with every value kept,
// each message beside its field and all of them in a summary at the top, so that nothing typed is
// lost and every message leads to the box it is about.
namespace orvane::web::pages {

class FormErrors {
 public:
  // A message about the control whose id is `field` (the library's fields' ids are their names),
  // or about the one box of the form whose id it is, where boxes of several forms share an id.
  void add(std::string field, std::string message);
  bool empty() const { return messages_.empty(); }
  // The summary for the top of the page: a heading and each message as a link to its field.
  Markup summary() const;
  // The messages of the fields given, for beside their controls; empty when they have none.
  Markup beside(std::initializer_list<std::string_view> fields) const;
  // The message of one field, with the id its control's aria-describedby names ("error-FIELD").
  Markup beside(std::string_view field) const;
  // Whether the field has a message.
  bool has(std::string_view field) const;

 private:
  std::vector<std::pair<std::string, std::string>> messages_;
};

// Whether the text is a date typed as dd-mm-yyyy (or with "/") that exists on the calendar.
bool isFormDate(std::string_view text);

// Whether the text is a telephone number as people write one: digits with spaces, "+" and
// brackets, at least one digit.
bool isTelephoneNumber(std::string_view text);

// Whether the text is one e-mail address: a name, one "@" and a domain with a dot, without spaces,
// brackets or list separators.
bool isEmailAddress(std::string_view text);

}  // namespace orvane::web::pages
