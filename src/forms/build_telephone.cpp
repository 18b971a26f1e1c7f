#include <cstdint>
#include <string>
#include <string_view>

#include "db/gateway.hpp"
#include "forms/contact_parts.hpp"
#include "forms/form_markup.hpp"
#include "orvane/address.hpp"
#include "site/html_encode.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane {
namespace {

// What the fragment shows of one number.
struct NumberRecord {
  std::string typeCode;
  std::string diallingCode;
  std::string number;
  std::string extension;
  std::string mainFlag;
};

// The parts of a stored record, which the database gives joined by "|" so that one look-up reads
// them. A reference that matches no row gives no parts: the fragment then shows empty boxes and an
// unticked main box, as for a new number, rather than failing the page.
void readStoredParts(std::int32_t telephoneRef, NumberRecord& record) {
  const db::Dialect& dialect = db::currentDialect();
  const std::string plus = " " + std::string(dialect.concat()) + " ";
  const std::string statement =
      "SELECT " + dialect.isNull("std_code,''") + plus + "'|'" + plus +
      dialect.isNull("number,''") + plus + "'|'" + plus + " " + dialect.isNull("extension,''") +
      plus + "'|'" + plus + " " + dialect.isNull("main_number,''") +
      " FROM telephone WHERE telephone_ref = " + std::to_string(telephoneRef);
  const Variant joined = general::LookupValue(statement, "");
  if (joined.getIf<bool>() != nullptr) return;
  std::string* const parts[] = {&record.diallingCode, &record.number, &record.extension,
                                &record.mainFlag};
  const std::string text = joined.toString();
  std::size_t start = 0;
  for (std::string* part : parts) {
    const std::size_t bar = text.find('|', start);
    *part = text.substr(start, bar - start);
    if (bar == std::string::npos) break;
    start = bar + 1;
  }
}

NumberRecord readNumber(std::int32_t telephoneRef, bool isNew, std::int32_t addType,
                        const std::string& isMain) {
  NumberRecord record;
  if (isNew) {
    record.typeCode =
        general::LookupValue(
            "SELECT lookup_code FROM lookup WHERE lookup_ref = " + std::to_string(addType), "")
            .toString();
    record.mainFlag = isMain;
    return record;
  }
  record.typeCode = general::LookupValue(
                        "SELECT l.lookup_code AS lookup_code FROM lookup l, telephone t WHERE "
                        "l.lookup_ref = t.type AND t.telephone_ref =" +
                            std::to_string(telephoneRef),
                        "")
                        .toString();
  readStoredParts(telephoneRef, record);
  return record;
}

// Fax types are coded FAX..., in any case; a type that cannot be read ("False") is a telephone.
bool isFax(const std::string& typeCode) { return text::upper(typeCode).starts_with("FAX"); }

}  // namespace

Variant address::buildTelephoneWork(std::int32_t& TelephoneRef, bool& IsNew, std::int32_t& AddType,
                                    std::string& IsMain, std::string& sfEmailTypeList,
                                    std::string& /*connectionString*/,
                                    std::string& HTMLNameDifferentiator,
                                    bool& mainTurnOffTickBoxOption) {
  const general::BuilderCall builderCall;
  const NumberRecord record = readNumber(TelephoneRef, IsNew, AddType, IsMain);
  const bool separate = forms::separateDiallingCode();
  // The differentiator only extends field names; encoded, it cannot end the attribute, and
  // the browser still posts the name the page gave.
  const std::string suffix = general::HtmlEncode(HTMLNameDifferentiator);
  const std::string type = std::to_string(AddType);

  forms::Markup html;
  html.line("<table>");
  forms::numberRow(
      html, {},
      forms::numberLabel(isFax(record.typeCode) ? forms::kFaxLabels : forms::kTelephoneLabels,
                         separate),
      {.boxes = forms::kTelephoneBoxes,
       .suffix = suffix,
       .diallingCode = record.diallingCode,
       .number = record.number,
       .extension = record.extension,
       .separate = separate,
       .joinedCell = !separate});
  if (mainTurnOffTickBoxOption) {
    // A page that carries several numbers names each number's main flag and type apart.
    forms::hiddenInput(html, "main" + suffix, "Y");
    html.line();
    forms::hiddenLine(html, "TelType" + suffix, type);
  } else {
    html.line("<tr>");
    forms::mainFlagCells(html, "", forms::caption("TelephoneDefault", "Default Number:"),
                         text::upper(record.mainFlag) == "Y", " ");
    forms::lookupTypeRow(html, *this,
                         {.listName = "TelType",
                          .labelKey = "PhoneType",
                          .labelDefault = "Telephone Type",
                          .marker = {},
                          .allowedTypes = sfEmailTypeList,
                          .currentType = AddType});
    html.line("</tr>");
  }
  html.line("</table>");
  return html.take();
}

}  // namespace orvane
