#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace orvane {
class address;
}

namespace orvane::general {
class LabelsOfArea;
}

// The kit every form of `address` is written with: one buffer per form, the cells and rows of the
// field tables, text boxes, hidden inputs, the markers that masks choose, and the validation
// list. Labels are written as the site stores them (a site may put markup into them); values from
// callers or the database go through HtmlEncode.
namespace orvane::forms {

inline constexpr std::string_view kCrLf = "\r\n";

// Marker texts of the first cell of a field row.
inline constexpr std::string_view kRequired = "*";
inline constexpr std::string_view kNotRequired = "&nbsp;";
inline constexpr std::string_view kLockImage =
    "<img src=\"../custom/padlock.gif\" border=0 title=\"Read Only\">";
// Written just before the closing '>' of a locked control.
inline constexpr std::string_view kReadonlyAttribute = " readonly";
// The marker of the type rows of the three-column forms.
inline constexpr std::string_view kTypeMarker = "         *";

// The text of one form. Room for a whole form is reserved once, and every piece of the kit
// appends to it, so a large form is built without copies of what it already holds.
class Markup {
 public:
  // Room for the largest form a page builds; a larger one still grows as a string does.
  static constexpr std::size_t kReserve = 8192;
  // Room for a list of a few options.
  static constexpr std::size_t kListReserve = 1024;

  Markup() : Markup(kReserve) {}
  // Room for `reserve` bytes, for a piece smaller than a form (a list of options).
  explicit Markup(std::size_t reserve) { text_.reserve(reserve); }

  // Appends text as it stands.
  Markup& operator<<(std::string_view text) {
    text_ += text;
    return *this;
  }
  // Appends text and a line break.
  Markup& line(std::string_view text = {}) {
    text_ += text;
    text_ += kCrLf;
    return *this;
  }
  // Appends value HTML-encoded.
  Markup& encoded(std::string_view value);
  // Appends the site's text of a label (GetWebText), written as the site stores it.
  Markup& label(std::string_view area, std::string_view key, std::string_view defaultText);
  // Appends the text of a label of `labels`' area, as label() does.
  Markup& label(general::LabelsOfArea& labels, std::string_view key, std::string_view defaultText);

  // The text built so far.
  const std::string& text() const { return text_; }
  // The text built, leaving the buffer empty.
  std::string take() {
    std::string taken = std::move(text_);
    text_.clear();
    return taken;
  }

 private:
  std::string text_;
};

// The label text of `key` in area "General", or `defaultText` when the site has none.
std::string caption(std::string_view key, std::string_view defaultText);

// --- Markers ---

// How a form decides that a field is locked: its box becomes read-only and the padlock replaces
// the marker, so that a page cannot change a value the site keeps fixed.
enum class LockRule {
  Never,                   // address and quick capture forms
  WhenFilled,              // personal details: read-only bit set and a value present
  UnlessRequiredAndEmpty,  // organisation: read-only bit set, unless required and still empty
};

// The masks of a form that mark its fields, and the form's lock rule.
struct FieldMasks {
  std::int16_t mandatory = 0;
  std::int16_t readonly = 0;
  LockRule rule = LockRule::Never;
};

// What the masks say about one field.
struct FieldMark {
  bool required = false;
  bool locked = false;

