#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/export.hpp"
#include "orvane/framed_object.hpp"

namespace orvane {

// Contact details of people, organisations and contacts: the HTML forms, name and address
// display, and the saving of addresses and their links. Created by "Orvane.address".
class ORVANE_EXPORT address : public FramedObject {
 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "address";

  // --- Name and address display ---

  // "Address1, Town, COUNTY" from the non-blank parts, trimmed; empty text when all are blank.
  std::string DisplayAddressName(std::string& Address1, std::string& Town, std::string& County);
  // The initials of a name, separators kept ("john paul" gives "J P").
  Variant GetInitials(std::string& sInput);
  // The salutation from the site's "Salutation" template ("<Title> <Surname>" when the site stores
  // none or a blank one), trimmed.
  Variant GetSalutationName(std::string& Title, std::string& Surname, std::string& Forenames,
                            std::string& Honour, std::string& Initials,
                            std::string& connectionString);
  // The known-as name from the site's "KnownAs" template; Forenames comes back as its first word.
  Variant GetKnownAsName(std::string& Title, std::string& Surname, std::string& Forenames,
                         std::string& Honour, std::string& Initials, std::string& connectionString);
  // The label name from the site's "Label" template ("<Title> <Surname>" when the site stores none
  // or a blank one), trimmed.
  Variant GetLabelName(std::string& Title, std::string& Surname, std::string& Forenames,
                       std::string& Honour, std::string& Initials, std::string& connectionString);
  // The first word of sWord (up to the first space, trimmed); sWord is rewritten to it.
  std::string GetFirstWord(Variant& sWord);

  // --- Forms and lookup lists ---

  // A drop-down list of the lookup rows named in AddressTypes, or Empty when none qualifies.
  Variant AddressDropDownList(std::string& AddressTypes, std::int32_t& DefaultID,
                              Optional<std::string>& SelectID, bool& ContainsBoolean,
                              std::string& ContainsLookupType, std::string& connectionString);
  // The rows of the address entry form; an empty sfCountryRef comes back as the home country's.
  Variant BuildAddress(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise,
                       std::string& sfDisplayName, std::string& sfDifferentiator,
                       std::string& sfAdd1, std::string& sfAdd2, std::string& sfAdd3,
                       std::string& sfTown, std::string& sfCounty, std::string& sfPostcode,
                       std::string& sfCountry, std::string& sfCountryRef,
                       std::int32_t& sfDefaultAddrssType, std::string& sfAddressTypeList,
                       Optional<std::string>& sfMain, Optional<bool>& sfShowMain,
                       std::string& sfEntityType, std::int32_t& sfSysRef, std::int32_t& sfLocRef,
                       std::string& sfPafPrefix, std::string& sfComments,
                       std::string& connectionString);

