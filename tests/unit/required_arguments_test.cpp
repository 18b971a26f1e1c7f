/*
 * Checks how the number of arguments passed to a script-callable member decides whether the call
 * is accepted. The table kClasses holds the expected counts, and membersOf adds the shared frame
 * members where a class offers them. Both tests walk that table, create one object per class, pass
 * lists of pointers to empty Variants and read the resulting error number through numberOf. One
 * test leaves out required arguments and expects 449; the other passes one argument too many and
 * expects 450, then leaves out the optional ones and expects neither number.
 */
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "orvane/catalogue.hpp"

using orvane::test::failureOf;

namespace {

using orvane::Variant;

// A member as page scripts call it: how many leading arguments a caller must pass and how many
// the member takes in all.
struct Signature {
  const char* member;
  // Required arguments are the leading ones, at positions 0 to required - 1. The count must not
  // exceed total, because the first test uses those positions to index a list of total entries.
  std::size_t required;
  std::size_t total;
};

// The expected interface of one class. The progId is handed to orvane::create and also labels a
// failing check.
struct ClassSignatures {
  const char* progId;
  bool framed;  // offers the frame members besides its own
  std::vector<Signature> members;
};

// The frame members every framed class offers.
const std::vector<Signature> kFrameMembers = {
    {"SysDebug", 1, 1},   {"OnErrorOnly", 1, 1}, {"RemoteHostIP", 1, 1},
    {"Connection", 1, 1}, {"TextID", 1, 1},
};

// The counts are written out by hand, so a member whose parameters change needs its row changed
// too. {"BuildAddress", 2, 22} says that arguments 1 and 2 must be given, 3 to 22 may be left out
// and a 23rd is refused. A row with 0 required arguments gives the first test nothing to do but is
// still checked by the second.
const ClassSignatures kClasses[] = {
    {"Orvane.Helper",
     false,
     {
         {"returnSQLFriendlyString", 1, 1},
         {"returnDisplayFriendlyStringFromSQL", 1, 1},
     }},
    {"Orvane.address",
     true,
     {
         {"DisplayAddressName", 0, 3},
         {"GetInitials", 1, 1},
         {"GetSalutationName", 0, 6},
         {"GetKnownAsName", 0, 6},
         {"GetLabelName", 0, 6},
         {"GetFirstWord", 1, 1},
         {"AddressDropDownList", 1, 6},
         {"BuildAddress", 2, 22},
         {"BuildEmail", 0, 9},
         {"BuildTelephone", 1, 8},
         {"BuildUser", 4, 32},
         {"BuildCompany", 4, 32},
         {"BuildGrabDetails", 2, 26},
         {"AmmendLocation", 2, 24},
         {"InsertIndividualAddress", 1, 19},
         {"InsertOrganisationAddress", 1, 19},
         {"InsertContactAddress", 1, 18},
         {"CreateIndividualLinkAddress", 2, 8},
         {"CreateOrganisationLinkAddress", 2, 8},
         {"CreateContactLinkAddress", 2, 7},
         {"UpdateIndividualAddress", 1, 21},
         {"UpdateOrganisationAddress", 1, 21},
         {"UpdateContactAddress", 1, 19},
         {"InvalidateLocation", 0, 3},
         {"ChangeLocationOwner", 3, 3},
         {"AddIndividual", 0, 15},
         {"AddOrganisation", 1, 10},
         {"AddContact", 2, 13},
         {"InsertTelephoneNumber", 1, 12},
         {"UpdateTelephoneNumber", 2, 12},
     }},
    {"Orvane.MailMerge",
     true,
     {
         {"addMergeField", 2, 2},
         {"addSqlField", 2, 2},
         {"ReturnMergeOptionsList", 0, 0},
         {"ClearMergeList", 0, 0},
         {"ClearSqlList", 0, 0},
         {"GetMergeFields", 1, 3},
         {"GetEmailAddresses", 1, 2},
         {"CheckEmailAddress", 1, 1},
         {"GetIndividualRef", 1, 1},
         {"GetEmailAddress", 1, 1},
         {"BuildEmailText", 3, 5},
     }},
    {"Orvane.dedupe",
     false,
     {
         {"addColumns", 2, 2},
         {"search", 0, 0},
     }},
    {"Orvane.cMD5", false, {{"md5", 1, 1}}},
    {"Orvane.ReportParameterSet",
     false,
     {
         {"LoadReportParameters", 3, 3},
         {"AddParameter", 6, 7},
         {"privAddParameter", 6, 7},
         {"ClearReportParameters", 0, 0},
         {"item", 1, 1},
         {"SaveReportParameters", 0, 0},
     }},
    {"Orvane.ReportPageInstance",
     false,
     {
         {"SavePageInstance", 0, 0},
         {"LoadPageInstance", 2, 2},
         {"AddTempParameter", 2, 2},
         {"PageInstanceTempParameterItem", 1, 1},
         {"RemoveTempParameter", 1, 1},
         {"CheckInstanceTempParameterExists", 1, 1},
     }},
    {"Orvane.Report",
     false,
     {
         {"OriginalParameterItem", 1, 1},
         {"CurrentPageInstance", 0, 0},
         {"SetupReportToRender", 2, 3},
         {"ReportRenderURL", 1, 2},
         {"PageInstanceItem", 1, 1},
         {"LoadReport", 1, 3},
         {"CreateNewPageInstance", 2, 4},
         {"SaveReport", 0, 0},
     }},
    {"Orvane.WordDoc",
     false,
     {
         {"SetOptions", 1, 1},
         {"AddBookmarkField", 2, 2},
         {"AddSqlBookMark", 1, 1},
         {"ClearOptions", 1, 2},
         {"GenerateCPDDocument", 2, 4},
         {"ReturnAddress", 2, 3},
     }},
    {"Orvane.cccheck", false, {{"fCheckCC", 4, 4}}},
    {"Orvane.Encoder",
     false,
     {
         {"fGetKeyMod", 2, 2},
         {"fMakeHex", 2, 2},
         {"fMakeStr", 2, 2},
         {"fSplitInfo", 1, 1},
         {"fZipInfo", 1, 1},
         {"fEncrypt", 2, 2},
         {"fDecrypt", 2, 2},
     }},
    {"Orvane.decrypt", false, {{"fEncryptString", 1, 1}, {"fDecryptString", 1, 1}}},
    {"Orvane.OleDB", false, {{"fAssembleString", 5, 5}}},
    {"Orvane.InIPrefs",
     false,
     {
         {"ProfileSaveItem", 4, 4},
         {"ProfileGetItem", 4, 4},
         {"ProfileDeleteItem", 3, 3},
         {"ProfileDeleteSection", 2, 2},
     }},
    {"Orvane.dllInfo", false, {{"DllPath", 1, 1}, {"VersionInfo", 1, 1}}},
    {"Orvane.orderNumber", false, {{"GetOrderId", 0, 0}}},
};

// Works on a copy, so the table itself stays as written. For Orvane.MailMerge the result holds its
// 11 own members followed by the 5 frame members, 16 in all.
std::vector<Signature> membersOf(const ClassSignatures& c) {
  std::vector<Signature> all = c.members;
  if (c.framed) all.insert(all.end(), kFrameMembers.begin(), kFrameMembers.end());
  return all;
}

// Pointers to every value, as a caller passes its variables.
std::vector<Variant*> pointersTo(std::vector<Variant>& values) {
  // The pointers refer to the elements of the caller's vector, which must therefore outlive them
  // and must not be resized while they are in use.
  std::vector<Variant*> pointers;
  pointers.reserve(values.size());
  for (Variant& v : values) pointers.push_back(&v);
  return pointers;
}

// The list is taken by value: both tests go on using their own list after a call, and it keeps its
// entries whatever invoke does with the copy.
long numberOf(const orvane::ObjectRef& object, const char* member, std::vector<Variant*> args) {
  return failureOf([&] { object->invoke(member, args); }).number;
}

class RequiredArguments : public testing::Test {
 protected:
  // GoogleTest builds a new fixture for each test, so this state is set up before a test's body
  // and torn down after it, never shared between the two tests.
  orvane::test::FirstUseState fresh;
};

// Left out, whether passed as a gap or missing at the end, a required argument fails the call
// before the member runs: none of the arguments given is written back.
TEST_F(RequiredArguments, LeavingOneOutFailsWith449BeforeTheMemberRuns) {
  for (const ClassSignatures& c : kClasses) {
    const orvane::ObjectRef object = orvane::create(c.progId);
    for (const Signature& s : membersOf(c)) {
      // Each required position is left out in turn. With 2 required of 2, left = 0 tries a list
      // with a gap then a value, and an empty list; left = 1 tries a value then a gap, and a list
      // of one value.
      for (std::size_t left = 0; left < s.required; ++left) {
        SCOPED_TRACE(std::string(c.progId) + "." + s.member + " without argument " +
                     std::to_string(left + 1));
        // New values for each position start out Empty, so a value written by the member would
        // show up in the isEmpty check below.
        std::vector<Variant> values(s.total);
        std::vector<Variant*> gap = pointersTo(values);
        gap[left] = nullptr;
        EXPECT_EQ(numberOf(object, s.member, gap), 449);
        for (const Variant& v : values) EXPECT_TRUE(v.isEmpty());

        // Stops just before the gap, so this list has no null entry and is merely too short.
        const std::vector<Variant*> cut(gap.begin(), gap.begin() + left);
        EXPECT_EQ(numberOf(object, s.member, cut), 449);
      }
    }
  }
}

// The arguments after the required ones may be left out, and the member takes no more than its
// parameters: the call fails neither with 449 nor, with all of them given, with 450.
TEST_F(RequiredArguments, TheOthersMayBeLeftOutAndNoMoreAreTaken) {
  for (const ClassSignatures& c : kClasses) {
    const orvane::ObjectRef object = orvane::create(c.progId);
    for (const Signature& s : membersOf(c)) {
      SCOPED_TRACE(std::string(c.progId) + "." + s.member);
      // One value more than the member takes, so that the full list is one too long. A member
      // without parameters is called with one argument here.
      std::vector<Variant> values(s.total + 1);
      std::vector<Variant*> args = pointersTo(values);
      EXPECT_EQ(numberOf(object, s.member, args), 450);

      // Drops the surplus argument, then turns each optional one into a gap. With 1 required of 3
      // the list becomes a value and two gaps.
      args.resize(s.total);
      for (std::size_t i = s.required; i < s.total; ++i) args[i] = nullptr;
      const long withGaps = numberOf(object, s.member, args);
      // The member may really run here, on empty values, and fail for reasons of its own. That is
      // why the two argument-count errors are ruled out instead of success being expected.
      EXPECT_NE(withGaps, 449);
      EXPECT_NE(withGaps, 450);
      // The same optional arguments are now missing at the end instead of being passed as gaps.
      args.resize(s.required);
      EXPECT_NE(numberOf(object, s.member, args), 449);
    }
  }
}

}  // namespace
