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

using forms::FalseText;
using general::BitSet;

// Bits of the first mask pair.
constexpr std::int16_t kTitleBit = 2;
// These values belong to this form alone. BuildUser gives the surname 128 and the NI number 512,
// whereas here 128 is the email and 256 the surname, so masks cannot be passed from one form to
// the other.
constexpr std::int16_t kForenameBit = 4;
constexpr std::int16_t kGenderBit = 8;
constexpr std::int16_t kTelephoneBit = 16;
constexpr std::int16_t kFaxBit = 32;
constexpr std::int16_t kDateOfBirthBit = 64;
constexpr std::int16_t kEmailBit = 128;
constexpr std::int16_t kSurnameBit = 256;
constexpr std::int16_t kNINumberBit = 2048;
// Bits of the second pair.
constexpr std::int16_t kSalutationBit = 2;
// Overlaps the first pair on purpose of position only: 4 is the forename in the first masks and
// honours in the second, so each bit must go to its own MaskPair.
constexpr std::int16_t kHonoursBit = 4;

// Every field the form asks for is required, and nothing is locked.
constexpr std::string_view kMarker = "         *";

// This form names its salutation box in lower case and keeps the NI number box short.
constexpr forms::PersonBox kCaptureSalutation{"Salutation", "Salutation:", {.id = "salutation"}};
// The limit of 10 applies to what can be typed as well as to the width of the box.
constexpr forms::PersonBox kCaptureNINumber{
    "NiNumber", "NI Number:", {.id = "NINumber", .maxLength = 10, .size = 10}};

// One mask pair: the fields selected, and those asked for only while they have no value.
struct MaskPair {
  // A bit in empty has no effect unless the same bit is set here.
  std::int16_t view;
  std::int16_t empty;

  // Tells whether a field gets a row. With view 6 and empty 2, a filled title (2) is left out,
  // since it is wanted only while empty, but a filled forename (4) is still asked for. falseText
  // says which spellings of "false" in the value count as no value.
  bool asks(std::int16_t bit, std::string_view value,
            FalseText falseText = FalseText::AnyCase) const {
    return BitSet(view, bit) && forms::offeredWhileEmpty(empty, bit, value, falseText);
  }
};

}  // namespace

Variant address::buildGrabDetailsWork(
    std::int16_t& detailsbitwise, std::int16_t& emptybitwise, std::string& sfTitle,
    std::string& sfForename, std::string& sfSurname, std::string& sfDOB, std::string& sfGender,
    std::string& sfEmail, std::string& sfTelSTD, std::string& sfTelNo, std::string& sfTelExt,
    std::string& sfFaxSTD, std::string& sfFaxNo, std::string& sfFaxExt, std::string& sfNINumber,
    std::int32_t& sfEmailType, std::string& sfEmailTypeList, std::int32_t& sfTelephoneType,
    std::string& sfTelephoneTypeList, std::int32_t& sfFaxType, std::string& sfFaxTypeList,
    std::string& /*connectionString*/, std::string& sfSalutation, std::string& sfHonours,
    std::int16_t& detailsbitwise1, std::int16_t& emptybitwise1) {
  const general::BuilderCall builderCall;
  const MaskPair first{detailsbitwise, emptybitwise};
  const MaskPair second{detailsbitwise1, emptybitwise1};

  forms::Markup html;
  const auto box = [&html](const forms::PersonBox& field, const std::string& value) {
    forms::personBoxRow(html, kMarker, field, value, {});
  };
  if (first.asks(kTitleBit, sfTitle)) box(forms::kTitleField, sfTitle);
  if (first.asks(kForenameBit, sfForename)) box(forms::kForenameField, sfForename);
  if (first.asks(kSurnameBit, sfSurname)) box(forms::kSurnameField, sfSurname);
  if (second.asks(kSalutationBit, sfSalutation)) box(kCaptureSalutation, sfSalutation);
  if (second.asks(kHonoursBit, sfHonours)) box(forms::kHonoursField, sfHonours);
  if (first.asks(kDateOfBirthBit, sfDOB)) forms::dateOfBirthRow(html, kMarker, sfDOB, {});
  if (first.asks(kGenderBit, sfGender)) forms::genderRow(html, kMarker, sfGender, false);
  if (first.asks(kEmailBit, sfEmail)) {
    forms::emailPart(html, *this,
                     {.marker = kMarker,
                      .labelPrefix = {},
                      .value = sfEmail,
                      .attributes = {},
                      .type = forms::emailType("   *", sfEmailTypeList, sfEmailType, false,
                                               std::string(forms::kWebAddressCode))});
  }
  if (first.asks(kNINumberBit, sfNINumber)) box(kCaptureNINumber, sfNINumber);
  // Only "FALSE" in upper case stands for a fax number never given.
  forms::telephoneAndFax(
      html, *this, {sfTelSTD, sfTelNo, sfTelExt, sfTelephoneTypeList, sfTelephoneType},
      {.shown = first.asks(kTelephoneBit, sfTelNo), .marker = kMarker},
      {sfFaxSTD, sfFaxNo, sfFaxExt, sfFaxTypeList, sfFaxType},
      {.shown = first.asks(kFaxBit, sfFaxNo, FalseText::UpperCaseOnly), .marker = kMarker});
  return html.take();
}

}  // namespace orvane
