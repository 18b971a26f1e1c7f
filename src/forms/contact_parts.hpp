#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "forms/form_markup.hpp"

namespace orvane {
class address;
}

// The e-mail and telephone pieces that the fragments and the larger forms share: the number table
// (dialling code, number and extension boxes), the e-mail row with its type, the main-flag cells,
// and the rules by which the personal details and organisation forms offer these parts.
namespace orvane::forms {

// --- The number table ---

// The ids and names of the boxes of one number. The posted names are what the saving pages read.
struct NumberBoxes {
  std::string_view number;
  std::string_view diallingCode;
  std::string_view extension;
};

// The label of a number row: its key, and the defaults for the one-box and the separate-box
// layout.
struct NumberLabels {
  std::string_view key;
  std::string_view oneBoxDefault;
  std::string_view separateDefault;
};

inline constexpr NumberBoxes kTelephoneBoxes{"Telephone", "TelephoneStd", "TelephoneExt"};
inline constexpr NumberBoxes kFaxBoxes{"Fax", "FaxStd", "FaxExt"};
inline constexpr NumberLabels kTelephoneLabels{"Telephone", "Telephone:", "Tel STD/Number:"};
inline constexpr NumberLabels kFaxLabels{"Fax", "Fax:", "Fax STD/Number:"};

// Whether the site shows the dialling code in a box of its own: "globalTelNoDisp" reads as an
// integer other than 0 (absent reads as 0, one box for code and number).
bool separateDiallingCode();

// The label text of a number row in the chosen layout.
std::string numberLabel(const NumberLabels& labels, bool separate);

// The control cell of a number row: a table of the number boxes and the extension.
struct NumberTable {
  const NumberBoxes& boxes;
  std::string_view suffix;  // appended to every id and name, already HTML-encoded
  std::string_view diallingCode;
  std::string_view number;
  std::string_view extension;
  bool separate = false;       // a dialling-code box of its own; else one box "code number"
  bool showExtension = true;   // the organisation form can hide the extension
  std::string_view lock = {};  // " readonly" of a locked row, written in every box
  bool joinedCell = false;     // the table opens and closes on the cell's own lines
};

// Writes the cell, from '   <td class="Text">' to '   </td>' and its line break.
void numberCell(Markup& out, const NumberTable& table);

// A whole number row: '<tr>', the marker cell (none when marker is empty), the label cell, the
// number cell and '</tr>'.
void numberRow(Markup& out, std::string_view marker, std::string_view label,
               const NumberTable& table);

// One number of a person or organisation as the three-column forms are given it.
struct ContactNumber {
  std::string_view diallingCode;
  std::string_view number;
  std::string_view extension;
  std::string types;  // the allowed types, comma-separated lookup references
  std::int32_t currentType = 0;
};

// How a form shows one of these numbers.
struct NumberMark {
  bool shown = false;
  std::string_view marker = {};
  std::string_view lock = {};  // " readonly" or empty
  bool showExtension = true;
};

// The mark of a number governed by bit: shown by details, marked and locked by masks on the
// number's own value.
NumberMark markNumber(const FieldMasks& masks, std::int16_t details, std::int16_t bit,
                      std::string_view number);

// Each shown number in turn, telephone then fax: its row (reading "globalTelNoDisp" for the
// layout) and its type row ("TelephoneType", "FaxType") or the hidden type input.
void telephoneAndFax(Markup& out, address& owner, const ContactNumber& telephone,
                     const NumberMark& telephoneMark, const ContactNumber& fax,
                     const NumberMark& faxMark);

// --- The e-mail row ---

// The e-mail box (id and name "Email") with its type selector (list name "EmailType").
struct EmailPart {
  std::string_view marker;       // empty in the two-column fragment
  std::string_view labelPrefix;  // the fragment's padlock, written before the label
  std::string_view value;
  std::string_view attributes;  // " ReadOnly", " readonly" or empty
  LookupTypeField type;
};

// The e-mail row, ending '</tr>', then the type row or the hidden type input.
void emailPart(Markup& out, address& owner, const EmailPart& part);

// The e-mail part of the personal details and organisation forms, its lock decided by masks on
// the address (bit 256). A locked address comes back to the page as readOnly " ReadOnly"; the box
// writes readOnly, so the page's own read-only request locks it too. markerIndent goes before
// "*" and "&nbsp;" (the personal details form indents them), not before the padlock.
void lockableEmailPart(Markup& out, address& owner, const FieldMasks& masks, std::string_view email,
                       std::string& readOnly, std::string_view markerIndent, LookupTypeField type);

// The lookup code with which the e-mail types of web addresses begin. The forms in which a person
// gives an e-mail address leave these types out.
inline constexpr std::string_view kWebAddressCode = "WWW";

// The type selector of an e-mail address with its marker and the lookup-code filter of
// AddressDropDownList.
LookupTypeField emailType(std::string_view marker, std::string types, std::int32_t currentType,
                          bool containsBoolean = false, std::string containsLookupType = {});

// --- Main flag ---

// The label and control cells of a main-flag row: the tick image and a hidden "main" input holding
// Y when the record is the main one, else an unticked "main" check box. The two fragments indent
// the label cell and the end of the control cell differently.
void mainFlagCells(Markup& out, std::string_view labelIndent, std::string_view label, bool isMain,
                   std::string_view endIndent);

// --- Offer rules of the personal details and organisation forms ---

// The parts these forms write for the e-mail and telephone records.
struct OfferedParts {
  bool email = false;
  bool telephone = false;
};

// On a new record both parts are offered; on an existing one each only when its site setting
// ("globalEmailUpd", "globalTeleUpd") reads as 1 or the page overrides. With custom set, the e-mail
// part also needs bit 256 of details. Both settings are read on every call.
OfferedParts offeredParts(bool isUpdate, bool override, bool custom, std::int16_t details);

// " ReadOnly" when text, trimmed and in lower case, is "readonly"; else empty text: the
// attribute the e-mail box of these forms writes.
std::string readOnlyText(std::string_view text);

}  // namespace orvane::forms
