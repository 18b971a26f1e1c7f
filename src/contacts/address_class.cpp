/*
 * Describes the members of `address` to the frame: each entry ties a published name to a member
 * function pointer and to the names of its arguments, split into required and optional ones.
 * `classInfo` hands one builder in turn to four functions, each adding the entries of one subject,
 * and returns the finished description. Nothing here calls a method of `address` or touches the
 * database. The names are plain text, so the compiler can't match them with the C++ parameters: a
 * parameter added, removed or moved in the class has to be followed here by hand.
 */
#include "frame/class_definition.hpp"
#include "orvane/address.hpp"

namespace orvane {

namespace {

using frame::optional;
using frame::required;

// Name and address display, forms and lookup lists (src/forms).
void addFormMembers(frame::ClassBuilder<address>& members) {
  // One list serves GetSalutationName, GetKnownAsName and GetLabelName, so a change here alters
  // the arguments of all three at once; a method that needs a different list must get its own.
  // Surname stands before Forenames in this list, while AddIndividual, BuildUser and
  // BuildGrabDetails name the forename first, so values laid out for one of those can't be passed
  // by position to these three.
  constexpr auto nameParts = optional("Title", "Surname", "Forenames", "Honour", "Initials",
                                      frame::connection("connectionString"));
  // A list begins with `required` when the method has arguments the caller must give, and its
  // `optional` call appends the rest in order; a list that begins with `optional` demands nothing.
  // The connection argument is marked by `frame::connection` rather than by its place, as it need
  // not come last: in BuildTelephone it is the 6th of 8, in BuildUser the 27th, with five more
  // after it. Similar methods also differ in order: BuildUser has sfNINumber after the type lists,
  // BuildGrabDetails before them. Check each list against its own method instead of copying a
  // neighbour's.
  members
      .method("DisplayAddressName", &address::DisplayAddressName,
              optional("Address1", "Town", "County"))
      .method("GetInitials", &address::GetInitials, required("sInput"))
      .method("GetSalutationName", &address::GetSalutationName, nameParts)
      .method("GetKnownAsName", &address::GetKnownAsName, nameParts)
      .method("GetLabelName", &address::GetLabelName, nameParts)
      .method("GetFirstWord", &address::GetFirstWord, required("sWord"))
      .method("AddressDropDownList", &address::AddressDropDownList,
              required("AddressTypes")
                  .optional("DefaultID", "SelectID", "ContainsBoolean", "ContainsLookupType",
                            frame::connection("connectionString")))
      .method("BuildAddress", &address::BuildAddress,
              required("detailsbitwise", "mandatorybitwise")
                  .optional("sfDisplayName", "sfDifferentiator", "sfAdd1", "sfAdd2", "sfAdd3",
                            "sfTown", "sfCounty", "sfPostcode", "sfCountry", "sfCountryRef",
                            "sfDefaultAddrssType", "sfAddressTypeList", "sfMain", "sfShowMain",
                            "sfEntityType", "sfSysRef", "sfLocRef", "sfPafPrefix", "sfComments",
                            frame::connection("connectionString")))
      .method("BuildEmail", &address::BuildEmail,
              optional("sfEmail", "Main", "readOnly", "sfEmailType", "sfEmailTypeList", "NoMain",
                       "sfContainsBoolean", "sfContainsLookupType",
                       frame::connection("connectionString")))
      .method("BuildTelephone", &address::BuildTelephone,
              required("TelephoneRef")
                  .optional("IsNew", "AddType", "IsMain", "sfEmailTypeList",
                            frame::connection("connectionString"), "HTMLNameDifferentiator",
                            "mainTurnOffTickBoxOption"))
      .method("BuildUser", &address::BuildUser,
              required("detailsbitwise", "mandatorybitwise", "IsUpdate", "readOnly")
                  .optional("sfTitle", "sfForename", "sfSurname", "sfDOB", "sfGender", "sfEmail",
                            "sfTelSTD", "sfTelNo", "sfTelExt", "sfFaxSTD", "sfFaxNo", "sfFaxExt",
                            "readonlybitwise", "Override", "sfEmailType", "sfEmailTypeList",
                            "sfTelephoneType", "sfTelephoneTypeList", "sfFaxType", "sfFaxTypeList",
                            "sfNINumber", "sfCustom", frame::connection("connectionString"),
                            "sSalutation", "sHonours", "iAlternateMandBitwise",
                            "iAlternateViewBitwise", "iAlternateROBitwise"))
      .method(
          "BuildCompany", &address::BuildCompany,
          required("detailsbitwise", "mandatorybitwise", "IsUpdate", "readOnly")
              .optional("sfCompanyName", "sfEmail", "sfTelSTD", "sfTelNo", "sfTelExt", "sfFaxSTD",
                        "sfFaxNo", "sfFaxExt", "readonlybitwise", "Override", "sfEmailType",
                        "sfEmailTypeList", "sfTelephoneType", "sfTelephoneTypeList", "sfFaxType",
                        "sfFaxTypeList", "sfCustom", "sfParentName", "ParentRef", "sfOrgType",
                        "sfOrgTypeList", "sfOrgTypeRef", "sfOrgSts", "sfOrgStsList", "sfOrgStsRef",
                        frame::connection("connectionString"), "showParent", "iHeadCount"))
      .method("BuildGrabDetails", &address::BuildGrabDetails,
              required("detailsbitwise", "emptybitwise")
                  .optional("sfTitle", "sfForename", "sfSurname", "sfDOB", "sfGender", "sfEmail",
                            "sfTelSTD", "sfTelNo", "sfTelExt", "sfFaxSTD", "sfFaxNo", "sfFaxExt",
                            "sfNINumber", "sfEmailType", "sfEmailTypeList", "sfTelephoneType",
                            "sfTelephoneTypeList", "sfFaxType", "sfFaxTypeList",
                            frame::connection("connectionString"), "sfSalutation", "sfHonours",
                            "detailsbitwise1", "emptybitwise1"));
}

// The saving of addresses and their links (src/contacts).
void addRecordMembers(frame::ClassBuilder<address>& members) {
  // The lists of the insert, link and update methods follow the parameter order of their Work
  // methods, which leave the connection string unnamed and so don't read it. Contacts have no
  // IsInvoiceAddress, which shifts what follows: Comments is the 18th argument of
  // InsertIndividualAddress but the 17th of InsertContactAddress. UpdateContactAddress requires
  // the link key ContLocRef, from which the location is found, where the other two require
  // LocationRef and take the link key as an option; Display is therefore 2nd there and 3rd in the
  // others. InvalidateLocation can leave all three keys optional because a key below 1 ends no
  // link.
  members
      .method(
          "AmmendLocation", &address::AmmendLocation,
          required("sfEntityType", "sfSysRef")
              .optional("sfEntLocRef", "sfDisplayName", "sfDifferentiator", "sfAddress1",
                        "sfAddress2", "sfAddress3", "sfTown", "sfCounty", "sfPostcode", "sfCountry",
                        "sfCRef", "sfMain", "sfType", "sfValidator", "sfCheckOnly",
                        "sfInvoiceAddress", "sfLinkToIndRef", "sfLinkToOrgRef", "sfLinkToContRef",
                        "OverrideAction", "sfComments", frame::connection("connectionString")))
      .method("InsertIndividualAddress", &address::InsertIndividualAddress,
              required("individualRef")
                  .optional("Display", "Differentiator", "Address1", "Address2", "Address3", "Town",
                            "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
                            "Region2", "Main", "EditLink", "IsInvoiceAddress", "Comments",
                            frame::connection("connectionString")))
      .method("InsertOrganisationAddress", &address::InsertOrganisationAddress,
              required("organisationRef")
                  .optional("Display", "Differentiator", "Address1", "Address2", "Address3", "Town",
                            "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
                            "Region2", "Main", "EditLink", "IsInvoiceAddress", "Comments",
                            frame::connection("connectionString")))
      .method("InsertContactAddress", &address::InsertContactAddress,
              required("contactRef")
                  .optional("Display", "Differentiator", "Address1", "Address2", "Address3", "Town",
                            "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
                            "Region2", "Main", "EditLink", "Comments",
                            frame::connection("connectionString")))
      .method("CreateIndividualLinkAddress", &address::CreateIndividualLinkAddress,
              required("individualRef", "LocationRef")
                  .optional("AddressType", "Main", "EditLink", "IsInvoiceAddress", "Differentiator",
                            frame::connection("connectionString")))
      .method("CreateOrganisationLinkAddress", &address::CreateOrganisationLinkAddress,
              required("organisationRef", "LocationRef")
                  .optional("AddressType", "Main", "EditLink", "IsInvoiceAddress", "Differentiator",
                            frame::connection("connectionString")))
      .method("CreateContactLinkAddress", &address::CreateContactLinkAddress,
              required("contactRef", "LocationRef")
                  .optional("AddressType", "Main", "EditLink", "Differentiator",
                            frame::connection("connectionString")))
      .method("UpdateIndividualAddress", &address::UpdateIndividualAddress,
              required("LocationRef")
                  .optional("IndLocRef", "Display", "Differentiator", "Address1", "Address2",
                            "Address3", "Town", "County", "Postcode", "Country", "CountryRef",
                            "AddressType", "Region1", "Region2", "Main", "ValidFrom", "ValidTo",
                            "IsInvoiceAddress", "Comments", frame::connection("connectionString")))
      .method("UpdateOrganisationAddress", &address::UpdateOrganisationAddress,
              required("LocationRef")
                  .optional("OrgLocRef", "Display", "Differentiator", "Address1", "Address2",
                            "Address3", "Town", "County", "Postcode", "Country", "CountryRef",
                            "AddressType", "Region1", "Region2", "Main", "ValidFrom", "ValidTo",
                            "IsInvoiceAddress", "Comments", frame::connection("connectionString")))
      .method("UpdateContactAddress", &address::UpdateContactAddress,
              required("ContLocRef")
                  .optional("Display", "Differentiator", "Address1", "Address2", "Address3", "Town",
                            "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
                            "Region2", "Main", "ValidFrom", "ValidTo", "Comments",
                            frame::connection("connectionString")))
      .method("InvalidateLocation", &address::InvalidateLocation,
              optional("sfIndLocRef", "sfOrgLocRef", "sfContLocRef"))
      .method("ChangeLocationOwner", &address::ChangeLocationOwner,
              required("LocationRef", "NewOwnerRef", "EntityType"));
}

// People, organisations and the contacts between them (src/contacts).
void addPartyMembers(frame::ClassBuilder<address>& members) {
  // AddContact requires both an organisationRef and an individualRef, so a caller must have the
  // two parties' keys before joining them; AddOrganisation insists on CompanyName alone and
  // AddIndividual on nothing. In AddIndividual the connection argument is the 14th and Salutation
  // follows it as the 15th. The published spellings differ between entries, such as
  // ExlcudeDirectMailing here and ExcludeDirectM in the other two, or ConectionString and
  // connectionString, so take an argument's name from its own entry.
  members
      .method("AddIndividual", &address::AddIndividual,
              optional("Title", "Forenames", "Surname", "Gender", "DateOfBirth", "Honours",
                       "Status", "Comments", "PreviousSurname", "Overseas", "ExlcudeDirectMailing",
                       "IndividualType", "NINumber", frame::connection("ConectionString"),
                       "Salutation"))
      .method("AddOrganisation", &address::AddOrganisation,
              required("CompanyName")
                  .optional("TradingName", "labelname", "OrganisationType", "OrganisationStatus",
                            "Comments", "Overseas", "HeadOffice", "ExcludeDirectM",
                            frame::connection("connectionString")))
      .method("AddContact", &address::AddContact,
              required("organisationRef", "individualRef")
                  .optional("DisplayName", "JobTitle", "ContactStatus", "ContactType", "ValidFrom",
                            "ValidTo", "MainContact", "MainOrganisation", "ExcludeDirectM", "Rank",
                            frame::connection("connectionString")));
}

// Telephone and fax numbers (src/contacts).
void addTelephoneMembers(frame::ClassBuilder<address>& members) {
  // The two lists are not the same one with a key in front. TelephoneRef moves each shared
  // argument one place on, so TeleType is 1st when inserting and 2nd when updating, and the
  // connection argument 11th and 12th. Inserting also takes contactRef, placed after the
  // connection argument, while updating has no contactRef at all. The owner keys are optional in
  // both, so the argument list alone doesn't make a caller name an owner.
  members
      .method("InsertTelephoneNumber", &address::InsertTelephoneNumber,
              required("TeleType")
                  .optional("individualRef", "organisationRef", "STD", "Number", "Extension",
                            "Main", "ValidFrom", "ValidTo", "Comments",
                            frame::connection("connectionString"), "contactRef"))
      .method(
          "UpdateTelephoneNumber", &address::UpdateTelephoneNumber,
          required("TelephoneRef", "TeleType")
              .optional("individualRef", "organisationRef", "STD", "Number", "Extension", "Main",
                        "ValidFrom", "ValidTo", "Comments", frame::connection("connectionString")));
}

}  // namespace

// The description depends on the class and not on the object: the lambda captures nothing and
// reads no field, so two `address` objects describe themselves alike. The result is a reference,
// so the caller doesn't own it.
const ClassInfo& address::classInfo() const {
  return frame::defineClass<address>([](frame::ClassBuilder<address>& members) {
    // A new group of members needs its own call here; a function that is written above but not
    // called adds nothing to the description.
    addFormMembers(members);
    addRecordMembers(members);
    addPartyMembers(members);
    addTelephoneMembers(members);
  });
}

}  // namespace orvane
