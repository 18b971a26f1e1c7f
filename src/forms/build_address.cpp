/*
 * Builds the HTML of an address entry form from the current values and two bit masks, one for the
 * fields shown and one for those required. buildAddressWork calls the helpers in page order on one
 * Markup buffer and hands the same ValidationList to the rows that can be required. That list ends
 * up in the hidden AddValidate field, so the rows have to be written before it. When address
 * finding is enabled, a help block opens the form and a script holding the caller's prefix closes
 * it.
 */
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "db/gateway.hpp"
#include "forms/bit_set.hpp"
#include "forms/form_markup.hpp"
#include "orvane/address.hpp"
#include "site/read_cache.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

using forms::Markup;
using general::BitSet;

// These two bits are read from both masks: in detailsbitwise they show the row, in
// mandatorybitwise they make it required.
constexpr std::int16_t kCountryListBit = 1024;
constexpr std::int16_t kCommentsBit = 2048;

// One text field of the form, in output order.
struct TextField {
  std::int16_t bit;  // 0: address line 1, always shown and always required
  const char* labelKey;
  const char* labelDefault;
  // Also the key by which textFieldRow picks out the special cases PostCode and DisplayName, so a
  // changed id must be changed there too.
  const char* id;
  // Refers to the caller's string without copying it, so a TextField must not outlive the
  // arguments of buildAddressWork.
  const std::string& value;
  // When true, a field that is not shown still sends its value in a hidden input; when false, it
  // leaves nothing in the form.
  bool hiddenWhenNotShown;
  // The name under which a required field is listed for validation. It can differ from the id: the
  // postcode box has id PostCode but is listed, and named, as Postcode.
  const char* validationName;
};

void pafBlock(Markup& out) {
  out.line("<tr>").line("   <td class=\"Text\" colspan=3>");
  out.line(forms::caption("PAFText",
                          "Please enter the house number into address line 1 and the postcode and "
                          "click 'find address'."));
  out.line(forms::caption(
      "PAFButton",
      "<div align=center><input class=\"AnswerButton\" id=\"PafButton\" name=\"PafButton\" "
      "value=\"Find Address\" type=\"Button\" onclick=\"javascript: "
      "openPafWindow(this);\"></div>"));
  out.line("   </td>").line("  </tr>");
}

// One text field's row, or its hidden input when the row is not shown.
void textFieldRow(Markup& out, const TextField& field, const forms::FieldMasks& masks,
                  std::int16_t detailsbitwise, std::string_view displayNameAttributes,
                  forms::ValidationList& validation) {
  const std::string_view id = field.id;
  if (field.bit != 0 && !BitSet(detailsbitwise, field.bit)) {
    if (field.hiddenWhenNotShown) forms::hiddenInput(out, id, field.value);
    return;
  }
  const forms::FieldMark mark =
      field.bit == 0 ? forms::FieldMark{.required = true} : forms::markField(masks, field.bit, {});
  const std::string label = forms::caption(field.labelKey, field.labelDefault);
  forms::TextBox box{.id = id, .value = field.value};
  if (id == "PostCode") {
    box.boxClass = "AnswerMoney";
    box.name = "Postcode";
    box.maxLength = 15;
  } else if (id == "DisplayName") {
    box.attributes = displayNameAttributes;
  }
  if (field.bit == 0) {
    // Address line 1 writes its marker cell without the cell's usual padding.
    out.line("<tr>").line("   <td class=\"Text\">*</td>");
    forms::labelCell(out, label);
    forms::textBoxCell(out, box);
    forms::rowEnd(out, forms::RowEnd::Indented);
  } else {
    forms::textBoxRow(out, mark.marker(), label, box, forms::RowEnd::Indented);
  }
  if (mark.required) {
    // The display name is listed under a label key of its own.
    validation.add(field.validationName,
                   id == "DisplayName" ? forms::caption("DisplayName", "Display Name:") : label);
  }
}

// Countries that are still valid, by description (lookup_full_desc, lookup_ref).
std::shared_ptr<const general::KeptList> readCountries() {
  // The dialect supplies the null replacement and the current time, the parts of the statement
  // that depend on the database. Column 0 is the description and column 1 the reference;
  // countryRow reads them by those positions.
  const db::Dialect& dialect = db::currentDialect();
  const std::string statement =
      "SELECT " + dialect.isNull("l.lookup_full_desc, ''") +
      " AS lfd, l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = "
      "lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND (l.valid_to is null OR "
      "l.valid_to > " +
      dialect.now("getdate()") + ") ORDER BY l.lookup_full_desc";
  return general::keptList(statement);
}