  // The rows of one e-mail address: its box, its type and its main flag. With SysDebug on a
  // failure is caught and LastError holds it with the trace of the arguments; on success the trace
  // is the success report.
  std::string BuildEmail(std::string& sfEmail, bool& Main, bool& readOnly,
                         std::int32_t& sfEmailType, std::string& sfEmailTypeList, bool& NoMain,
                         bool& sfContainsBoolean, std::string& sfContainsLookupType,
                         std::string& connectionString);
  // A table of one telephone or fax number, from the stored record or, IsNew, the caller's type
  // and main flag; a stored reference that matches no row shows empty boxes and no main tick.
  Variant BuildTelephone(std::int32_t& TelephoneRef, bool& IsNew, std::int32_t& AddType,
                         std::string& IsMain, std::string& sfEmailTypeList,
                         std::string& connectionString, std::string& HTMLNameDifferentiator,
                         bool& mainTurnOffTickBoxOption);
  // The rows of a person's own details. readOnly comes back as " ReadOnly" or empty text, and an
  // empty sSalutation of a shown salutation row as the salutation proposed from the name.
  Variant BuildUser(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, bool& IsUpdate,
                    std::string& readOnly, std::string& sfTitle, std::string& sfForename,
                    std::string& sfSurname, std::string& sfDOB, std::string& sfGender,
                    std::string& sfEmail, std::string& sfTelSTD, std::string& sfTelNo,
                    std::string& sfTelExt, std::string& sfFaxSTD, std::string& sfFaxNo,
                    std::string& sfFaxExt, std::int16_t& readonlybitwise, bool& Override,
                    std::int32_t& sfEmailType, std::string& sfEmailTypeList,
                    std::int32_t& sfTelephoneType, std::string& sfTelephoneTypeList,
                    std::int32_t& sfFaxType, std::string& sfFaxTypeList, std::string& sfNINumber,
                    bool& sfCustom, std::string& connectionString, std::string& sSalutation,
                    std::string& sHonours, std::int16_t& iAlternateMandBitwise,
                    std::int16_t& iAlternateViewBitwise, std::int16_t& iAlternateROBitwise);
  // The rows of an organisation's details, then always the hidden "parentref" input. readOnly
  // comes back as " ReadOnly" or empty text.
  Variant BuildCompany(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, bool& IsUpdate,
                       std::string& readOnly, std::string& sfCompanyName, std::string& sfEmail,
                       std::string& sfTelSTD, std::string& sfTelNo, std::string& sfTelExt,
                       std::string& sfFaxSTD, std::string& sfFaxNo, std::string& sfFaxExt,
                       std::int16_t& readonlybitwise, bool& Override, std::int32_t& sfEmailType,
                       std::string& sfEmailTypeList, std::int32_t& sfTelephoneType,
                       std::string& sfTelephoneTypeList, std::int32_t& sfFaxType,
                       std::string& sfFaxTypeList, bool& sfCustom, std::string& sfParentName,
                       std::int32_t& ParentRef, std::string& sfOrgType, std::string& sfOrgTypeList,
                       std::int32_t& sfOrgTypeRef, std::string& sfOrgSts, std::string& sfOrgStsList,
                       std::int32_t& sfOrgStsRef, std::string& connectionString,
                       std::int32_t& showParent, std::int32_t& iHeadCount);
  // The rows that ask a person for the details the site still lacks: every field selected, or,
  // where its empty-mask bit is set, only while it has no value; empty text when none is asked.
  Variant BuildGrabDetails(std::int16_t& detailsbitwise, std::int16_t& emptybitwise,
                           std::string& sfTitle, std::string& sfForename, std::string& sfSurname,
                           std::string& sfDOB, std::string& sfGender, std::string& sfEmail,
                           std::string& sfTelSTD, std::string& sfTelNo, std::string& sfTelExt,
                           std::string& sfFaxSTD, std::string& sfFaxNo, std::string& sfFaxExt,
                           std::string& sfNINumber, std::int32_t& sfEmailType,
                           std::string& sfEmailTypeList, std::int32_t& sfTelephoneType,
                           std::string& sfTelephoneTypeList, std::int32_t& sfFaxType,
                           std::string& sfFaxTypeList, std::string& connectionString,
                           std::string& sfSalutation, std::string& sfHonours,
                           std::int16_t& detailsbitwise1, std::int16_t& emptybitwise1);

  // --- Address records ---

  // Saves a submitted address form; the key of the address link, -1 when mandatory fields are
  // missing (messages in LastError), 0 when nothing was to be written.
  std::int32_t AmmendLocation(
      std::string& sfEntityType, std::int32_t& sfSysRef, std::int32_t& sfEntLocRef,
      std::string& sfDisplayName, std::string& sfDifferentiator, std::string& sfAddress1,
      std::string& sfAddress2, std::string& sfAddress3, std::string& sfTown, std::string& sfCounty,
      std::string& sfPostcode, std::string& sfCountry, std::int32_t& sfCRef, std::string& sfMain,
      std::int32_t& sfType, std::string& sfValidator, bool& sfCheckOnly, bool& sfInvoiceAddress,
      std::int32_t& sfLinkToIndRef, std::int32_t& sfLinkToOrgRef, std::int32_t& sfLinkToContRef,
      std::int32_t& OverrideAction, std::string& sfComments, std::string& connectionString);

