#include "forms/contact_parts.hpp"

#include <utility>

#include "core/string_helpers.hpp"
#include "forms/bit_set.hpp"
#include "site/site_settings.hpp"
#include "text/letter_case.hpp"

namespace orvane::forms {
namespace {

// The same bit is tested in two places: in the masks, where it marks and locks the address, and in
// details, where it decides whether a custom form offers the part.
constexpr std::int16_t kEmailBit = 256;

// '                <td class="Text" align={align}>{box}</td>' and its line break.
void numberBoxLine(Markup& out, std::string_view align, const TextBox& box) {
  // The align value is written without quotes, so it has to be a single word such as left.
  out << "                <td class=\"Text\" align=" << align << ">";
  textBox(out, box);
  out.line("</td>");
}

bool settingIsOne(const char* name) { return general::GetGlobalSetting(name, 1).toInteger() == 1; }

}  // namespace

// Any non-zero integer turns the separate box on, so 2 counts here, whereas settingIsOne accepts
// exactly 1.
bool separateDiallingCode() {
  return general::GetGlobalSetting("globalTelNoDisp", 1).toInteger() != 0;
}

std::string numberLabel(const NumberLabels& labels, bool separate) {
  return caption(labels.key, separate ? labels.separateDefault : labels.oneBoxDefault);
}

void numberCell(Markup& out, const NumberTable& table) {
  out << "   <td class=\"Text\">";
  if (!table.joinedCell) out.line();
  out.line("        <table border=0 cellpadding=0 cellspacing=0 width=100%>");
  out.line("            <tr>");
  // Each box below starts as a copy of this one and sets its own id and value. The length of 10
  // stays for the dialling code and the extension, while the number raises it to 18.
  const TextBox common{.boxClass = "AnswerYesNo",
                       .id = {},
                       .maxLength = 10,
                       .attributes = table.lock,
                       .suffix = table.suffix,
                       .gap = "  "};
  // Declared outside the branch because number.value is only a view of it, and the text must live
  // until the box has been written.
  std::string oneBox;
  if (table.separate) {
    TextBox code = common;
    code.id = table.boxes.diallingCode;
    code.value = table.diallingCode;
    numberBoxLine(out, "left", code);
  } else {
    // Trimming removes the joining space when either half is empty: "020" and "5551234" give "020
    // 5551234", but an empty code gives just "5551234".
    oneBox = text::trim(std::string(table.diallingCode) + " " + std::string(table.number));
  }
  TextBox number = common;
  number.boxClass = "AnswerDateTime";
  number.id = table.boxes.number;
  number.maxLength = 18;
  number.value = table.separate ? table.number : std::string_view(oneBox);
  numberBoxLine(out, "left", number);
  if (table.showExtension) {
    out << "                <td class=\"Text\" align=center>&nbsp;" << caption("Extension", "Ext:");
    out.line("&nbsp;</td>");
    TextBox extension = common;
    extension.id = table.boxes.extension;
    extension.value = table.extension;
    numberBoxLine(out, "right", extension);
  }
  out.line("            </tr>");
  out << "        </table>";
  if (!table.joinedCell) out.line();
  out.line("   </td>");
}

void numberRow(Markup& out, std::string_view marker, std::string_view label,
               const NumberTable& table) {
  rowHead(out, marker, label);
  numberCell(out, table);
  rowEnd(out, RowEnd::Flush);
}

NumberMark markNumber(const FieldMasks& masks, std::int16_t details, std::int16_t bit,
                      std::string_view number) {
  // The mark is a local, yet its marker and lock can be returned as views because they point at
  // constant texts, not into the mark. Here showExtension keeps its default of true, and a form
  // that hides the extension clears it afterwards.
  const FieldMark mark = markField(masks, bit, number);
  return {.shown = general::BitSet(details, bit),
          .marker = mark.marker(),
          .lock = mark.lockAttribute()};
}

void telephoneAndFax(Markup& out, address& owner, const ContactNumber& telephone,
                     const NumberMark& telephoneMark, const ContactNumber& fax,
                     const NumberMark& faxMark) {
  // The entries refer to the arguments without copying them, which is enough because the array
  // does not outlive this call. Their order is the order of the rows.
  const struct {
    const NumberBoxes& boxes;
    const NumberLabels& labels;
    std::string_view typeList;
    std::string_view typeLabelKey;
    std::string_view typeLabelDefault;
    const ContactNumber& number;
    const NumberMark& mark;
  } parts[] = {
      {kTelephoneBoxes, kTelephoneLabels, "TelephoneType", "TelephoneType", "Telephone Type",
       telephone, telephoneMark},
      {kFaxBoxes, kFaxLabels, "FaxType", "FaxType", "Fax Type", fax, faxMark},
  };
  for (const auto& part : parts) {
    // A number that is not shown loses its type row too, so not even the hidden type input is
    // written for it.
    if (!part.mark.shown) continue;
    const bool separate = separateDiallingCode();
    numberRow(out, part.mark.marker, numberLabel(part.labels, separate),
              {.boxes = part.boxes,
               .suffix = {},
               .diallingCode = part.number.diallingCode,
               .number = part.number.number,
               .extension = part.number.extension,
               .separate = separate,
               .showExtension = part.mark.showExtension,
               .lock = part.mark.lock});
    lookupTypeRow(out, owner,
                  {.listName = part.typeList,
                   .labelKey = part.typeLabelKey,
                   .labelDefault = part.typeLabelDefault,
                   .marker = kTypeMarker,
                   .allowedTypes = part.number.types,
                   .currentType = part.number.currentType});
  }
}

void emailPart(Markup& out, address& owner, const EmailPart& part) {
  const std::string label = std::string(part.labelPrefix) + caption("Email", "Email:");
  textBoxRow(out, part.marker, label,
             {.id = "Email", .maxLength = 200, .value = part.value, .attributes = part.attributes},
             RowEnd::Flush);
  lookupTypeRow(out, owner, part.type);
}

void lockableEmailPart(Markup& out, address& owner, const FieldMasks& masks, std::string_view email,
                       std::string& readOnly, std::string_view markerIndent, LookupTypeField type) {
  const FieldMark mark = markField(masks, kEmailBit, email);
  // Only ever sets the text and never clears it, so a read-only request the page has already made
  // survives an unlocked mark. In that case the box is read-only while the marker stays "*" or
  // "&nbsp;".
  if (mark.locked) readOnly = " ReadOnly";
  // An owned string, since the indented marker is put together here and EmailPart holds only a
  // view of it until the rows are written.
  const std::string marker = mark.locked ? std::string(kLockImage)
                                         : std::string(markerIndent) + std::string(mark.marker());
  emailPart(out, owner,
            {.marker = marker,
             .labelPrefix = {},
             .value = email,
             .attributes = readOnly,
             .type = std::move(type)});
}

// The marker is kept as a view, so its text must outlive the returned field; the two strings are
// moved in and belong to it.
LookupTypeField emailType(std::string_view marker, std::string types, std::int32_t currentType,
                          bool containsBoolean, std::string containsLookupType) {
  return {.listName = "EmailType",
          .labelKey = "EmailType",
          .labelDefault = "Email Type",
          .marker = marker,
          .allowedTypes = std::move(types),
          .currentType = currentType,
          .containsBoolean = containsBoolean,
          .containsLookupType = std::move(containsLookupType)};
}

void mainFlagCells(Markup& out, std::string_view labelIndent, std::string_view label, bool isMain,
                   std::string_view endIndent) {
  out << labelIndent << "<td class=\"Text\" align=left>" << label;
  out.line("&nbsp;&nbsp;</td>");
  out.line(" <td class=\"Text\" align=left>");
  // A browser posts nothing for an unticked check box. The hidden input therefore makes a main
  // record post Y again, and the image gives the user nothing to untick.
  if (isMain) {
    out.line(" <img src=\"../custom/tickbox_on.gif\" border=0>");
    out.line(" <input type=\"hidden\" id=\"main\" name=\"main\" value=\"Y\">");
  } else {
    out.line(" <input type=\"checkbox\" id=\"main\" name=\"main\" value=\"Y\">");
  }
  out << endIndent;
  out.line("</td>");
}

OfferedParts offeredParts(bool isUpdate, bool override, bool custom, std::int16_t details) {
  const bool emailUpdatable = settingIsOne("globalEmailUpd");
  const bool telephoneUpdatable = settingIsOne("globalTeleUpd");
  // An existing record with a setting of 0 and no override gives false for that part; any one of
  // the three conditions is enough to offer it.
  OfferedParts offered{.email = emailUpdatable || override || !isUpdate,
                       .telephone = telephoneUpdatable || override || !isUpdate};
  // Runs last so that it overrules the line above: a custom form without the bit drops the e-mail
  // part even for a new record or an override. The telephone part is unaffected.
  if (custom && !general::BitSet(details, kEmailBit)) offered.email = false;
  return offered;
}

// " READONLY " gives " ReadOnly" and "yes" gives empty text. The leading space separates the
// attribute from the quote that closes the value.
std::string readOnlyText(std::string_view text) {
  return text::lower(text::trim(text)) == "readonly" ? " ReadOnly" : "";
}

}  // namespace orvane::forms
