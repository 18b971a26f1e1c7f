#pragma once

#include <cstdint>
#include <string>

#include "web/markup.hpp"

// The library's person fragments as the site fills them: the personal details form (BuildUser)
// of a person's page and of the new-person page, and the quick capture (BuildGrabDetails).
namespace orvane::web::pages {

// What the person fragments show in their boxes: stored values, or what a person typed.
struct PersonValues {
  std::string title, forenames, surname, dob, gender, email, telStd, telNo, telExt, faxStd, faxNo,
      faxExt, ni, salutation, honours;
  std::int32_t emailType = 0, telType = 0, faxType = 0;
};

// The lookup lists the fragments offer: e-mail types, telephone types without and with the fax
// ones, and every number type.
struct TypeLists {
  std::string email, telephone, fax, numbers;
};

// The type lists of the database.
TypeLists typeLists(const std::string& connection);

// The personal details rows: on a person's page (`isUpdate`) the details alone, on the
// new-person page with the numbers and e-mail too; no field is locked.
Markup personalDetailsForm(const PersonValues& values, const TypeLists& lists, bool isUpdate);

// The quick capture rows: title, forenames and surname, every one starred.
Markup quickCaptureForm(const PersonValues& values, const TypeLists& lists);

// What a quick capture keeps of the posted person: the fields it shows, the rest left empty, so
// that the site stores exactly what the form asked for.
PersonValues quickCaptureValues(const PersonValues& posted);

}  // namespace orvane::web::pages
