#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orvane {
class address;
}

// The markup that every form of `address` shares. Labels are written as the site stores them (a
// site may put markup into them); values from callers or the database go through HtmlEncode.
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

// The label text of `key` in area "General", or `defaultText` when the site has none.
std::string caption(const std::string& key, const std::string& defaultText);

// The site's text for a lookup value (area "Lookup", the reference as key), else its description.
std::string lookupCaption(std::int32_t lookupRef, const std::string& description);

// '   <td class="Text">{marker}   </td>' and its line break.
std::string markerCell(std::string_view marker);

// '   <td class="Text">{label}&nbsp;&nbsp;   </td>' and its line break.
std::string labelCell(std::string_view label);

// '   <td class="Text">{control}   </td>' and its line break.
std::string controlCell(std::string_view control);

// How a field row closes: flush ('</tr>') in the personal details and organisation forms,
// indented ('  </tr>') in the address form and the type rows.
enum class RowEnd { Flush, Indented };

// The opening of a field row: '<tr>', the marker cell line (none when empty, for two-column
// forms) and the label cell.
std::string rowHead(std::string_view markerCellLine, std::string_view label);

// A whole field row: rowHead, the control cell and the closing line.
std::string labelledRow(std::string_view markerCellLine, std::string_view label,
                        std::string_view control, RowEnd end);

// '<input type="hidden" id="{name}" name="{name}" value="{value}">', the value HTML-encoded, with
// no line break.
std::string hiddenInput(std::string_view name, std::string_view value);

// hiddenInput followed by a space and a line break, the form of the type and identity inputs.
std::string hiddenLine(std::string_view name, std::string_view value);

// A type selector of a form: the list it offers and the current type.
struct LookupTypeField {
  std::string_view listName;  // id and name of the list, or of the hidden input
  std::string_view labelKey;  // label in area "General"
  std::string_view labelDefault;
  std::string_view marker;   // empty in the two-column forms, which have no marker cell
  std::string allowedTypes;  // comma-separated lookup references
  std::int32_t currentType = 0;
  bool containsBoolean = false;  // the lookup-code filter of AddressDropDownList
  std::string containsLookupType{};
};

// The row offering field.allowedTypes through owner's AddressDropDownList (so its trace and trap
// apply); a type below 1, or no list, travels as the hidden input instead.
std::string lookupTypeRow(address& owner, const LookupTypeField& field);

}  // namespace orvane::forms
