#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/gateway.hpp"
#include "forms/bit_set.hpp"
#include "forms/form_markup.hpp"
#include "orvane/address.hpp"
#include "site/html_encode.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

using forms::kCrLf;
using general::BitSet;
using general::HtmlEncode;

constexpr std::int16_t kCountryListBit = 1024;
constexpr std::int16_t kCommentsBit = 2048;

std::string line(std::string_view text) {
  std::string out(text);
  out += kCrLf;
  return out;
}

std::string textBox(std::string_view boxClass, std::string_view id, std::string_view name,
                    int maxLength, std::string_view value, std::string_view attributes) {
  return "<input class=\"" + std::string(boxClass) + "\" type=\"text\" id=\"" + std::string(id) +
         "\" name=\"" + std::string(name) + "\" maxlength=" + std::to_string(maxLength) +
         " size=40 value=\"" + HtmlEncode(value) + "\"" + std::string(attributes) + ">";
}

// One text field of the form, in output order.
struct TextField {
  std::int16_t bit;  // 0: address line 1, always shown and always required
  const char* labelKey;
  const char* labelDefault;
  const char* id;
  const std::string& value;
  bool hiddenWhenNotShown;
  const char* validationName;
};

std::string pafBlock() {
  return line("<tr>") + line("   <td class=\"Text\" colspan=3>") +
         line(forms::caption("PAFText",
                             "Please enter the house number into address line 1 and the postcode "
                             "and click 'find address'.")) +
         line(forms::caption(
             "PAFButton",
             "<div align=center><input class=\"AnswerButton\" id=\"PafButton\" name=\"PafButton\" "
             "value=\"Find Address\" type=\"Button\" onclick=\"javascript: "
             "openPafWindow(this);\"></div>")) +
         line("   </td>") + line("  </tr>");
}

struct Country {
  std::string ref;
  std::string description;
};

// Countries that are still valid, by description; read to the end before any label is looked up.
std::vector<Country> readCountries() {
  const db::Dialect& dialect = db::currentDialect();
  const std::string statement =
      "SELECT " + dialect.isNull("l.lookup_full_desc, ''") +
      " AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = "
      "lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
      "l.valid_to > " +
      dialect.now("getdate()") + ") ORDER BY l.lookup_full_desc";
  std::vector<Country> countries;
  db::forEachRow(statement, [&countries](const db::Rows& row) {
    countries.push_back({std::to_string(row.field("lr").toLong()), row.field("lfd").toString()});
  });
  return countries;
}

// The country selector; an empty countryRef is first set to the home country (coded "UK"), or to
// "False" when there is none, which selects nothing.
std::string countryRow(bool required, std::string& countryRef, std::string& validation) {
  if (countryRef.empty()) {
    countryRef = general::LookupValue(
                     "SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
                     "l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' "
                     "AND l.lookup_code = 'UK'",
                     "")
                     .toString();
  }
  const std::vector<Country> countries = readCountries();
  if (countries.empty()) return {};
  const std::string label = forms::caption("Country", "Country");
  std::string row =
      forms::rowHead(forms::markerCell(required ? forms::kRequired : forms::kNotRequired), label);
  row += "   <td class=\"Text\">     <select name=\"Cref\" id=\"Cref\" class=\"AnswerText\">";
  if (!required) {
    row +=
        "<option value=\"-1\">" + forms::caption("NoCountryList", "[Not Specified]") + "</option>";
  }
  for (const Country& country : countries) {
    row += "<option value=\"" + country.ref + "\"" +
           (country.ref == countryRef ? " selected" : "") + ">" +
           general::GetWebText("Lookup", country.ref, country.description).toString() +
           "</option>" + std::string(kCrLf);
  }
  row += line("     </select>   </td>") + line("  </tr>");
  if (required) validation += "Cref," + label + "|";
  return row;
}

std::string mainLocationPart(bool show, const std::string& mainFlag) {
  if (!show) return "     " + forms::hiddenInput("main_loc", mainFlag) + std::string(kCrLf);
  std::string part = line("<tr>") + line("   <td class=\"Text\">            </td>") +
                     forms::labelCell(forms::caption("MainLocation", "Main Location:")) +
                     "   <td class=\"Text\">";
  if (text::upper(mainFlag) == "Y") {
    part += line("     <img src=\"../custom/tickbox_on.gif\" border=0>") +
            line("     <input type=\"hidden\" id=\"main_loc\" name=\"main_loc\" value=\"Y\">");
  } else {
    part += line(
        "     <input type=\"checkbox\" class=\"AnswerCheckBox\" id=\"main_loc\" name=\"main_loc\" "
        "value=\"Y\">");
  }
  return part + line("   </td>") + line("  </tr>");
}

std::string commentsRow(bool required, const std::string& comments, std::string& validation) {
  const std::string label = forms::caption("LocationComments", "Comments:");
  if (required) validation += "Comm," + label + "|";
  return line("<tr>") + forms::markerCell(required ? forms::kRequired : forms::kNotRequired) +
         line("   <td class=\"Text\" valign=\"top\">" + label + "&nbsp;&nbsp;   </td>") +
         line("   <td class=\"Text\">") +
         line("       <textarea rows=\"4\" class=\"AnswerText\" id=\"Comm\" name=\"Comm\">" +
              HtmlEncode(comments) + "</textarea>") +
         line("   </td>") + line("</tr>");
}

