#include "forms/person_rows.hpp"

#include <string>

namespace orvane::forms {
namespace {

constexpr std::string_view kGenders[] = {"M", "F"};

// Whatever is not "M" gets the female label, so callers pass only values taken from kGenders.
std::string genderLabel(std::string_view gender) {
  return gender == "M" ? caption("GenderMale", "Male") : caption("GenderFemale", "Female");
}

}  // namespace

void personBoxRow(Markup& out, std::string_view marker, const PersonBox& field,
                  std::string_view value, std::string_view lock) {
  TextBox box = field.box;
  box.value = value;
  box.attributes = lock;
  textBoxRow(out, marker, caption(field.labelKey, field.labelDefault), box, RowEnd::Flush);
}

void dateOfBirthRow(Markup& out, std::string_view marker, std::string_view value,
                    std::string_view lock) {
  rowHead(out, marker, caption("DOB", "Date Of Birth:"));
  out << "   <td class=\"Text\">";
  textBox(out, {.boxClass = "AnswerMoney",
                .id = "DOB",
                .maxLength = 10,
                .size = 10,
                .value = value,
                .attributes = lock});
  out << " " << caption("DOBMask", "(dd-mm-yyyy)");
  out.line("   </td>");
  rowEnd(out, RowEnd::Flush);
}

void genderRow(Markup& out, std::string_view marker, std::string_view gender, bool locked) {
  rowHead(out, marker, caption("Gender", "Gender:"));
  out << "   <td class=\"Text\">";
  if (locked) {
    // The value travels hidden, so a locked gender still posts.
    for (const std::string_view choice : kGenders) {
      // The match is exact: "m" or an empty gender matches neither choice, leaving the cell
      // without a label or a posted input.
      if (gender != choice) continue;
      out << genderLabel(choice) << "<input class=\"AnswerCheckbox\" type=\"hidden\" id=\"Gender\" "
          << "name=\"Gender\" value=\"" << choice << "\">";
    }
  } else {
    for (const std::string_view choice : kGenders) {
      // Puts the gap between the buttons only: none before "M", five spaces before "F".
      if (choice != kGenders[0]) out << "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;";
      out << "<input class=\"AnswerCheckbox\" type=\"radio\" id=\"Gender\" name=\"Gender\" value=\""
          << choice << "\"" << (gender == choice ? " checked" : "") << "> " << genderLabel(choice);
    }
  }
  out.line("   </td>");
  rowEnd(out, RowEnd::Flush);
}

}  // namespace orvane::forms