  // A new location linked to a person; the location key (0 when it could not be stored).
  std::int32_t InsertIndividualAddress(
      std::int32_t& individualRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  // A new location linked to an organisation; the location key.
  std::int32_t InsertOrganisationAddress(
      std::int32_t& organisationRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  // A new location linked to a contact; the location key.
  std::int32_t InsertContactAddress(
      std::int32_t& contactRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, std::string& Comments, std::string& connectionString);

  // An existing location linked to one more person; the new link key (0 when not stored).
  std::int32_t CreateIndividualLinkAddress(std::int32_t& individualRef, std::int32_t& LocationRef,
                                           std::int32_t& AddressType, std::string& Main,
                                           std::uint8_t& EditLink, bool& IsInvoiceAddress,
                                           std::string& Differentiator,
                                           std::string& connectionString);
  // An existing location linked to one more organisation; the new link key.
  std::int32_t CreateOrganisationLinkAddress(std::int32_t& organisationRef,
                                             std::int32_t& LocationRef, std::int32_t& AddressType,
                                             std::string& Main, std::uint8_t& EditLink,
                                             bool& IsInvoiceAddress, std::string& Differentiator,
                                             std::string& connectionString);
  // An existing location linked to one more contact; the new link key.
  std::int32_t CreateContactLinkAddress(std::int32_t& contactRef, std::int32_t& LocationRef,
                                        std::int32_t& AddressType, std::string& Main,
                                        std::uint8_t& EditLink, std::string& Differentiator,
                                        std::string& connectionString);

  // Rewrites a location and a person's link to it in one batch; LocationRef as passed.
  std::int32_t UpdateIndividualAddress(
      std::int32_t& LocationRef, std::int32_t& IndLocRef, std::string& Display,
      std::string& Differentiator, std::string& Address1, std::string& Address2,
      std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
      std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
      std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
      std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  // Rewrites a location and an organisation's link to it in one batch; LocationRef as passed.
  std::int32_t UpdateOrganisationAddress(
      std::int32_t& LocationRef, std::int32_t& OrgLocRef, std::string& Display,
      std::string& Differentiator, std::string& Address1, std::string& Address2,
      std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
      std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
      std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
      std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  // Rewrites a contact's link and its location in one batch; the location key found.
  std::int32_t UpdateContactAddress(std::int32_t& ContLocRef, std::string& Display,
                                    std::string& Differentiator, std::string& Address1,
                                    std::string& Address2, std::string& Address3, std::string& Town,
                                    std::string& County, std::string& Postcode,
                                    std::string& Country, std::int32_t& CountryRef,
                                    std::int32_t& AddressType, std::int32_t& Region1,
                                    std::int16_t& Region2, std::string& Main,
                                    std::string& ValidFrom, std::string& ValidTo,
                                    std::string& Comments, std::string& connectionString);
  // Ends the links whose keys are above 0; always Empty.
  Variant InvalidateLocation(std::int32_t& sfIndLocRef, std::int32_t& sfOrgLocRef,
                             std::int32_t& sfContLocRef);
  // Gives the edit permission of a location to one link and takes it from all others; false
  // when the link does not exist or the entity type is unknown.
  bool ChangeLocationOwner(std::int32_t& LocationRef, std::int32_t& NewOwnerRef,
                           std::string& EntityType);

  // --- People, organisations and contacts ---

  // A new person and its membership account: the new individual_ref, or 0 when the database
  // refused the person (then nothing is written). Gender comes back as derived from the title
  // when it was empty; Forenames is stored whole and left as given. A DateOfBirth that is no date
  // fails with 13 before anything is written.
  std::int32_t AddIndividual(std::string& Title, std::string& Forenames, std::string& Surname,
                             std::string& Gender, std::string& DateOfBirth, std::string& Honours,
                             std::int32_t& Status, std::string& Comments,
                             std::string& PreviousSurname, std::string& Overseas,
                             std::string& ExlcudeDirectMailing, std::int32_t& IndividualType,
                             std::string& NINumber, std::string& ConectionString,
                             std::string& Salutation);
  // A new organisation and its membership account: the new organisation_ref, or 0 when the
  // database refused it (then nothing is written). Writes nothing back.
  std::int32_t AddOrganisation(std::string& CompanyName, std::string& TradingName,
                               std::string& labelname, std::int32_t& OrganisationType,
                               std::int32_t& OrganisationStatus, std::string& Comments,
                               std::string& Overseas, std::string& HeadOffice,
                               std::string& ExcludeDirectM, std::string& connectionString);
  // A new contact of a person at an organisation: the new contact_ref, or 0 when the database
  // refused it (then no flag has changed). MainContact and MainOrganisation come back "Y" when the
  // organisation had no current main contact or the person no current main organisation; an
  // empty DisplayName comes back as the person's label name.
  std::int32_t AddContact(std::int32_t& organisationRef, std::int32_t& individualRef,
                          std::string& DisplayName, std::string& JobTitle,
                          std::int32_t& ContactStatus, std::int32_t& ContactType,
                          std::string& ValidFrom, std::string& ValidTo, std::string& MainContact,
                          std::string& MainOrganisation, std::string& ExcludeDirectM,
                          std::int16_t& Rank, std::string& connectionString);

  // --- Telephone numbers ---

  // A new telephone or fax number: its key as text, "False" when the database refused it, "-1"
  // (nothing written) when Number was left out. Made main, it takes the flag from the owner's
  // other numbers of its family (telephone or fax) in the same transaction.
  std::string InsertTelephoneNumber(std::int32_t& TeleType, std::int32_t& individualRef,
                                    std::int32_t& organisationRef, std::string& STD,
                                    Optional<std::string>& Number, std::string& Extension,
                                    std::string& Main, std::string& ValidFrom, std::string& ValidTo,
                                    std::string& Comments, std::string& connectionString,
                                    std::int32_t& contactRef);
  // Rewrites the columns of a telephone number that its arguments change: -1 (numbers) and
  // "Blank" (texts) leave a column as it is. Fails with 5, writing nothing, when no argument
  // changes anything.
  void UpdateTelephoneNumber(std::int32_t& TelephoneRef, std::int32_t& TeleType,
                             std::int32_t& individualRef, std::int32_t& organisationRef,
                             std::string& STD, std::string& Number, std::string& Extension,
                             std::string& Main, std::string& ValidFrom, std::string& ValidTo,
                             std::string& Comments, std::string& connectionString);

 private:
  // The first address form an object builds carries the postcode-finder script; later ones don't.
  bool PafScriptPending = true;
};

}  // namespace orvane
