/*
 * Lists the twelve address, link and location methods of `address` for a class builder, each with
 * its member pointer, its argument names and, where there are any, the number of required
 * arguments. It is the flat form of the list that addRecordMembers in address_class.cpp writes
 * with `required` and `optional`, with the same methods in the same order. An argument added to
 * one of these methods has to be named in both.
 */
#include "frame/address_members.hpp"

namespace orvane::contacts {

// The number after a list says how many names, counted from the front, a call must give: the 2 of
// AmmendLocation covers sfEntityType and sfSysRef and leaves the other 22 optional.
// InvalidateLocation has no number, as each of its three keys may be left out, while the 3 of
// ChangeLocationOwner makes its whole list required. A required argument can therefore only stand
// before the optional ones.
void addAddressMembers(frame::ClassBuilder<address>& builder) {
  // Where names are set in columns they still read across each row, in the order of the C++
  // parameters. The contact entries are shorter than their siblings: CreateContactLinkAddress
  // lacks IsInvoiceAddress, so Differentiator is its sixth name and not the seventh, and
  // UpdateContactAddress has 19 names against 21, having neither LocationRef nor IsInvoiceAddress.
  builder
      .method("AmmendLocation", &address::AmmendLocation,
              {"sfEntityType",     "sfSysRef",         "sfEntLocRef",    "sfDisplayName",
               "sfDifferentiator", "sfAddress1",       "sfAddress2",     "sfAddress3",
               "sfTown",           "sfCounty",         "sfPostcode",     "sfCountry",
               "sfCRef",           "sfMain",           "sfType",         "sfValidator",
               "sfCheckOnly",      "sfInvoiceAddress", "sfLinkToIndRef", "sfLinkToOrgRef",
               "sfLinkToContRef",  "OverrideAction",   "sfComments",     "connectionString"},
              2)
      .method("InsertIndividualAddress", &address::InsertIndividualAddress,
              {"individualRef", "Display", "Differentiator", "Address1", "Address2", "Address3",
               "Town", "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
               "Region2", "Main", "EditLink", "IsInvoiceAddress", "Comments", "connectionString"},
              1)
      .method("InsertOrganisationAddress", &address::InsertOrganisationAddress,
              {"organisationRef", "Display", "Differentiator", "Address1", "Address2", "Address3",
               "Town", "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
               "Region2", "Main", "EditLink", "IsInvoiceAddress", "Comments", "connectionString"},
              1)
      .method("InsertContactAddress", &address::InsertContactAddress,
              {"contactRef", "Display", "Differentiator", "Address1", "Address2", "Address3",
               "Town", "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
               "Region2", "Main", "EditLink", "Comments", "connectionString"},
              1)
      .method("CreateIndividualLinkAddress", &address::CreateIndividualLinkAddress,
              {"individualRef", "LocationRef", "AddressType", "Main", "EditLink",
               "IsInvoiceAddress", "Differentiator", "connectionString"},
              2)
      .method("CreateOrganisationLinkAddress", &address::CreateOrganisationLinkAddress,
              {"organisationRef", "LocationRef", "AddressType", "Main", "EditLink",
               "IsInvoiceAddress", "Differentiator", "connectionString"},
              2)
      .method("CreateContactLinkAddress", &address::CreateContactLinkAddress,
              {"contactRef", "LocationRef", "AddressType", "Main", "EditLink", "Differentiator",
               "connectionString"},
              2)
      .method("UpdateIndividualAddress", &address::UpdateIndividualAddress,
              {"LocationRef",     "IndLocRef", "Display",          "Differentiator",
               "Address1",        "Address2",  "Address3",         "Town",
               "County",          "Postcode",  "Country",          "CountryRef",
               "AddressType",     "Region1",   "Region2",          "Main",
               "ValidFrom",       "ValidTo",   "IsInvoiceAddress", "Comments",
               "connectionString"},
              1)
      .method("UpdateOrganisationAddress", &address::UpdateOrganisationAddress,
              {"LocationRef",     "OrgLocRef", "Display",          "Differentiator",
               "Address1",        "Address2",  "Address3",         "Town",
               "County",          "Postcode",  "Country",          "CountryRef",
               "AddressType",     "Region1",   "Region2",          "Main",
               "ValidFrom",       "ValidTo",   "IsInvoiceAddress", "Comments",
               "connectionString"},
              1)
      .method("UpdateContactAddress", &address::UpdateContactAddress,
              {"ContLocRef", "Display", "Differentiator", "Address1", "Address2", "Address3",
               "Town", "County", "Postcode", "Country", "CountryRef", "AddressType", "Region1",
               "Region2", "Main", "ValidFrom", "ValidTo", "Comments", "connectionString"},
              1)
      .method("InvalidateLocation", &address::InvalidateLocation,
              {"sfIndLocRef", "sfOrgLocRef", "sfContLocRef"})
      .method("ChangeLocationOwner", &address::ChangeLocationOwner,
              {"LocationRef", "NewOwnerRef", "EntityType"}, 3);
}

}  // namespace orvane::contacts