// The prefix becomes a JavaScript string literal inside a script element. Besides the backslash
// and the quote, "<" is written as its escape so that a prefix cannot close the element; the
// script still sees the same text.
std::string scriptLiteral(std::string_view prefix) {
  std::string literal;
  for (char c : prefix) {
    if (c == '<') {
      literal += "\\x3C";
      continue;
    }
    if (c == '\\' || c == '\'') literal += '\\';
    literal += c;
  }
  return literal;
}

std::string pafScript(std::string_view prefix) {
  return line("<script onerror=\"null\" language=\"JavaScript\">") +
         line("        prefix = '" + scriptLiteral(prefix) + "';") + line("") +
         line("       //get the form object") + line("        myForm=getFormName(prefix);") +
         line("") + line("        //prepare the address information") +
         line("        prepareAddressForPaf('', myForm);") + line("") + line("</script>");
}

}  // namespace

Variant address::BuildAddress(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise,
                              std::string& sfDisplayName, std::string& sfDifferentiator,
                              std::string& sfAdd1, std::string& sfAdd2, std::string& sfAdd3,
                              std::string& sfTown, std::string& sfCounty, std::string& sfPostcode,
                              std::string& sfCountry, std::string& sfCountryRef,
                              std::int32_t& sfDefaultAddrssType, std::string& sfAddressTypeList,
                              Optional<std::string>& sfMain, Optional<bool>& sfShowMain,
                              std::string& sfEntityType, std::int32_t& sfSysRef,
                              std::int32_t& sfLocRef, std::string& sfPafPrefix,
                              std::string& sfComments, std::string& connectionString) {
  const std::string mainFlag = sfMain.valueOr("Y");
  const bool showMain = sfShowMain.valueOr(true);
  general::applyConnectionString(connectionString);

  const bool pafEnabled = general::GetGlobalSetting("globalEnablePaf", 4).toBoolean();
  // Unless the site lets users keep a display name of their own (setting 1), the name is made
  // from the address when it is saved, so its box is read-only.
  const std::string displayNameAttributes =
      general::GetGlobalSetting("globalDisplayAsReadOnly", 1).toInteger() == 1 ? "" : " ReadOnly";

  std::string html;
  std::string validation;
  if (pafEnabled) html += pafBlock();

  const TextField fields[] = {
      {4, "Display Name", "Display Name:", "DisplayName", sfDisplayName, true, "DisplayName,"},
      {8, "Differentiator", "Differentiator:", "Differentiator", sfDifferentiator, true,
       "Differentiator,"},
      {0, "Address1", "Address:", "Add1", sfAdd1, false, "Add1,"},
      {16, "Address2", "", "Add2", sfAdd2, true, "Add2,"},
      {32, "Address3", "", "Add3", sfAdd3, true, "Add3,"},
      {64, "Town", "Town", "Town", sfTown, false, "Town,"},
      {128, "County", "County", "County", sfCounty, false, "County,"},
      {512, "PostCode", "PostCode", "PostCode", sfPostcode, false, "Postcode,"},
      {256, "Country", "Country", "Country", sfCountry, false, "Country,"},
  };
  for (const TextField& field : fields) {
    const std::string_view id = field.id;
    if (field.bit != 0 && !BitSet(detailsbitwise, field.bit)) {
      if (field.hiddenWhenNotShown) html += forms::hiddenInput(id, field.value);
      continue;
    }
    const bool required = field.bit == 0 || BitSet(mandatorybitwise, field.bit);
    const std::string label = forms::caption(field.labelKey, field.labelDefault);
    std::string control;
    if (id == "PostCode") {
      control = textBox("AnswerMoney", "PostCode", "Postcode", 15, field.value, "");
    } else {
      control = textBox("AnswerText", id, id, 40, field.value,
                        id == "DisplayName" ? displayNameAttributes : "");
    }
    const std::string markerLine =
        field.bit == 0 ? line("   <td class=\"Text\">*</td>")
                       : forms::markerCell(required ? forms::kRequired : forms::kNotRequired);
    html += forms::labelledRow(markerLine, label, control, forms::RowEnd::Indented);
    if (required) {
      // The display name is listed under a label key of its own.
      validation += field.validationName +
                    (id == "DisplayName" ? forms::caption("DisplayName", "Display Name:") : label) +
                    "|";
    }
  }

  if (BitSet(detailsbitwise, kCountryListBit)) {
    html += countryRow(BitSet(mandatorybitwise, kCountryListBit), sfCountryRef, validation);
  }

  html += forms::lookupTypeRow(*this, {.listName = "LocType",
                                       .labelKey = "LocType",
                                       .labelDefault = "Location Type",
                                       .marker = forms::kTypeMarker,
                                       .allowedTypes = sfAddressTypeList,
                                       .currentType = sfDefaultAddrssType});

  html += mainLocationPart(showMain, mainFlag);

  if (BitSet(detailsbitwise, kCommentsBit)) {
    html += commentsRow(BitSet(mandatorybitwise, kCommentsBit), sfComments, validation);
  }

  html += forms::hiddenLine("EntityType", sfEntityType);
  html += forms::hiddenLine("SysRef", std::to_string(sfSysRef));
  html += forms::hiddenLine("LocRef", std::to_string(sfLocRef));
  html += forms::hiddenLine("AddValidate", validation);

  if (pafEnabled) {
    // A page that builds several address forms with one object includes the script file once.
    if (PafScriptPending) {
      html += line(
          "<script src=\"../common/paf.js\" language=\"JavaScript\" "
          "type=\"text/javascript\"></script>");
      PafScriptPending = false;
    }
    html += pafScript(sfPafPrefix);
  }
  return html;
}

}  // namespace orvane
