/*
 * Checks the HTML pieces that forms are built from: per-field marks and locks, the choice of
 * fields to offer, text boxes and table rows. A field is one bit, tested against masks that say
 * which fields are required or lockable, and its value can change the outcome. Boxes and rows are
 * appended to a Markup object whose whole text is compared, so the expected strings pin blanks,
 * quotes and line ends exactly.
 */
#include "forms/form_markup.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

namespace forms = orvane::forms;
using forms::FalseText;
using forms::LockRule;

// The whole image tag is compared, including the border attribute without quotes, so a change to
// its markup has to be made here too.
constexpr const char* kPadlock = "<img src=\"../custom/padlock.gif\" border=0 title=\"Read Only\">";

// A field is required when its bit is set in the mandatory mask: 6 & 4 is not zero, while 2 & 4
// is. The rule then decides whether a set readonly bit really locks it. With
// UnlessRequiredAndEmpty, bit 128 in both masks and an empty value stay open so that the user can
// fill them in, but an optional empty field locks. A locked field shows the padlock even when it
// is also required.
TEST(FormMarkup, MasksMarkAndLockAField) {
  const struct {
    const char* name;
    forms::FieldMasks masks;
    std::int16_t bit;
    const char* value;
    bool locked;
    const char* marker;
  } cases[] = {
      {"required", {.mandatory = 6}, 4, "", false, "*"},
      {"not required", {.mandatory = 2}, 4, "", false, "&nbsp;"},
      {"a mask of -1 requires every field", {.mandatory = -1}, 2048, "", false, "*"},
      {"the address form never locks",
       {.readonly = 4, .rule = LockRule::Never},
       4,
       "x",
       false,
       "&nbsp;"},
      {"personal details: filled and lockable",
       {.mandatory = 4, .readonly = 4, .rule = LockRule::WhenFilled},
       4,
       "Smith",
       true,
       kPadlock},
      {"personal details: empty stays open",
       {.mandatory = 4, .readonly = 4, .rule = LockRule::WhenFilled},
       4,
       "",
       false,
       "*"},
      {"personal details: another bit lockable",
       {.readonly = 8, .rule = LockRule::WhenFilled},
       4,
       "Smith",
       false,
       "&nbsp;"},
      {"organisation: required and empty stays open",
       {.mandatory = 128, .readonly = 128, .rule = LockRule::UnlessRequiredAndEmpty},
       128,
       "",
       false,
       "*"},
      {"organisation: required and filled",
       {.mandatory = 128, .readonly = 128, .rule = LockRule::UnlessRequiredAndEmpty},
       128,
       "Acme",
       true,
       kPadlock},
      {"organisation: optional locks even when empty",
       {.readonly = 128, .rule = LockRule::UnlessRequiredAndEmpty},
       128,
       "",
       true,
       kPadlock},
  };
  for (const auto& c : cases) {
    const forms::FieldMark mark = forms::markField(c.masks, c.bit, c.value);
    EXPECT_EQ(mark.locked, c.locked) << c.name;
    EXPECT_EQ(mark.marker(), c.marker) << c.name;
    // The attribute brings its own leading blank, so it can follow the closing quote of a value
    // directly, as the locked title box below shows.
    EXPECT_EQ(mark.lockAttribute(), c.locked ? " readonly" : "") << c.name;
  }
}

