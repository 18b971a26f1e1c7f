#include "forms/form_markup.hpp"

#include "forms/bit_set.hpp"
#include "orvane/address.hpp"
#include "site/html_encode.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane::forms {
namespace {

void cell(Markup& out, std::string_view content, std::string_view after) {
  out << "   <td class=\"Text\">" << content << after << "   </td>" << kCrLf;
}

}  // namespace

Markup& Markup::encoded(std::string_view value) {
  general::appendHtmlEncoded(text_, value);
  return *this;
}

Markup& Markup::label(std::string_view area, std::string_view key, std::string_view defaultText) {
  general::appendWebText(text_, area, key, defaultText);
  return *this;
}

Markup& Markup::label(general::LabelsOfArea& labels, std::string_view key,
                      std::string_view defaultText) {
  labels.append(text_, key, defaultText);
  return *this;
}

std::string caption(std::string_view key, std::string_view defaultText) {
  return general::webText("General", key, defaultText);
}

std::string_view FieldMark::marker() const {
  // The lock is tested first, so a field that is both required and locked shows the padlock and
  // not "*".
  if (locked) return kLockImage;
  return required ? kRequired : kNotRequired;
}

// Take an empty value with the read-only bit set. WhenFilled leaves it open, while
// UnlessRequiredAndEmpty locks it unless the mandatory bit is set as well. Under Never the
// read-only bit has no effect.
FieldMark markField(const FieldMasks& masks, std::int16_t bit, std::string_view value) {
  FieldMark mark{.required = general::BitSet(masks.mandatory, bit)};
  const bool lockable = general::BitSet(masks.readonly, bit);
  switch (masks.rule) {
    case LockRule::Never:
      break;
    case LockRule::WhenFilled:
      mark.locked = lockable && !value.empty();
      break;
    case LockRule::UnlessRequiredAndEmpty:
      // A required field that is still empty stays open, or the page could never fill it.
      mark.locked = lockable && !(mark.required && value.empty());
      break;
  }
  return mark;
}

bool offeredWhileEmpty(std::int16_t emptyMask, std::int16_t bit, std::string_view value,
                       FalseText falseText) {
  // Past this line the bit is set and the value is not empty, so only the text "FALSE" can still
  // count as missing: "False" is offered under AnyCase but not under UpperCaseOnly.
  if (!general::BitSet(emptyMask, bit) || value.empty()) return true;
  return falseText == FalseText::AnyCase ? text::equalNoCase(value, "FALSE") : value == "FALSE";
}

void markerCell(Markup& out, std::string_view marker) { cell(out, marker, {}); }

void labelCell(Markup& out, std::string_view label) { cell(out, label, "&nbsp;&nbsp;"); }

void controlCell(Markup& out, std::string_view control) { cell(out, control, {}); }

void rowEnd(Markup& out, RowEnd end) { out.line(end == RowEnd::Flush ? "</tr>" : "  </tr>"); }

void rowHead(Markup& out, std::string_view marker, std::string_view label) {
  out.line("<tr>");
  // Only an empty marker drops the cell. "&nbsp;" still writes one, which keeps the columns of a
  // three-column form aligned.
  if (!marker.empty()) markerCell(out, marker);
  labelCell(out, label);
}

void labelledRow(Markup& out, std::string_view marker, std::string_view label,
                 std::string_view control, RowEnd end) {
  rowHead(out, marker, label);
  controlCell(out, control);
  rowEnd(out, end);
}

void textBox(Markup& out, const TextBox& box) {
  const std::string_view name = box.name.empty() ? box.id : box.name;
  out << "<input class=\"" << box.boxClass << "\" type=\"text\" id=\"" << box.id << box.suffix
      << "\" name=\"" << name << box.suffix << "\" maxlength=" << std::to_string(box.maxLength)
      << " size=" << std::to_string(box.size) << box.gap << "value=\"";
  // Encoding keeps a quote in the value from ending the attribute early. The attributes follow the
  // closing quote directly, so they must bring their own leading space.
  out.encoded(box.value) << "\"" << box.attributes << ">";
}

void textBoxCell(Markup& out, const TextBox& box) {
  out << "   <td class=\"Text\">";
  textBox(out, box);
  out.line("   </td>");
}

void textBoxRow(Markup& out, std::string_view marker, std::string_view label, const TextBox& box,
                RowEnd end) {
  rowHead(out, marker, label);
  textBoxCell(out, box);
  rowEnd(out, end);
}

void hiddenInput(Markup& out, std::string_view name, std::string_view value) {
  out << "<input type=\"hidden\" id=\"" << name << "\" name=\"" << name << "\" value=\"";
  out.encoded(value) << "\">";
}

void hiddenLine(Markup& out, std::string_view name, std::string_view value) {
  hiddenInput(out, name, value);
  out.line(" ");
}

std::string lookupList(address& owner, const LookupTypeField& field) {
  // AddressDropDownList takes its arguments by reference, as page scripts call it.
  std::string types = field.allowedTypes;
  std::int32_t current = field.currentType;
  Optional<std::string> listName{std::string(field.listName)};
  bool containsBoolean = field.containsBoolean;
  std::string containsLookupType = field.containsLookupType;
  std::string noConnection;
  return owner
      .AddressDropDownList(types, current, listName, containsBoolean, containsLookupType,
                           noConnection)
      .toString();
}

void lookupTypeRow(Markup& out, address& owner, const LookupTypeField& field) {
  if (field.allowedTypes.empty() || field.currentType < 1) {
    hiddenLine(out, field.listName, std::to_string(field.currentType));
    return;
  }
  const std::string label = caption(field.labelKey, field.labelDefault);
  labelledRow(out, field.marker, label, lookupList(owner, field), RowEnd::Indented);
}

// Each entry ends with its own bar, the last one included: Email with the label "Email:" adds
// "Email,Email:|".
void ValidationList::add(std::string_view name, std::string_view label) {
  text_ += name;
  text_ += ',';
  text_ += label;
  text_ += '|';
}

}  // namespace orvane::forms
