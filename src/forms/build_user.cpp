#include <cstdint>
#include <string>
#include <string_view>

#include "db/gateway.hpp"
#include "forms/bit_set.hpp"
#include "forms/contact_parts.hpp"
#include "forms/form_markup.hpp"
#include "forms/person_rows.hpp"
#include "orvane/address.hpp"
#include "site/site_settings.hpp"

namespace orvane {
namespace {

using forms::FieldMark;
using forms::FieldMasks;
using general::BitSet;

// Each field uses one bit value across the details, mandatory and read-only masks. Details of 6 (2
// + 4) show title and forename, and mandatory 2 then requires the title alone.
constexpr std::int16_t kTitleBit = 2;
constexpr std::int16_t kForenameBit = 4;
constexpr std::int16_t kGenderBit = 8;
constexpr std::int16_t kTelephoneBit = 16;
constexpr std::int16_t kFaxBit = 32;
constexpr std::int16_t kDateOfBirthBit = 64;
// Used just to look up the lock: the surname row appears without a test of the details mask.
constexpr std::int16_t kSurnameBit = 128;
constexpr std::int16_t kNINumberBit = 512;
constexpr std::int16_t kSalutationBit = 1024;
constexpr std::int16_t kHonoursBit = 2048;

// The salutation and honours rows may follow masks of their own; each one given above 0 replaces
// the form's mask for these two rows only.
std::int16_t alternate(std::int16_t alternateMask, std::int16_t formMask) {
  // Zero and negative masks both fall back. With a form mask of 1024, an alternate of 0 gives
  // 1024, while an alternate of 2048 gives 2048 and drops bit 1024, because the masks are replaced
  // and not combined.
  return alternateMask > 0 ? alternateMask : formMask;
}

// Writes a text box row whose marker and lock come from the same bit. It does not check whether
// the field is selected; the caller tests the details mask first.
void boxRow(forms::Markup& out, const FieldMasks& masks, std::int16_t bit,
            const forms::PersonBox& field, const std::string& value) {
  const FieldMark mark = forms::markField(masks, bit, value);
  forms::personBoxRow(out, mark.marker(), field, value, mark.lockAttribute());
}

}  // namespace

Variant address::buildUserWork(
    std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, bool& IsUpdate,
    std::string& readOnly, std::string& sfTitle, std::string& sfForename, std::string& sfSurname,
    std::string& sfDOB, std::string& sfGender, std::string& sfEmail, std::string& sfTelSTD,
    std::string& sfTelNo, std::string& sfTelExt, std::string& sfFaxSTD, std::string& sfFaxNo,
    std::string& sfFaxExt, std::int16_t& readonlybitwise, bool& Override, std::int32_t& sfEmailType,
    std::string& sfEmailTypeList, std::int32_t& sfTelephoneType, std::string& sfTelephoneTypeList,
    std::int32_t& sfFaxType, std::string& sfFaxTypeList, std::string& sfNINumber, bool& sfCustom,
    std::string& /*connectionString*/, std::string& sSalutation, std::string& sHonours,
    std::int16_t& iAlternateMandBitwise, std::int16_t& iAlternateViewBitwise,
    std::int16_t& iAlternateROBitwise) {
  const std::int16_t nameView = alternate(iAlternateViewBitwise, detailsbitwise);
  const FieldMasks nameMasks{.mandatory = alternate(iAlternateMandBitwise, mandatorybitwise),
                             .readonly = alternate(iAlternateROBitwise, readonlybitwise),
                             .rule = forms::LockRule::WhenFilled};
  readOnly = forms::readOnlyText(readOnly);
  const general::BuilderCall builderCall;
  const FieldMasks masks{.mandatory = mandatorybitwise,
                         .readonly = readonlybitwise,
                         .rule = forms::LockRule::WhenFilled};

  forms::Markup html;
  if (BitSet(detailsbitwise, kTitleBit)) {
    boxRow(html, masks, kTitleBit, forms::kTitleField, sfTitle);
  }
  if (BitSet(detailsbitwise, kForenameBit)) {
    boxRow(html, masks, kForenameBit, forms::kForenameField, sfForename);
  }
  // Every person has a surname: it is always asked for, and its read-only bit decides the
  // lock.
  const FieldMark surname{.required = true,
                          .locked = forms::markField(masks, kSurnameBit, sfSurname).locked};
  forms::personBoxRow(html, surname.marker(), forms::kSurnameField, sfSurname,
                      surname.lockAttribute());
  if (BitSet(nameView, kSalutationBit)) {
    if (sSalutation.empty()) {
      // This call's own arguments passed the boundary already, and the initials are made from
      // them, so the name is worked out without passing it again.
      std::string initials = getInitialsWork(sfForename).toString();
      std::string noConnection;
      sSalutation =
          getSalutationNameWork(sfTitle, sfSurname, sfForename, sHonours, initials, noConnection)
              .toString();
    }
    boxRow(html, nameMasks, kSalutationBit, forms::kSalutationField, sSalutation);
  }
  if (BitSet(nameView, kHonoursBit)) {
    boxRow(html, nameMasks, kHonoursBit, forms::kHonoursField, sHonours);
  }
  if (BitSet(detailsbitwise, kDateOfBirthBit)) {
    const FieldMark mark = forms::markField(masks, kDateOfBirthBit, sfDOB);
    forms::dateOfBirthRow(html, mark.marker(), sfDOB, mark.lockAttribute());
  }
  if (BitSet(detailsbitwise, kGenderBit)) {
    const FieldMark mark = forms::markField(masks, kGenderBit, sfGender);
    forms::genderRow(html, mark.marker(), sfGender, mark.locked);
  }

  const forms::OfferedParts offered =
      forms::offeredParts(IsUpdate, Override, sfCustom, detailsbitwise);
  if (offered.email) {
    forms::lockableEmailPart(html, *this, masks, sfEmail, readOnly, "   ",
                             forms::emailType("   *", sfEmailTypeList, sfEmailType, false,
                                              std::string(forms::kWebAddressCode)));
  }
  if (BitSet(detailsbitwise, kNINumberBit)) {
    boxRow(html, masks, kNINumberBit, forms::kNINumberField, sfNINumber);
  }
  if (!offered.telephone) return html.take();

  forms::telephoneAndFax(html, *this,
                         {sfTelSTD, sfTelNo, sfTelExt, sfTelephoneTypeList, sfTelephoneType},
                         forms::markNumber(masks, detailsbitwise, kTelephoneBit, sfTelNo),
                         {sfFaxSTD, sfFaxNo, sfFaxExt, sfFaxTypeList, sfFaxType},
                         forms::markNumber(masks, detailsbitwise, kFaxBit, sfFaxNo));
  return html.take();
}

}  // namespace orvane