// A mask whose bit is clear offers the field whatever it holds; a set bit offers it only while the
// value counts as missing. Mask 4 with field bit 4 therefore drops "Smith", while mask 2 keeps it.
// The text FALSE counts as missing too, in capitals only or in any case as the last argument says,
// and it isn't trimmed first: " FALSE" is a value.
TEST(FormMarkup, EmptyMaskOffersOnlyMissingValues) {
  const struct {
    std::int16_t emptyMask;
    const char* value;
    FalseText falseText;
    bool offered;
  } cases[] = {
      {0, "Smith", FalseText::AnyCase, true},       {4, "", FalseText::AnyCase, true},
      {4, "Smith", FalseText::AnyCase, false},      {-1, "Smith", FalseText::AnyCase, false},
      {2, "Smith", FalseText::AnyCase, true},       {4, "FALSE", FalseText::AnyCase, true},
      {4, "False", FalseText::AnyCase, true},       {4, "false", FalseText::AnyCase, true},
      {4, "FALSE", FalseText::UpperCaseOnly, true}, {4, "false", FalseText::UpperCaseOnly, false},
      {4, " FALSE", FalseText::AnyCase, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(forms::offeredWhileEmpty(c.emptyMask, 4, c.value, c.falseText), c.offered)
        << c.emptyMask << " '" << c.value << "'";
  }
}

// Without a name of its own the box uses its id for both attributes, and a suffix is added to
// both, giving Telephone2. The gap is what separates size from value, hence the two blanks in the
// last case. Apostrophes pass unencoded, which is harmless only because the value stands in double
// quotes.
TEST(FormMarkup, TextBoxesEncodeTheirValues) {
  const struct {
    const char* name;
    forms::TextBox box;
    const char* markup;
  } cases[] = {
      {"ordinary box",
       {.id = "Forename", .value = "O'Brien \"&<>"},
       "<input class=\"AnswerText\" type=\"text\" id=\"Forename\" name=\"Forename\" maxlength=40 "
       "size=40 value=\"O'Brien &quot;&amp;&lt;&gt;\">"},
      {"name differs from id",
       {.boxClass = "AnswerMoney", .id = "PostCode", .name = "Postcode", .maxLength = 15},
       "<input class=\"AnswerMoney\" type=\"text\" id=\"PostCode\" name=\"Postcode\" maxlength=15 "
       "size=40 value=\"\">"},
      {"locked title",
       {.boxClass = "AnswerYesNo",
        .id = "Title",
        .size = 4,
        .value = "Dr",
        .attributes = " readonly"},
       "<input class=\"AnswerYesNo\" type=\"text\" id=\"Title\" name=\"Title\" maxlength=40 size=4 "
       "value=\"Dr\" readonly>"},
      {"number box of a page's second number",
       {.boxClass = "AnswerDateTime",
        .id = "Telephone",
        .maxLength = 18,
        .value = "0113 2345678",
        .suffix = "2",
        .gap = "  "},
       "<input class=\"AnswerDateTime\" type=\"text\" id=\"Telephone2\" name=\"Telephone2\" "
       "maxlength=18 size=40  value=\"0113 2345678\">"},
  };
  for (const auto& c : cases) {
    forms::Markup out;
    forms::textBox(out, c.box);
    EXPECT_EQ(out.text(), c.markup) << c.name;
  }
}

// An empty marker leaves out the marker cell altogether, so the second row has two cells, not
// three. RowEnd changes only the blanks before the closing row tag.
TEST(FormMarkup, RowsOfThreeAndTwoColumns) {
  forms::Markup out;
  forms::labelledRow(out, "*", "Title:", "[box]", forms::RowEnd::Flush);
  forms::textBoxRow(out, "", "Email:", {.id = "Email", .maxLength = 200}, forms::RowEnd::Indented);
  forms::hiddenLine(out, "EmailType", "0");
  EXPECT_EQ(out.take(),
            "<tr>\r\n"
            "   <td class=\"Text\">*   </td>\r\n"
            "   <td class=\"Text\">Title:&nbsp;&nbsp;   </td>\r\n"
            "   <td class=\"Text\">[box]   </td>\r\n"
            "</tr>\r\n"
            "<tr>\r\n"
            "   <td class=\"Text\">Email:&nbsp;&nbsp;   </td>\r\n"
            "   <td class=\"Text\"><input class=\"AnswerText\" type=\"text\" id=\"Email\" "
            "name=\"Email\" maxlength=200 size=40 value=\"\">   </td>\r\n"
            "  </tr>\r\n"
            "<input type=\"hidden\" id=\"EmailType\" name=\"EmailType\" value=\"0\"> \r\n");
  // take() hands over the text and leaves the object empty, so it can't be read twice.
  EXPECT_EQ(out.text(), "");
}

}  // namespace
