#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/framed_object.hpp"

namespace orvane {

// Contact details of people, organisations and contacts: the HTML forms, name and address
// display, and the saving of addresses and their links. Created by "Orvane.address".
class ORVANE_EXPORT address : public FramedObject {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string displayAddressNameWork(std::string& Address1, std::string& Town, std::string& County);
  Variant getInitialsWork(std::string& sInput);
  Variant getSalutationNameWork(std::string& Title, std::string& Surname, std::string& Forenames,
                                std::string& Honour, std::string& Initials,
                                std::string& connectionString);
  Variant getKnownAsNameWork(std::string& Title, std::string& Surname, std::string& Forenames,
                             std::string& Honour, std::string& Initials,
                             std::string& connectionString);
  Variant getLabelNameWork(std::string& Title, std::string& Surname, std::string& Forenames,
                           std::string& Honour, std::string& Initials,
                           std::string& connectionString);
  std::string getFirstWordWork(Variant& sWord);
  Variant addressDropDownListWork(std::string& AddressTypes, std::int32_t& DefaultID,
                                  Optional<std::string>& SelectID, bool& ContainsBoolean,
                                  std::string& ContainsLookupType, std::string& connectionString);
  Variant buildAddressWork(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise,
                           std::string& sfDisplayName, std::string& sfDifferentiator,
                           std::string& sfAdd1, std::string& sfAdd2, std::string& sfAdd3,
                           std::string& sfTown, std::string& sfCounty, std::string& sfPostcode,
                           std::string& sfCountry, std::string& sfCountryRef,
                           std::int32_t& sfDefaultAddrssType, std::string& sfAddressTypeList,
                           Optional<std::string>& sfMain, Optional<bool>& sfShowMain,
                           std::string& sfEntityType, std::int32_t& sfSysRef,
                           std::int32_t& sfLocRef, std::string& sfPafPrefix,
                           std::string& sfComments, std::string& connectionString);
  std::string buildEmailWork(std::string& sfEmail, bool& Main, bool& readOnly,
                             std::int32_t& sfEmailType, std::string& sfEmailTypeList, bool& NoMain,
                             bool& sfContainsBoolean, std::string& sfContainsLookupType,
                             std::string& connectionString);
  Variant buildTelephoneWork(std::int32_t& TelephoneRef, bool& IsNew, std::int32_t& AddType,
                             std::string& IsMain, std::string& sfEmailTypeList,
                             std::string& connectionString, std::string& HTMLNameDifferentiator,
                             bool& mainTurnOffTickBoxOption);
  Variant buildUserWork(std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise,
                        bool& IsUpdate, std::string& readOnly, std::string& sfTitle,
                        std::string& sfForename, std::string& sfSurname, std::string& sfDOB,
                        std::string& sfGender, std::string& sfEmail, std::string& sfTelSTD,
                        std::string& sfTelNo, std::string& sfTelExt, std::string& sfFaxSTD,
                        std::string& sfFaxNo, std::string& sfFaxExt, std::int16_t& readonlybitwise,
                        bool& Override, std::int32_t& sfEmailType, std::string& sfEmailTypeList,
                        std::int32_t& sfTelephoneType, std::string& sfTelephoneTypeList,
                        std::int32_t& sfFaxType, std::string& sfFaxTypeList,
                        std::string& sfNINumber, bool& sfCustom, std::string& connectionString,
                        std::string& sSalutation, std::string& sHonours,
                        std::int16_t& iAlternateMandBitwise, std::int16_t& iAlternateViewBitwise,
                        std::int16_t& iAlternateROBitwise);
  Variant buildCompanyWork(
      std::int16_t& detailsbitwise, std::int16_t& mandatorybitwise, bool& IsUpdate,
      std::string& readOnly, std::string& sfCompanyName, std::string& sfEmail,
      std::string& sfTelSTD, std::string& sfTelNo, std::string& sfTelExt, std::string& sfFaxSTD,
      std::string& sfFaxNo, std::string& sfFaxExt, std::int16_t& readonlybitwise, bool& Override,
      std::int32_t& sfEmailType, std::string& sfEmailTypeList, std::int32_t& sfTelephoneType,
      std::string& sfTelephoneTypeList, std::int32_t& sfFaxType, std::string& sfFaxTypeList,
      bool& sfCustom, std::string& sfParentName, std::int32_t& ParentRef, std::string& sfOrgType,
      std::string& sfOrgTypeList, std::int32_t& sfOrgTypeRef, std::string& sfOrgSts,
      std::string& sfOrgStsList, std::int32_t& sfOrgStsRef, std::string& connectionString,
      std::int32_t& showParent, std::int32_t& iHeadCount);
  Variant buildGrabDetailsWork(
      std::int16_t& detailsbitwise, std::int16_t& emptybitwise, std::string& sfTitle,
      std::string& sfForename, std::string& sfSurname, std::string& sfDOB, std::string& sfGender,
      std::string& sfEmail, std::string& sfTelSTD, std::string& sfTelNo, std::string& sfTelExt,
      std::string& sfFaxSTD, std::string& sfFaxNo, std::string& sfFaxExt, std::string& sfNINumber,
      std::int32_t& sfEmailType, std::string& sfEmailTypeList, std::int32_t& sfTelephoneType,
      std::string& sfTelephoneTypeList, std::int32_t& sfFaxType, std::string& sfFaxTypeList,
      std::string& connectionString, std::string& sfSalutation, std::string& sfHonours,
      std::int16_t& detailsbitwise1, std::int16_t& emptybitwise1);
  std::int32_t ammendLocationWork(
      std::string& sfEntityType, std::int32_t& sfSysRef, std::int32_t& sfEntLocRef,
      std::string& sfDisplayName, std::string& sfDifferentiator, std::string& sfAddress1,
      std::string& sfAddress2, std::string& sfAddress3, std::string& sfTown, std::string& sfCounty,
      std::string& sfPostcode, std::string& sfCountry, std::int32_t& sfCRef, std::string& sfMain,
      std::int32_t& sfType, std::string& sfValidator, bool& sfCheckOnly, bool& sfInvoiceAddress,
      std::int32_t& sfLinkToIndRef, std::int32_t& sfLinkToOrgRef, std::int32_t& sfLinkToContRef,
      std::int32_t& OverrideAction, std::string& sfComments, std::string& connectionString);
  std::int32_t insertIndividualAddressWork(
      std::int32_t& individualRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  std::int32_t insertOrganisationAddressWork(
      std::int32_t& organisationRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  std::int32_t insertContactAddressWork(
      std::int32_t& contactRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::uint8_t& EditLink, std::string& Comments, std::string& connectionString);
  std::int32_t createIndividualLinkAddressWork(std::int32_t& individualRef,
                                               std::int32_t& LocationRef, std::int32_t& AddressType,
                                               std::string& Main, std::uint8_t& EditLink,
                                               bool& IsInvoiceAddress, std::string& Differentiator,
                                               std::string& connectionString);
  std::int32_t createOrganisationLinkAddressWork(std::int32_t& organisationRef,
                                                 std::int32_t& LocationRef,
                                                 std::int32_t& AddressType, std::string& Main,
                                                 std::uint8_t& EditLink, bool& IsInvoiceAddress,
                                                 std::string& Differentiator,
                                                 std::string& connectionString);
  std::int32_t createContactLinkAddressWork(std::int32_t& contactRef, std::int32_t& LocationRef,
                                            std::int32_t& AddressType, std::string& Main,
                                            std::uint8_t& EditLink, std::string& Differentiator,
                                            std::string& connectionString);
  std::int32_t updateIndividualAddressWork(
      std::int32_t& LocationRef, std::int32_t& IndLocRef, std::string& Display,
      std::string& Differentiator, std::string& Address1, std::string& Address2,
      std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
      std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
      std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
      std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  std::int32_t updateOrganisationAddressWork(
      std::int32_t& LocationRef, std::int32_t& OrgLocRef, std::string& Display,
      std::string& Differentiator, std::string& Address1, std::string& Address2,
      std::string& Address3, std::string& Town, std::string& County, std::string& Postcode,
      std::string& Country, std::int32_t& CountryRef, std::int32_t& AddressType,
      std::int32_t& Region1, std::int16_t& Region2, std::string& Main, std::string& ValidFrom,
      std::string& ValidTo, bool& IsInvoiceAddress, std::string& Comments,
      std::string& connectionString);
  std::int32_t updateContactAddressWork(
      std::int32_t& ContLocRef, std::string& Display, std::string& Differentiator,
      std::string& Address1, std::string& Address2, std::string& Address3, std::string& Town,
      std::string& County, std::string& Postcode, std::string& Country, std::int32_t& CountryRef,
      std::int32_t& AddressType, std::int32_t& Region1, std::int16_t& Region2, std::string& Main,
      std::string& ValidFrom, std::string& ValidTo, std::string& Comments,
      std::string& connectionString);
  Variant invalidateLocationWork(std::int32_t& sfIndLocRef, std::int32_t& sfOrgLocRef,
                                 std::int32_t& sfContLocRef);
  bool changeLocationOwnerWork(std::int32_t& LocationRef, std::int32_t& NewOwnerRef,
                               std::string& EntityType);
  std::int32_t addIndividualWork(std::string& Title, std::string& Forenames, std::string& Surname,
                                 std::string& Gender, std::string& DateOfBirth,
                                 std::string& Honours, std::int32_t& Status, std::string& Comments,
                                 std::string& PreviousSurname, std::string& Overseas,
                                 std::string& ExlcudeDirectMailing, std::int32_t& IndividualType,
                                 std::string& NINumber, std::string& ConectionString,
                                 std::string& Salutation);
  std::int32_t addOrganisationWork(std::string& CompanyName, std::string& TradingName,
                                   std::string& labelname, std::int32_t& OrganisationType,
                                   std::int32_t& OrganisationStatus, std::string& Comments,
                                   std::string& Overseas, std::string& HeadOffice,
                                   std::string& ExcludeDirectM, std::string& connectionString);
  std::int32_t addContactWork(std::int32_t& organisationRef, std::int32_t& individualRef,
                              std::string& DisplayName, std::string& JobTitle,
                              std::int32_t& ContactStatus, std::int32_t& ContactType,
                              std::string& ValidFrom, std::string& ValidTo,
                              std::string& MainContact, std::string& MainOrganisation,
                              std::string& ExcludeDirectM, std::int16_t& Rank,
                              std::string& connectionString);
  std::string insertTelephoneNumberWork(std::int32_t& TeleType, std::int32_t& individualRef,
                                        std::int32_t& organisationRef, std::string& STD,
                                        Optional<std::string>& Number, std::string& Extension,
                                        std::string& Main, std::string& ValidFrom,
                                        std::string& ValidTo, std::string& Comments,
                                        std::string& connectionString, std::int32_t& contactRef);
  void updateTelephoneNumberWork(std::int32_t& TelephoneRef, std::int32_t& TeleType,
                                 std::int32_t& individualRef, std::int32_t& organisationRef,
                                 std::string& STD, std::string& Number, std::string& Extension,
                                 std::string& Main, std::string& ValidFrom, std::string& ValidTo,
                                 std::string& Comments, std::string& connectionString);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "address";

  // --- Name and address display ---

  // "Address1, Town, COUNTY" from the non-blank parts, trimmed; empty text when all are blank.
  Checked<&address::displayAddressNameWork> DisplayAddressName{this};
  // The initials of a name, separators kept ("john paul" gives "J P").
  Checked<&address::getInitialsWork> GetInitials{this};
  // The salutation from the site's "Salutation" template ("<Title> <Surname>" when the site stores
  // none or a blank one), trimmed.
  Checked<&address::getSalutationNameWork> GetSalutationName{this};
  // The known-as name from the site's "KnownAs" template; Forenames comes back as its first word.
  Checked<&address::getKnownAsNameWork> GetKnownAsName{this};
  // The label name from the site's "Label" template ("<Title> <Surname>" when the site stores none
  // or a blank one), trimmed.
  Checked<&address::getLabelNameWork> GetLabelName{this};
  // The first word of sWord (up to the first space, trimmed); sWord is rewritten to it.
  Checked<&address::getFirstWordWork> GetFirstWord{this};

  // --- Forms and lookup lists ---

  // A drop-down list of the lookup rows named in AddressTypes, or Empty when none qualifies.
  Checked<&address::addressDropDownListWork> AddressDropDownList{this};
  // The rows of the address entry form; an empty sfCountryRef comes back as the home country's.
  Checked<&address::buildAddressWork> BuildAddress{this};

  // The rows of one e-mail address: its box, its type and its main flag. With SysDebug on a
  // failure is caught and LastError holds it with the trace of the arguments; on success the trace
  // is the success report.
  Checked<&address::buildEmailWork> BuildEmail{this};
  // A table of one telephone or fax number, from the stored record or, IsNew, the caller's type
  // and main flag; a stored reference that matches no row shows empty boxes and no main tick.
  Checked<&address::buildTelephoneWork> BuildTelephone{this};
  // The rows of a person's own details. readOnly comes back as " ReadOnly" or empty text, and an
  // empty sSalutation of a shown salutation row as the salutation proposed from the name.
  Checked<&address::buildUserWork> BuildUser{this};
  // The rows of an organisation's details, then always the hidden "parentref" input. readOnly
  // comes back as " ReadOnly" or empty text.
  Checked<&address::buildCompanyWork> BuildCompany{this};
  // The rows that ask a person for the details the site still lacks: every field selected, or,
  // where its empty-mask bit is set, only while it has no value; empty text when none is asked.
  Checked<&address::buildGrabDetailsWork> BuildGrabDetails{this};

  // --- Address records ---

  // Saves a submitted address form; the key of the address link, -1 when mandatory fields are
  // missing (messages in LastError), 0 when nothing was to be written.
  Checked<&address::ammendLocationWork> AmmendLocation{this};

  // A new location linked to a person; the location key (0 when it could not be stored).
  Checked<&address::insertIndividualAddressWork> InsertIndividualAddress{this};
  // A new location linked to an organisation; the location key.
  Checked<&address::insertOrganisationAddressWork> InsertOrganisationAddress{this};
  // A new location linked to a contact; the location key.
  Checked<&address::insertContactAddressWork> InsertContactAddress{this};

  // An existing location linked to one more person; the new link key (0 when not stored).
  Checked<&address::createIndividualLinkAddressWork> CreateIndividualLinkAddress{this};
  // An existing location linked to one more organisation; the new link key.
  Checked<&address::createOrganisationLinkAddressWork> CreateOrganisationLinkAddress{this};
  // An existing location linked to one more contact; the new link key.
  Checked<&address::createContactLinkAddressWork> CreateContactLinkAddress{this};

  // Rewrites a location and a person's link to it in one batch; LocationRef as passed.
  Checked<&address::updateIndividualAddressWork> UpdateIndividualAddress{this};
  // Rewrites a location and an organisation's link to it in one batch; LocationRef as passed.
  Checked<&address::updateOrganisationAddressWork> UpdateOrganisationAddress{this};
  // Rewrites a contact's link and its location in one batch; the location key found.
  Checked<&address::updateContactAddressWork> UpdateContactAddress{this};
  // Ends the links whose keys are above 0; always Empty.
  Checked<&address::invalidateLocationWork> InvalidateLocation{this};
  // Gives the edit permission of a location to one link and takes it from all others; false
  // when the link does not exist or the entity type is unknown.
  Checked<&address::changeLocationOwnerWork> ChangeLocationOwner{this};

  // --- People, organisations and contacts ---

  // A new person and its membership account: the new individual_ref, or 0 when the database
  // refused the person (then nothing is written). Gender comes back as derived from the title
  // when it was empty; Forenames is stored whole and left as given. A DateOfBirth that is no date
  // fails with 13 before anything is written.
  Checked<&address::addIndividualWork> AddIndividual{this};
  // A new organisation and its membership account: the new organisation_ref, or 0 when the
  // database refused it (then nothing is written). Writes nothing back.
  Checked<&address::addOrganisationWork> AddOrganisation{this};
  // A new contact of a person at an organisation: the new contact_ref, or 0 when the database
  // refused it (then no flag has changed). MainContact and MainOrganisation come back "Y" when the
  // organisation had no current main contact or the person no current main organisation; an
  // empty DisplayName comes back as the person's label name.
  Checked<&address::addContactWork> AddContact{this};

  // --- Telephone numbers ---

  // A new telephone or fax number: its key as text, "False" when the database refused it, "-1"
  // (nothing written) when Number was left out. Made main, it takes the flag from the owner's
  // other numbers of its family (telephone or fax) in the same transaction.
  Checked<&address::insertTelephoneNumberWork> InsertTelephoneNumber{this};
  // Rewrites the columns of a telephone number that its arguments change: -1 (numbers) and
  // "Blank" (texts) leave a column as it is. Fails with 5, writing nothing, when no argument
  // changes anything.
  Checked<&address::updateTelephoneNumberWork> UpdateTelephoneNumber{this};

 private:
  // The first address form an object builds carries the postcode-finder script; later ones don't.
  bool PafScriptPending = true;
};

}  // namespace orvane
