#pragma once

#include <string_view>

#include "forms/form_markup.hpp"

// The rows of a person's own details that the personal details and quick capture forms share:
// the text-box fields, the date of birth with its format hint, and the gender choice.
namespace orvane::forms {

// A text-box field: its label and its box (the value and lock are the form's).
struct PersonBox {
  std::string_view labelKey;
  std::string_view labelDefault;
  TextBox box;
};

inline constexpr PersonBox kTitleField{
    "Title", "Title:", {.boxClass = "AnswerYesNo", .id = "Title", .size = 4}};
inline constexpr PersonBox kForenameField{"Forename", "Forename(s):", {.id = "Forename"}};
inline constexpr PersonBox kSurnameField{"Surname", "Surname:", {.id = "Surname"}};
inline constexpr PersonBox kSalutationField{"Salutation", "Salutation:", {.id = "Salutation"}};
inline constexpr PersonBox kHonoursField{"Honours", "Honours:", {.id = "Honours"}};
inline constexpr PersonBox kNINumberField{"NiNumber", "NI Number:", {.id = "NINumber"}};

// A field row of the form's marker, the label and the box holding value, locked by lock
// (" readonly" or empty).
void personBoxRow(Markup& out, std::string_view marker, const PersonBox& field,
                  std::string_view value, std::string_view lock);

// The date-of-birth row: its box followed by the site's hint of the date format.
void dateOfBirthRow(Markup& out, std::string_view marker, std::string_view value,
                    std::string_view lock);

// The gender row: two radio buttons "M" and "F", the one matching gender (exactly) checked. A
// locked row shows the gender's label with a hidden input holding it instead, and nothing for a
// gender other than "M" and "F".
void genderRow(Markup& out, std::string_view marker, std::string_view gender, bool locked);

}  // namespace orvane::forms
