/*
 * Registers the methods of the address class with the frame's class builder, pairing each public
 * name with a member function and its argument names. The argument names stand in the order of the
 * C++ parameters.
 */
#include "frame/address_members.hpp"

namespace orvane::forms {

void addAddressMembers(frame::ClassBuilder<address>& builder) {
  // Shared by the salutation, known-as and label name methods, so a change to this list alters the
  // arguments of all three.
  const std::vector<std::string> nameParts = {"Title",  "Surname",  "Forenames",
                                              "Honour", "Initials", "connectionString"};
  // When a parameter is added to or moved in a method, its list here has to change in step:
  // BuildAddress, for instance, has 22 parameters and 22 names, and a swapped pair would label the
  // wrong values.
  builder.method("DisplayAddressName", &address::DisplayAddressName, {"Address1", "Town", "County"})
      .method("GetInitials", &address::GetInitials, {"sInput"}, 1)
      .method("GetSalutationName", &address::GetSalutationName, nameParts)
      .method("GetKnownAsName", &address::GetKnownAsName, nameParts)
      .method("GetLabelName", &address::GetLabelName, nameParts)
      .method("GetFirstWord", &address::GetFirstWord, {"sWord"}, 1)
      .method("AddressDropDownList", &address::AddressDropDownList,
              {"AddressTypes", "DefaultID", "SelectID", "ContainsBoolean", "ContainsLookupType",
               "connectionString"},
              1)
      .method("BuildAddress", &address::BuildAddress,
              {"detailsbitwise",
               "mandatorybitwise",
               "sfDisplayName",
               "sfDifferentiator",
               "sfAdd1",
               "sfAdd2",
               "sfAdd3",
               "sfTown",
               "sfCounty",
               "sfPostcode",
               "sfCountry",
               "sfCountryRef",
               "sfDefaultAddrssType",
               "sfAddressTypeList",
               "sfMain",
               "sfShowMain",
               "sfEntityType",
               "sfSysRef",
               "sfLocRef",
               "sfPafPrefix",
               "sfComments",
               "connectionString"},
              2);
}

}  // namespace orvane::forms