// The country selector; an empty countryRef is first set to the home country (coded "UK"), or to
// "False" when there is none, which selects nothing.
void countryRow(Markup& out, bool required, std::string& countryRef,
                forms::ValidationList& validation) {
  // countryRef is buildAddressWork's own sfCountryRef argument, so the default chosen here stays
  // in it, even when the list below turns out to be empty.
  if (countryRef.empty()) {
    countryRef = general::LookupValue(
                     "SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE "
                     "l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' "
                     "AND l.lookup_code = 'UK'",
                     "")
                     .toString();
  }
  const std::shared_ptr<const general::KeptList> countries = readCountries();
  const std::size_t count = countries->rows();
  // Leaving before anything is written also keeps Cref out of the validation list, which would
  // otherwise require a selector that is not on the page.
  if (count == 0) return;
  const std::string label = forms::caption("Country", "Country");
  forms::rowHead(out, forms::FieldMark{.required = required}.marker(), label);
  out << "   <td class=\"Text\">     <select name=\"Cref\" id=\"Cref\" class=\"AnswerText\">";
  // A required selector offers no "not specified" entry; an optional one puts it first with the
  // value -1.
  if (!required) {
    out << "<option value=\"-1\">";
    out.label("General", "NoCountryList", "[Not Specified]") << "</option>";
  }
  general::LabelsOfArea lookupLabels("Lookup");
  std::string converted;
  for (std::size_t i = 0; i < count; ++i) {
    // The comparison below is between texts, so countryRef has to be in plain decimal form: "12"
    // selects reference 12, while "012" selects nothing.
    const std::string ref = std::to_string(countries->toLong(i, 1));
    std::optional<std::string_view> description = countries->text(i, 0);
    // A cell not held as text is converted, and the view then points into converted. That string
    // is declared outside the loop and overwritten only by a later conversion, so the view stays
    // valid until the option is written.
    if (!description) {
      converted = countries->value(i, 0).toString();
      description = converted;
    }
    // Both branches close the value attribute and the tag: reference 12 gives value="12" selected>
    // or value="12">.
    out << "<option value=\"" << ref << (ref == countryRef ? "\" selected>" : "\">");
    out.label(lookupLabels, ref, *description) << "</option>\r\n";
  }
  out.line("     </select>   </td>").line("  </tr>");
  if (required) validation.add("Cref", label);
}

// The flag takes one of three forms. Without a row it travels as a hidden input; with "Y" or "y"
// it is a ticked image plus a hidden Y, which the user cannot untick; otherwise it is a checkbox,
// which a browser sends only when ticked.
void mainLocationPart(Markup& out, bool show, const std::string& mainFlag) {
  if (!show) {
    out << "     ";
    forms::hiddenInput(out, "main_loc", mainFlag);
    out.line();
    return;
  }
  out.line("<tr>").line("   <td class=\"Text\">            </td>");
  forms::labelCell(out, forms::caption("MainLocation", "Main Location:"));
  out << "   <td class=\"Text\">";
  if (text::upper(mainFlag) == "Y") {
    out.line("     <img src=\"../custom/tickbox_on.gif\" border=0>")
        .line("     <input type=\"hidden\" id=\"main_loc\" name=\"main_loc\" value=\"Y\">");
  } else {
    out.line(
        "     <input type=\"checkbox\" class=\"AnswerCheckBox\" id=\"main_loc\" name=\"main_loc\" "
        "value=\"Y\">");
  }
  out.line("   </td>").line("  </tr>");
}

// The validation entry uses the id Comm of the textarea below, so the two names have to change
// together.
void commentsRow(Markup& out, bool required, const std::string& comments,
                 forms::ValidationList& validation) {
  const std::string label = forms::caption("LocationComments", "Comments:");
  if (required) validation.add("Comm", label);
  out.line("<tr>");
  forms::markerCell(out, forms::FieldMark{.required = required}.marker());
  out << "   <td class=\"Text\" valign=\"top\">" << label;
  out.line("&nbsp;&nbsp;   </td>").line("   <td class=\"Text\">");
  out << "       <textarea rows=\"4\" class=\"AnswerText\" id=\"Comm\" name=\"Comm\">";
  out.encoded(comments).line("</textarea>");
  out.line("   </td>").line("</tr>");
}

// The prefix becomes a JavaScript string literal inside a script element. Besides the backslash
// and the quote, "<" is written as its escape so that a prefix cannot close the element; the
// script still sees the same text.
void scriptLiteral(Markup& out, std::string_view prefix) {
  // Works one character at a time: O'Neil<b comes out as O\'Neil\x3Cb, which the script reads back
  // as the original text.
  for (std::size_t at = 0; at < prefix.size(); ++at) {
    const char c = prefix[at];
    if (c == '<') {
      out << "\\x3C";
      continue;
    }
    if (c == '\\' || c == '\'') out << "\\";
    out << prefix.substr(at, 1);
  }
}

// The script calls getFormName and prepareAddressForPaf without defining them, so they must be
// loaded by the time it runs. It also sets the page-wide variable prefix, which a later form's
// script overwrites.
void pafScript(Markup& out, std::string_view prefix) {
  out.line("<script onerror=\"null\" language=\"JavaScript\">");
  out << "        prefix = '";
  scriptLiteral(out, prefix);
  out.line("';").line();
  out.line("       //get the form object").line("        myForm=getFormName(prefix);").line();
  out.line("        //prepare the address information")
      .line("        prepareAddressForPaf('', myForm);")
      .line()
      .line("</script>");
}

}  // namespace

