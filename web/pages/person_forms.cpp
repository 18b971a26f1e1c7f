#include "web/pages/person_forms.hpp"

#include "web/late_bound.hpp"
#include "web/pages/parts.hpp"
#include "web/queries/lookups.hpp"

namespace orvane::web::pages {

namespace {

// Rows of the personal details form: title, forenames, gender, date of birth, NI number,
// salutation and honours on a person's page; with the numbers and e-mail for a new person.
constexpr std::int16_t kShownDetails = 2 | 4 | 8 | 64 | 512 | 1024 | 2048;
constexpr std::int16_t kNewPersonDetails = kShownDetails | 16 | 32 | 256;
// The library stars every row of the quick capture, so it shows only what a person is created
// from: title, forenames and surname, from which the label name, the initials and the gender are
// made. Numbers, e-mail addresses and the other details have their own forms on the person's page.
constexpr std::int16_t kQuickFields = 2 | 4 | 256;
constexpr std::int16_t kQuickSecondFields = 0;

}  // namespace

TypeLists typeLists(const std::string& connection) {
  const queries::NumberTypes types = queries::numberTypes(connection);
  return {refList(types.email), refList(types.telephone), refList(types.fax),
          refList(types.numbers)};
}

Markup personalDetailsForm(const PersonValues& v, const TypeLists& lists, bool isUpdate) {
  LibraryObject address("Orvane.address");
  const std::int16_t shown = isUpdate ? kShownDetails : kNewPersonDetails;
  // The site is the membership office's: a stored value can always be corrected, so no field is
  // locked (a member's own page would lock what is filled).
  const std::int16_t locked = 0;
  Arguments arguments{shown,
                      std::int16_t{0},
                      isUpdate,
                      "",
                      v.title,
                      v.forenames,
                      v.surname,
                      v.dob,
                      v.gender,
                      v.email,
                      v.telStd,
                      v.telNo,
                      v.telExt,
                      v.faxStd,
                      v.faxNo,
                      v.faxExt,
                      locked,
                      false,
                      v.emailType,
                      lists.email,
                      v.telType,
                      lists.telephone,
                      v.faxType,
                      lists.fax,
                      v.ni,
                      true,
                      "",
                      v.salutation,
                      v.honours,
                      std::int16_t{0},
                      std::int16_t{0},
                      std::int16_t{0}};
  return Markup::fromLibrary(address.call("BuildUser", arguments).toString());
}

Markup quickCaptureForm(const PersonValues& v, const TypeLists& lists) {
  LibraryObject address("Orvane.address");
  Arguments arguments{kQuickFields,
                      std::int16_t{0},
                      v.title,
                      v.forenames,
                      v.surname,
                      v.dob,
                      v.gender,
                      v.email,
                      v.telStd,
                      v.telNo,
                      v.telExt,
                      v.faxStd,
                      v.faxNo,
                      v.faxExt,
                      v.ni,
                      v.emailType,
                      lists.email,
                      v.telType,
                      lists.telephone,
                      v.faxType,
                      lists.fax,
                      "",
                      v.salutation,
                      v.honours,
                      kQuickSecondFields,
                      std::int16_t{0}};
  return Markup::fromLibrary(address.call("BuildGrabDetails", arguments).toString());
}

PersonValues quickCaptureValues(const PersonValues& posted) {
  PersonValues kept;
  kept.title = posted.title;
  kept.forenames = posted.forenames;
  kept.surname = posted.surname;
  kept.emailType = posted.emailType;
  kept.telType = posted.telType;
  kept.faxType = posted.faxType;
  return kept;
}

}  // namespace orvane::web::pages
