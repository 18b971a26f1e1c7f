#include "forms/form_markup.hpp"

#include "orvane/address.hpp"
#include "site/html_encode.hpp"
#include "site/site_settings.hpp"

namespace orvane::forms {
namespace {

std::string cell(std::string_view content, std::string_view after) {
  std::string line = "   <td class=\"Text\">";
  line += content;
  line += after;
  line += "   </td>";
  line += kCrLf;
  return line;
}

}  // namespace

std::string caption(const std::string& key, const std::string& defaultText) {
  return general::GetWebText("General", key, defaultText).toString();
}

std::string lookupCaption(std::int32_t lookupRef, const std::string& description) {
  return general::GetWebText("Lookup", std::to_string(lookupRef), description).toString();
}

std::string markerCell(std::string_view marker) { return cell(marker, {}); }

std::string labelCell(std::string_view label) { return cell(label, "&nbsp;&nbsp;"); }

std::string controlCell(std::string_view control) { return cell(control, {}); }

std::string rowHead(std::string_view markerCellLine, std::string_view label) {
  std::string head = "<tr>";
  head += kCrLf;
  head += markerCellLine;
  head += labelCell(label);
  return head;
}

std::string labelledRow(std::string_view markerCellLine, std::string_view label,
                        std::string_view control, RowEnd end) {
  std::string row = rowHead(markerCellLine, label);
  row += controlCell(control);
  row += end == RowEnd::Flush ? "</tr>" : "  </tr>";
  row += kCrLf;
  return row;
}

std::string hiddenInput(std::string_view name, std::string_view value) {
  std::string input = "<input type=\"hidden\" id=\"";
  input += name;
  input += "\" name=\"";
  input += name;
  input += "\" value=\"";
  input += general::HtmlEncode(value);
  input += "\">";
  return input;
}

std::string hiddenLine(std::string_view name, std::string_view value) {
  std::string line = hiddenInput(name, value);
  line += ' ';
  line += kCrLf;
  return line;
}

std::string lookupTypeRow(address& owner, const LookupTypeField& field) {
  if (field.allowedTypes.empty() || field.currentType < 1) {
    return hiddenLine(field.listName, std::to_string(field.currentType));
  }
  const std::string label = caption(std::string(field.labelKey), std::string(field.labelDefault));
  // AddressDropDownList takes its arguments by reference, as page scripts call it.
  std::string types = field.allowedTypes;
  std::int32_t current = field.currentType;
  Optional<std::string> listName{std::string(field.listName)};
  bool containsBoolean = field.containsBoolean;
  std::string containsLookupType = field.containsLookupType;
  std::string noConnection;
  const std::string list = owner
                               .AddressDropDownList(types, current, listName, containsBoolean,
                                                    containsLookupType, noConnection)
                               .toString();
  const std::string markerLine = field.marker.empty() ? std::string() : markerCell(field.marker);
  return labelledRow(markerLine, label, list, RowEnd::Indented);
}

}  // namespace orvane::forms