Variant address::buildAddressWork(
    std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, std::string& sfDisplayName,
    std::string& sfDifferentiator, std::string& sfAdd1, std::string& sfAdd2, std::string& sfAdd3,
    std::string& sfTown, std::string& sfCounty, std::string& sfPostcode, std::string& sfCountry,
    std::string& sfCountryRef, std::int32_t& sfDefaultAddrssType, std::string& sfAddressTypeList,
    Optional<std::string>& sfMain, Optional<bool>& sfShowMain, std::string& sfEntityType,
    std::int32_t& sfSysRef, std::int32_t& sfLocRef, std::string& sfPafPrefix,
    std::string& sfComments, std::string& /*connectionString*/) {
  // A caller that gives neither option gets the ticked image, since the flag then counts as "Y"
  // and the row as shown.
  const std::string mainFlag = sfMain.valueOr("Y");
  const bool showMain = sfShowMain.valueOr(true);
  const general::BuilderCall builderCall;

  // Read once and used at both ends of the form, so the help block and the script appear together
  // or not at all.
  const bool pafEnabled = general::GetGlobalSetting("globalEnablePaf", 4).toBoolean();
  // Unless the site lets users keep a display name of their own (setting 1), the name is made
  // from the address when it is saved, so its box is read-only.
  const std::string_view displayNameAttributes =
      general::GetGlobalSetting("globalDisplayAsReadOnly", 1).toInteger() == 1 ? "" : " ReadOnly";

  Markup html;
  forms::ValidationList validation;
  if (pafEnabled) pafBlock(html);

  // The position in this array sets the place on the page, not the bit: PostCode (512) comes
  // before Country (256). The free-text Country here and the country selector (1024) have separate
  // bits, so a form can show either, both or neither.
  const TextField fields[] = {
      {4, "Display Name", "Display Name:", "DisplayName", sfDisplayName, true, "DisplayName"},
      {8, "Differentiator", "Differentiator:", "Differentiator", sfDifferentiator, true,
       "Differentiator"},
      {0, "Address1", "Address:", "Add1", sfAdd1, false, "Add1"},
      {16, "Address2", "", "Add2", sfAdd2, true, "Add2"},
      {32, "Address3", "", "Add3", sfAdd3, true, "Add3"},
      {64, "Town", "Town", "Town", sfTown, false, "Town"},
      {128, "County", "County", "County", sfCounty, false, "County"},
      {512, "PostCode", "PostCode", "PostCode", sfPostcode, false, "Postcode"},
      {256, "Country", "Country", "Country", sfCountry, false, "Country"},
  };
  const forms::FieldMasks masks{.mandatory = mandatorybitwise};
  for (const TextField& field : fields) {
    textFieldRow(html, field, masks, detailsbitwise, displayNameAttributes, validation);
  }

  // The same bit decides both questions: 1024 in detailsbitwise alone gives an optional selector,
  // and in both masks a required one. In mandatorybitwise alone it has no effect.
  if (BitSet(detailsbitwise, kCountryListBit)) {
    countryRow(html, BitSet(mandatorybitwise, kCountryListBit), sfCountryRef, validation);
  }

  // The location type row depends on neither mask, so the form has it whatever bits are passed.
  forms::lookupTypeRow(html, *this,
                       {.listName = "LocType",
                        .labelKey = "LocType",
                        .labelDefault = "Location Type",
                        .marker = forms::kTypeMarker,
                        .allowedTypes = sfAddressTypeList,
                        .currentType = sfDefaultAddrssType});

  mainLocationPart(html, showMain, mainFlag);

  if (BitSet(detailsbitwise, kCommentsBit)) {
    commentsRow(html, BitSet(mandatorybitwise, kCommentsBit), sfComments, validation);
  }

  forms::hiddenLine(html, "EntityType", sfEntityType);
  forms::hiddenLine(html, "SysRef", std::to_string(sfSysRef));
  forms::hiddenLine(html, "LocRef", std::to_string(sfLocRef));
  // Must stay after the text fields, the country selector and the comments, because each of them
  // may still add to the list.
  forms::hiddenLine(html, "AddValidate", validation.text());

  if (pafEnabled) {
    // A page that builds several address forms with one object includes the script file once.
    if (PafScriptPending) {
      html.line(
          "<script src=\"../common/paf.js\" language=\"JavaScript\" "
          "type=\"text/javascript\"></script>");
      PafScriptPending = false;
    }
    // Written for each form, unlike the script file, because it carries that form's prefix. It
    // follows the paf.js tag so that the file is loaded first.
    pafScript(html, sfPafPrefix);
  }
  return html.take();
}

}  // namespace orvane
