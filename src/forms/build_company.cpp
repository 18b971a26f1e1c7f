/*
 * Builds the HTML of an organisation entry form: name, email, telephone and fax, parent, type,
 * status and head count, in that order. Of its three bit masks, detailsbitwise governs what is
 * shown, mandatorybitwise what is required and readonlybitwise what is locked. The contact rows
 * come from shared form helpers, while type, status and head count share the row opening and
 * ending defined here. The parts write to one Markup buffer, whose text is the result.
 */
#include <cstdint>
#include <string>
#include <string_view>

#include "db/gateway.hpp"
#include "forms/bit_set.hpp"
#include "forms/contact_parts.hpp"
#include "forms/form_markup.hpp"
#include "orvane/address.hpp"
#include "site/site_settings.hpp"

namespace orvane {
namespace {

using forms::FieldMark;
using forms::Markup;
using general::BitSet;

// The notes beside these bits name the mask each is read from, and one number can mean different
// things in different masks: 64 shows the parent row in detailsbitwise but makes the head count
// required in mandatorybitwise.
constexpr std::int16_t kTypeBit = 2;             // shown, required, locked
constexpr std::int16_t kStatusBit = 4;           // required, locked
// Works the opposite way to the shown bits: setting it takes the fax extension away, as
// kTelephoneExtensionHidden does for the telephone.
constexpr std::int16_t kFaxExtensionHidden = 8;  // details
constexpr std::int16_t kTelephoneBit = 16;
constexpr std::int16_t kFaxBit = 32;
constexpr std::int16_t kParentBit = 64;          // details
constexpr std::int16_t kHeadCountRequired = 64;  // mandatory
constexpr std::int16_t kCompanyNameBit = 128;
constexpr std::int16_t kTelephoneExtensionHidden = 512;  // details
constexpr std::int16_t kHeadCountLocked = 1024;          // read-only
constexpr std::int16_t kStatusShown = 2048;              // details
constexpr std::int16_t kHeadCountShown = 4096;           // details

// The opening of a row of the organisation's own attributes (type, status, head count), which lay
// out their cells over more lines than the field rows, up to the control.
void organisationRowHead(Markup& out, bool locked, bool required, std::string_view label) {
  out.line("<tr>").line("    <td class=\"Text\">");
  // A lock takes precedence over the required marker, so a row that is both shows the lock image
  // alone.
  if (locked) {
    out << "        " << forms::kLockImage;
  } else {
    out << (required ? forms::kRequired : forms::kNotRequired);
  }
  out.line("    </td>").line("    <td class=\"Text\">");
  out << label;
  out.line("&nbsp;&nbsp;").line("    </td>").line("    <td class=\"Text\">");
}

// The end of such a row, after its control.
void organisationRowEnd(Markup& out) { out.line("    </td>").line("</tr>"); }

void parentPart(Markup& out, bool shown, const std::string& parentName, std::int32_t parentRef) {
  if (shown) {
    out.line("<tr>").line("   <td class=\"Text\">");
    out << "   ";
    out.line(forms::kLockImage).line("   </td>").line("   <td class=\"Text\">");
    out << forms::caption("OrgParentTitle", "Parent");
    out.line("&nbsp;&nbsp;").line("   </td>").line("   <td class=\"Text\">");
    out << "   <input type=\"text\" readonly class=\"AnswerText\" id=parent name=parent value=\"";
    out.encoded(parentName).line("\">");
    out.line("   </td>").line("  </tr>");
  }
  // The reference travels even without its row, so that saving keeps the parent.
  out.line("   <input type=\"hidden\" id=\"parentref\" name=\"parentref\" value=\"" +
           std::to_string(parentRef) + "\">");
}

// The type or status row: a selector of the allowed values, or, locked (no values allowed, or the
// read-only bit), the current value as read-only text under the selector's short name.
struct SelectorRow {
  bool locked;
  bool required;
  const char* labelKey;
  const char* labelDefault;
  std::string_view lockedName;
  // Written directly after the unquoted name attribute, so it must be empty or begin with a space;
  // otherwise it would run into the name.
  std::string_view lockedAttributes;
  // Held by reference, as the views beside it are, so a SelectorRow is meant to be built in the
  // call that uses it.
  const std::string& value;
  forms::LookupTypeField list;
};

void selectorRow(Markup& out, address& owner, const SelectorRow& row) {
  organisationRowHead(out, row.locked, row.required,
                      forms::caption(row.labelKey, row.labelDefault));
  // The locked branch never looks at row.list, so a row locked for want of allowed values can
  // carry an empty list. The value goes out under lockedName here, and under the list's own name
  // otherwise.
  if (row.locked) {
    out << "<input type=\"text\" class=\"AnswerText\" readonly id=" << row.lockedName
        << " name=" << row.lockedName << row.lockedAttributes << " value=\"";
    out.encoded(row.value).line("\">");
  } else {
    out << forms::lookupList(owner, row.list);
  }
  organisationRowEnd(out);
}

}  // namespace

Variant address::buildCompanyWork(
    std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, bool& IsUpdate,
    std::string& readOnly, std::string& sfCompanyName, std::string& sfEmail, std::string& sfTelSTD,
    std::string& sfTelNo, std::string& sfTelExt, std::string& sfFaxSTD, std::string& sfFaxNo,
    std::string& sfFaxExt, std::int16_t& readonlybitwise, bool& Override, std::int32_t& sfEmailType,
    std::string& sfEmailTypeList, std::int32_t& sfTelephoneType, std::string& sfTelephoneTypeList,
    std::int32_t& sfFaxType, std::string& sfFaxTypeList, bool& sfCustom, std::string& sfParentName,
    std::int32_t& ParentRef, std::string& sfOrgType, std::string& sfOrgTypeList,
    std::int32_t& sfOrgTypeRef, std::string& sfOrgSts, std::string& sfOrgStsList,
    std::int32_t& sfOrgStsRef, std::string& /*connectionString*/, std::int32_t& showParent,
    std::int32_t& iHeadCount) {
  // Normalised once, in the argument itself, before the email part and the locked type row use it
  // as attribute text.
  readOnly = forms::readOnlyText(readOnly);
  const general::BuilderCall builderCall;
  // The lock rule takes the field's content into account, which is why the calls that mark the
  // name, telephone and fax pass the current value along with the bit.
  const forms::FieldMasks masks{.mandatory = mandatorybitwise,
                                .readonly = readonlybitwise,
                                .rule = forms::LockRule::UnlessRequiredAndEmpty};

  Markup html;
  // Every organisation has a name: it is always asked for; bits 128 decide only its lock.
  const FieldMark name{.required = true,
                       .locked = forms::markField(masks, kCompanyNameBit, sfCompanyName).locked};
  forms::textBoxRow(
      html, name.marker(),
      general::GetWebText("Update", "CompanyNameLabel", "Company/Organisation Name:").toString(),
      {.id = "CompanyName", .value = sfCompanyName, .attributes = name.lockAttribute()},
      forms::RowEnd::Flush);

  // Decides whether the contact parts appear at all. Telephone and fax share one answer, so when
  // the telephone is not offered the fax is left out as well, whatever its bit.
  const forms::OfferedParts offered =
      forms::offeredParts(IsUpdate, Override, sfCustom, detailsbitwise);
  if (offered.email) {
    forms::lockableEmailPart(html, *this, masks, sfEmail, readOnly, "",
                             forms::emailType(forms::kTypeMarker, sfEmailTypeList, sfEmailType));
  }
  if (offered.telephone) {
    forms::NumberMark telephone = forms::markNumber(masks, detailsbitwise, kTelephoneBit, sfTelNo);
    // Set after markNumber, whose result it overrides. With detailsbitwise 56 (8 + 16 + 32) the
    // telephone keeps its extension and the fax loses it; 512 would do the same to the telephone.
    telephone.showExtension = !BitSet(detailsbitwise, kTelephoneExtensionHidden);
    forms::NumberMark fax = forms::markNumber(masks, detailsbitwise, kFaxBit, sfFaxNo);
    fax.showExtension = !BitSet(detailsbitwise, kFaxExtensionHidden);
    forms::telephoneAndFax(html, *this,
                           {sfTelSTD, sfTelNo, sfTelExt, sfTelephoneTypeList, sfTelephoneType},
                           telephone, {sfFaxSTD, sfFaxNo, sfFaxExt, sfFaxTypeList, sfFaxType}, fax);
  }

  // The visible parent row needs both the bit 64 and a showParent of exactly 1; in other cases
  // parentPart still writes the hidden reference.
  parentPart(html, BitSet(detailsbitwise, kParentBit) && showParent == 1, sfParentName, ParentRef);

  if (BitSet(detailsbitwise, kTypeBit)) {
    // Type uses bit 2 in all three masks. An empty list of allowed types locks the row even when
    // the read-only bit is clear, as there would be nothing to choose from.
    selectorRow(
        html, *this,
        {.locked = sfOrgTypeList.empty() || BitSet(readonlybitwise, kTypeBit),
         .required = BitSet(mandatorybitwise, kTypeBit),
         .labelKey = "OrgTypeTitle",
         .labelDefault = "Type",
         .lockedName = "otype",
         .lockedAttributes = readOnly,
         .value = sfOrgType,
         .list = {
             .listName = "OrgType", .allowedTypes = sfOrgTypeList, .currentType = sfOrgTypeRef}});
  }
  // Status is shown by 2048 but required and locked by 4, so 4 in detailsbitwise does not bring up
  // the row.
  if (BitSet(detailsbitwise, kStatusShown)) {
    selectorRow(
        html, *this,
        {.locked = sfOrgStsList.empty() || BitSet(readonlybitwise, kStatusBit),
         .required = BitSet(mandatorybitwise, kStatusBit),
         .labelKey = "OrgStatusTitle",
         .labelDefault = "Status",
         .lockedName = "osts",
         .lockedAttributes = {},
         .value = sfOrgSts,
         .list = {
             .listName = "OrgStatus", .allowedTypes = sfOrgStsList, .currentType = sfOrgStsRef}});
  }
  if (BitSet(detailsbitwise, kHeadCountShown)) {
    // Head count has a different bit in each mask: 4096 in detailsbitwise shows it, 64 in
    // mandatorybitwise requires it and 1024 in readonlybitwise locks it. With all three set, the
    // row has the lock image and a read-only box.
    const bool locked = BitSet(readonlybitwise, kHeadCountLocked);
    organisationRowHead(html, locked, BitSet(mandatorybitwise, kHeadCountRequired),
                        forms::caption("OrgHeadCount", "Head Count"));
    html << "<input type=\"text\" class=\"AnswerText\" id=oHeadCount "
         << (locked ? forms::kReadonlyAttribute : "") << " name=oHeadCount value=\"";
    // The count is a plain number with no empty state, so zero appears as "0" and not as a blank
    // box.
    html.encoded(std::to_string(iHeadCount)).line("\">");
    organisationRowEnd(html);
  }
  return html.take();
}

}  // namespace orvane