  // The padlock image when locked, else "*" when required, else "&nbsp;".
  std::string_view marker() const;
  // " readonly" when locked, else empty: the attribute text of the field's boxes.
  std::string_view lockAttribute() const { return locked ? kReadonlyAttribute : ""; }
};

// The mark of the field governed by `bit` whose current value is `value`. Fields that are always
// required, or whose lock another bit decides, adjust the result.
FieldMark markField(const FieldMasks& masks, std::int16_t bit, std::string_view value);

// How the quick capture form reads the text "FALSE" that pages write for a value never set.
enum class FalseText {
  AnyCase,        // "false" or "False" counts as missing too
  UpperCaseOnly,  // only "FALSE" counts as missing (the fax number)
};

// Whether a quick capture field is offered: its bit is clear in emptyMask, or it has no value yet
// (empty text or the text "FALSE").
bool offeredWhileEmpty(std::int16_t emptyMask, std::int16_t bit, std::string_view value,
                       FalseText falseText = FalseText::AnyCase);

// --- Cells and rows ---

// '   <td class="Text">{marker}   </td>' and its line break.
void markerCell(Markup& out, std::string_view marker);

// '   <td class="Text">{label}&nbsp;&nbsp;   </td>' and its line break.
void labelCell(Markup& out, std::string_view label);

// '   <td class="Text">{control}   </td>' and its line break.
void controlCell(Markup& out, std::string_view control);

// How a field row closes: flush ('</tr>') in the personal details and organisation forms,
// indented ('  </tr>') in the address form and the type rows.
enum class RowEnd { Flush, Indented };

// The closing line of a field row.
void rowEnd(Markup& out, RowEnd end);

// The opening of a field row: '<tr>', the marker cell (none when marker is empty, for the
// two-column forms) and the label cell.
void rowHead(Markup& out, std::string_view marker, std::string_view label);

// A whole field row: rowHead, the control cell and the closing line.
void labelledRow(Markup& out, std::string_view marker, std::string_view label,
                 std::string_view control, RowEnd end);

// --- Controls ---

// One text box: '<input class="{boxClass}" type="text" id="{id}{suffix}" name="{name}{suffix}"
// maxlength={maxLength} size={size}{gap}value="{value}"{attributes}>', the value HTML-encoded.
struct TextBox {
  std::string_view boxClass = "AnswerText";
  std::string_view id;
  std::string_view name = {};  // when it differs from the id (the postcode)
  int maxLength = 40;
  int size = 40;
  std::string_view value = {};
  std::string_view attributes = {};  // " readonly" of a locked field, " ReadOnly", ...
  std::string_view suffix = {};      // a page's differentiator for several numbers on one page
  std::string_view gap = " ";        // two spaces in the boxes of the number table
};

// Writes box, with no line break.
void textBox(Markup& out, const TextBox& box);

// '   <td class="Text">{box}   </td>' and its line break.
void textBoxCell(Markup& out, const TextBox& box);

// A whole field row whose control is box.
void textBoxRow(Markup& out, std::string_view marker, std::string_view label, const TextBox& box,
                RowEnd end);

// '<input type="hidden" id="{name}" name="{name}" value="{value}">', the value HTML-encoded, with
// no line break.
void hiddenInput(Markup& out, std::string_view name, std::string_view value);

// hiddenInput followed by a space and a line break, the form of the type and identity inputs.
void hiddenLine(Markup& out, std::string_view name, std::string_view value);

// A type selector of a form: the list it offers and the current type.
struct LookupTypeField {
  std::string_view listName;       // id and name of the list, or of the hidden input
  std::string_view labelKey = {};  // label in area "General" (lookupTypeRow only)
  std::string_view labelDefault = {};
  std::string_view marker = {};  // empty in the two-column forms, which have no marker cell
  std::string allowedTypes;      // comma-separated lookup references
  std::int32_t currentType = 0;
  bool containsBoolean = false;  // the lookup-code filter of AddressDropDownList
  std::string containsLookupType{};
};

// The drop-down list of field.allowedTypes with field.currentType selected, from owner's
// AddressDropDownList (so its trace and trap apply); empty text when no lookup row qualifies.
std::string lookupList(address& owner, const LookupTypeField& field);

// The row offering field.allowedTypes through lookupList; a type below 1, or no list, travels as
// the hidden input instead.
void lookupTypeRow(Markup& out, address& owner, const LookupTypeField& field);

// --- Validation list ---

// The required fields that a form lists for the page's own check before it posts, as
// "{name},{label}|" for each, in output order.
class ValidationList {
 public:
  // Lists one shown, required field.
  void add(std::string_view name, std::string_view label);
  // The list so far; empty when no field was added.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
};

}  // namespace orvane::forms
