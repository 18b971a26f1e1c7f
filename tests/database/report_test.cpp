// A report with its pages and definitions: loading, new pages, saving, and the render URL whose
// every value carries a checksum the report page can recompute.
#include "orvane/report.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/report_fixture.hpp"
#include "fixtures/scoped_setting.hpp"
#include "fixtures/variant_print.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "orvane/report_link.hpp"
#include "reports/report_link.hpp"

namespace {

using orvane::Report;
using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;
using orvane::test::readRenderURL;
using orvane::test::ScopedSetting;

// Every test drives one report object by named arguments, as a script would, and reads the result
// back from the object, the database or the URL.
class Reports : public orvane::test::ReportTest {
 protected:
  // GoogleTest builds a new fixture for each test, so each starts with a report that has loaded
  // nothing; repeated loads within one test reuse this same object.
  std::shared_ptr<Report> report = std::make_shared<Report>();

  // Without a context the argument is left out altogether instead of being passed empty, which is
  // how the tests reach the "Unknown" default.
  void load(int reference, const char* context = nullptr) {
    std::vector<std::pair<std::string, Variant>> arguments = {{"theReportRef", reference}};
    if (context != nullptr) arguments.emplace_back("theUserContext", context);
    callNamed(report, "LoadReport", std::move(arguments));
  }
  // Unlike load, this also makes the given page the current one, so a test that needs
  // CurrentPageInstance or a URL without a page reference starts here.
  void setup(int reference, int page) {
    callNamed(report, "SetupReportToRender",
              {{"theReportRef", reference}, {"theReportPageRef", page}});
  }
  // A negative page leaves the argument out, while 0 is passed on and also means the current page.
  // That keeps both ways of asking for the current page testable.
  std::string url(const std::string& key, int page = -1) {
    std::vector<std::pair<std::string, Variant>> arguments = {{"theGlobalHashKey", key}};
    if (page >= 0) arguments.emplace_back("ReportPageInstanceRef", page);
    return callNamed(report, "ReportRenderURL", std::move(arguments)).result.toString();
  }
  // The page references in list order, as "41 40".
  std::string pages() {
    std::string refs;
    for (const auto& page : *report) {
      refs += (refs.empty() ? "" : " ") + std::to_string(page->ReportPageInstanceRef());
    }
    return refs;
  }
};

TEST_P(Reports, LoadReadsTheReportEveryPageAndEveryDefinition) {
  load(10);
  EXPECT_EQ(report->Report_REF(), 10);
  EXPECT_EQ(report->ReportName, "Members by town");
  EXPECT_EQ(report->ReportFileNameOld(), "town.rpt");
  EXPECT_EQ(report->ReportFileNameNew(), "town_v2.rpt");
  EXPECT_EQ(report->ReportStatus, orvane::rsRepStatusPaused);
  // Without a user context the report and every page it loads work as "Unknown".
  EXPECT_EQ(report->ReportUserContext, "Unknown");
  EXPECT_EQ(pages(), "41 40") << "in the order of their page numbers";
  for (const auto& page : *report) {
    EXPECT_EQ(page->ReportPageUserContext(), "Unknown");
    for (const auto& parameter : *page->ParameterSet()) {
      EXPECT_EQ(parameter->ParameterUserContext(), "Unknown");
    }
  }
  EXPECT_EQ(report->OriginalParameterCount(), 3);
  // Text is looked up as a key and a number as a position counted from one: "5" finds the second
  // definition although there are only three, and the number 3 below finds the last.
  Variant key("5");
  const auto joined = report->OriginalParameterItem(key);
  EXPECT_EQ(joined->ParameterPassName, "since");
  EXPECT_EQ(joined->ParameterName, "Joined");
  EXPECT_EQ(joined->ReportRef, 10);
  EXPECT_EQ(joined->ParameterOrder, 2);
  Variant third(3);
  EXPECT_EQ(report->OriginalParameterItem(third)->ReportParameterDefinitionRef, 7);

  // Loading again on the same object replaces the user context, and the pages loaded with it take
  // the new one.
  load(10, "desk");
  EXPECT_EQ(report->ReportUserContext, "desk");
  Variant first(1);
  EXPECT_EQ(report->PageInstanceItem(first)->ReportPageUserContext(), "desk");
}

TEST_P(Reports, StatusIsZeroWhenNewTheLoadedOneAfterALoadAndUnknownAfterAFailedOne) {
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{0}));
  // The definition list comes with the first load.
  EXPECT_EQ(failureOf([&] { report->OriginalParameterCount(); }).number, orvane::err::ObjectNotSet);
  load(10);
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{2}));
  // A failed load does not bring back what was there before: the object keeps the reference asked
  // for, while the name and pages of report 10 are gone.
  EXPECT_EQ(failureOf([&] { load(99); }).number, orvane::err::NoCurrentRecord);
  EXPECT_EQ(report->get("ReportStatus"), Variant(std::int32_t{99}));
  EXPECT_EQ(report->Report_REF(), 99);
  EXPECT_EQ(report->ReportName, "");
  EXPECT_EQ(report->PageInstanceCount(), 0);
  // This is zero, where the same call before any load failed with ObjectNotSet: even a failed load
  // leaves a definition list behind, an empty one.
  EXPECT_EQ(report->OriginalParameterCount(), 0);
}

TEST_P(Reports, PagesAndDefinitionsThatAreNotThereFailWithNine) {
  load(10);
  // The report is loaded but not set up, so it has no current page and a URL without a page
  // reference has nothing to render. The other calls miss by an unknown reference (77), a position
  // past the two pages (3) or a key that is not in the list ("42", "4").
  const std::vector<std::function<void()>> calls = {
      [&] { report->CurrentPageInstance(); },
      [&] { url("s3cret"); },
      [&] { url("s3cret", 77); },
      [&] {
        Variant index(3);
        report->PageInstanceItem(index);
      },
      [&] {
        Variant index("42");
        report->PageInstanceItem(index);
      },
      [&] {
        Variant index("4");
        report->OriginalParameterItem(index);
      },
  };
  for (std::size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(failureOf(calls[i]).number, orvane::err::SubscriptOutOfRange) << "call " << i;
  }
}

TEST_P(Reports, ANewPageIsNumberedPastTheHighestAndBecomesTheLastAndCurrentOne) {
  // No load comes first: the call reads report 10 itself, which is why the count below is its two
  // stored pages plus the new one.
  callNamed(report, "CreateNewPageInstance", {{"theReportRef", 10}, {"thePageName", "Fresh"}});
  ASSERT_EQ(report->PageInstanceCount(), 3);
  const auto created = report->pageInstances().back();
  // Numbering goes on from the highest page number and not from the count, which would give 3
  // here.
  EXPECT_EQ(created->PageReportRef, 5);
  EXPECT_EQ(created->PageName(), "Fresh");
  EXPECT_EQ(report->CurrentPageInstance(), created);
  const std::string reference = std::to_string(created->ReportPageInstanceRef());
  EXPECT_EQ(text("SELECT page_name || '|' || page_report_ref || '|' || context_user FROM "
                 "report_page_instance WHERE report_page_instance_ref = " +
                 reference),
            "Fresh|5|Unknown")
      << "saved again with the whole report, in the report's user context";

  // The whole report was saved: every default of every page is now a stored value.
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = " + reference), 3);
  // Page 41 ends up with one value for each of the three definitions. Page 40 has four, because it
  // also holds a value named "extra" that no definition covers.
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 40"), 4);
  // Two values were stored before; the save adds 3 for the new page, 3 for page 41 and the 2 that
  // page 40 lacked. The total of 10 matches the 3 + 3 + 4 rows counted above.
  EXPECT_EQ(count("report_parameter"), 2 + 3 + 3 + 2);

  // The new page is current, so 0 renders it with the default values. A checksum depends on the
  // value and the key, not on the position: CurrentUser is third here and second on page 40, yet
  // carries the same one.
  EXPECT_EQ(url("s3cret", 0),
            "/reports/render.asp?town=Leeds&PCheckSum1=97c277049ac84ccba9a206780eb1f01d"
            "&since=2000%2D01%2D01&PCheckSum2=603c98c731de98d9ee5563d848e258e0"
            "&who=CurrentUser&PCheckSum3=92330bf4a34a2663c6b1f9399be6f96f&ParamCount=3");
}

TEST_P(Reports, APageNumberPastSixteenBitsFailsBeforeAnythingIsWritten) {
  // 32767 is the largest signed 16-bit number, so the next page would need 32768.
  exec(
      "UPDATE report_page_instance SET page_report_ref = 32767 WHERE report_page_instance_ref = "
      "40");
  const orvane::Error failure = failureOf([&] {
    callNamed(report, "CreateNewPageInstance", {{"theReportRef", 10}, {"thePageName", "Fresh"}});
  });
  EXPECT_EQ(failure.number, orvane::err::Overflow);
  // Both tables are counted because a failure halfway could leave a page without values, or values
  // without a page.
  EXPECT_EQ(count("report_page_instance"), 4);
  EXPECT_EQ(count("report_parameter"), 2);
}

TEST_P(Reports, SaveWritesTheNameAndStatusAndEveryPage) {
  load(10, "desk");
  report->ReportName = "Members' list";
  report->ReportStatus = orvane::rsRepStatusActive;
  // Saving twice shows that the second save updates the rows of the first; if it inserted again,
  // page 41 would have 6 values below instead of 3. The apostrophe in the name checks that it
  // reaches the database intact.
  report->SaveReport();
  report->SaveReport();
  EXPECT_EQ(text("SELECT report_name || '|' || report_status FROM report WHERE report_ref = 10"),
            "Members' list|1");
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
}

TEST_P(Reports, RenderURLsGiveEachValueEncodedWithItsChecksum) {
  setup(20, 60);
  // The letter case differs on purpose from the stored value CurrentUser, which this temporary
  // parameter is to replace.
  std::string key = "CURRENTuser";
  std::string value = "Zo\u00eb & co.";
  report->CurrentPageInstance()->AddTempParameter(key, value);
  // Letters are sent as single bytes of the code page, so the e with diaeresis is %EB and not the
  // UTF-8 pair %C3%AB. An ampersand within a value becomes %26, or it would start a new parameter.
  EXPECT_EQ(url("s3cret"),
            "/r?words=two+words&PCheckSum1=c7e0439e9f5e64389c8c281ff02a9cf6"
            // "[/NULL]" is sent empty, its checksum that of the key alone.
            "&none=&PCheckSum2=33e1b232a4e6fa0028a6670753749a17"
            // Only the upper-case form stands for no value.
            "&lower=%5B%2Fnull%5D&PCheckSum3=641236d974d92e6838dabb84b433ab94"
            // A value naming a temporary parameter of the page, in any letter case, is replaced.
            "&who=Zo%EB+%26+co%2E&PCheckSum4=635373f9bc57d80d526a2ae6b9962b11"
            // The euro sign is 0x80 in the code page; the omega is not in it.
            "&sym=5%80+%3D+100%25%2B%u03A9&PCheckSum5=683367aaefe9b3ff36d6ce903a9120b7"
            "&ParamCount=5");

  setup(21, 62);
  // With no parameters the count is still sent, and its ampersand directly follows the question
  // mark.
  EXPECT_EQ(url("s3cret"), "/empty?&ParamCount=0");
}

TEST_P(Reports, RenderURLsRenderTheGivenPageOrTheCurrentOne) {
  setup(10, 41);
  // The order is not that of the definitions: "since" is defined second but follows "who" here,
  // with page 40's own date in place of the default 2000-01-01.
  EXPECT_EQ(url("s3cret", 40),
            "/reports/render.asp?town=Leeds&PCheckSum1=97c277049ac84ccba9a206780eb1f01d"
            "&who=CurrentUser&PCheckSum2=92330bf4a34a2663c6b1f9399be6f96f"
            "&since=2020%2D05%2D01&PCheckSum3=0108cb4fd2da2076c30d1e15442f82b9"
            "&extra=nine&PCheckSum4=bb309dfb9cccda40517b3c43fbc88732&ParamCount=4");
  // Page 40 has just been rendered, yet 0 still gives page 41: naming a page for one URL does not
  // make it current.
  EXPECT_EQ(url("s3cret", 0), url("s3cret", 41));
  EXPECT_EQ(report->CurrentPageInstance()->ReportPageInstanceRef(), 41);
}

TEST_P(Reports, EveryChecksumVerifiesWithTheKeyWhateverTheKeyAndValuesHold) {
  setup(20, 60);
  std::string key = "currentuser";
  // The value mixes the characters that separate a query, a literal percent sign and plus, and
  // characters inside and outside the code page, one of them beyond 16 bits.
  std::string value = "a=b&c%d+e f\u00e9\u20ac\u6f22\U0001F600";
  report->CurrentPageInstance()->AddTempParameter(key, value);
  // In the order the URL gives them; the second is empty because "[/NULL]" is sent as no text.
  const std::string expected[] = {"two words", "", "[/null]", value, "5\u20ac = 100%+\u03a9"};
  for (const std::string hashKey : {"s3cret", "k&=%+ \u00e9\u20ac\u03a9", ""}) {
    const std::string rendered = url(hashKey);
    // An empty key has to be skipped, since searching for empty text finds it at position 0 in any
    // URL.
    if (!hashKey.empty()) {
      EXPECT_EQ(rendered.find(hashKey), std::string::npos) << "the key never travels";
    }
    const orvane::test::RenderedURL read = readRenderURL(rendered, hashKey);
    EXPECT_EQ(read.address, "/r");
    EXPECT_EQ(read.count, 5);
    ASSERT_EQ(read.parameters.size(), 5u) << rendered;
    for (std::size_t i = 0; i < 5; ++i) {
      EXPECT_EQ(read.parameters[i].value, expected[i]) << rendered;
      EXPECT_TRUE(read.parameters[i].verified) << i << " " << rendered;
    }
    // The counter-check: with one letter added to the key the first checksum must fail, so the
    // reader is not simply accepting everything.
    EXPECT_FALSE(readRenderURL(rendered, hashKey + "x").parameters[0].verified);
  }
}

// A signed link verifies only as it was issued, until it expires, under any key the site holds.
TEST_P(Reports, SignedLinksVerifyOnlyAsIssuedUntilTheyExpire) {
  setup(10, 41);
  // Rendered before the signature setting is in force, this is the unsigned URL that each signed
  // one below must begin with.
  const std::string plain = url("s3cret", 40);
  const std::string plainQuery = plain.substr(plain.find('?') + 1);
  ScopedSetting scheme("ORVANE_REPORT_SIGNATURE", "hmac-sha256");
  ScopedSetting lifetime("ORVANE_REPORT_LINK_LIFETIME", "600");
  // The first key in the list signs and all of them verify, so a new key can go in front while
  // links signed under the old one keep working.
  const std::string bothKeys = "k2:new secret,k1:old secret";

  struct Case {
    std::string what;
    // Applied to the query alone, without the address, between issuing the link and checking it.
    std::function<std::string(std::string)> alter;
    std::string signingKeys;
    std::string verifyingKeys;
    std::int64_t later;  // seconds after the link's expiry time at which it is checked
    // Part of the expected failure text; empty means that the link must verify.
    std::string failure;
  };
  // Only the first match is replaced, and a query without the text comes back unchanged. The inner
  // lambda captures by copy because it outlives this call's arguments.
  const auto replace = [](std::string from, std::string to) {
    return [=](std::string query) {
      const std::size_t at = query.find(from);
      if (at != std::string::npos) query.replace(at, from.size(), to);
      return query;
    };
  };
  const std::string since = "&since=2020%2D05%2D01&PCheckSum3=0108cb4fd2da2076c30d1e15442f82b9";
  const std::string changed = "the signature does not match";
  // Several cases keep every value beside its own checksum, so only the signature can tell.
  // "dropped" also lowers the count from 4 to 3 to stay consistent, and "swapped" moves each
  // checksum along with its value. "as issued" is checked at the expiry second itself and passes;
  // "expired" is one second later and fails.
  const Case cases[] = {
      {"as issued", [](std::string q) { return q; }, bothKeys, bothKeys, 0, ""},
      {"a rotated key: signed under the old one", [](std::string q) { return q; }, "k1:old secret",
       bothKeys, 0, ""},
      {"dropped",
       [&](std::string q) {
         return replace("ParamCount=4", "ParamCount=3")(replace(since, "")(q));
       },
       bothKeys, bothKeys, 0, changed},
      {"renamed", replace("&who=", "&requestedBy="), bothKeys, bothKeys, 0, changed},
      {"swapped",
       replace("town=Leeds&PCheckSum1=97c277049ac84ccba9a206780eb1f01d&who=CurrentUser"
               "&PCheckSum2=92330bf4a34a2663c6b1f9399be6f96f",
               "town=CurrentUser&PCheckSum1=92330bf4a34a2663c6b1f9399be6f96f&who=Leeds"
               "&PCheckSum2=97c277049ac84ccba9a206780eb1f01d"),
       bothKeys, bothKeys, 0, changed},
      {"repeated", replace("&ParamCount=4", since + "&ParamCount=4"), bothKeys, bothKeys, 0,
       changed},
      {"count changed", replace("ParamCount=4", "ParamCount=5"), bothKeys, bothKeys, 0, changed},
      {"expiry moved", replace("&Expires=", "&Expires=9"), bothKeys, bothKeys, 0, changed},
      {"expired", [](std::string q) { return q; }, bothKeys, bothKeys, 1, "the link expired at"},
      {"another key", [](std::string q) { return q; }, "k3:another", bothKeys, 0,
       "a key this site does not hold"},
      {"a retired key", [](std::string q) { return q; }, bothKeys, "k1:old secret", 0,
       "a key this site does not hold"},
      {"the key's id with another secret", [](std::string q) { return q; }, "k2:forged", bothKeys,
       0, changed},
      {"no signature", [](std::string q) { return q.substr(0, q.find("&Signature=")); }, bothKeys,
       bothKeys, 0, "carries no signature"},
      {"no expiry", replace("&Expires=", "&Expired="), bothKeys, bothKeys, 0, "incomplete"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string issued;
    std::int64_t from = 0, to = 0;
    {
      // The signing keys hold for this block only, so that the check further down runs under its
      // own list, as on a site whose keys have changed since.
      ScopedSetting keys("ORVANE_REPORT_HMAC_KEYS", c.signingKeys);
      // The clock may move on while the link is made, so its expiry is tested against a reading
      // from before and one from after.
      from = orvane::reports::unixNow();
      issued = url("s3cret", 40);
      to = orvane::reports::unixNow();
    }
    ASSERT_TRUE(issued.starts_with(plain)) << issued;
    const std::string signedPart = issued.substr(plain.size());
    // The id is what stands before the first colon, so "k2:new secret,k1:old secret" gives k2, the
    // key expected to sign.
    const std::string keyId = c.signingKeys.substr(0, c.signingKeys.find(':'));
    ASSERT_TRUE(signedPart.starts_with("&ReportRef=10&PageRef=40&Expires=")) << signedPart;
    const std::size_t keyAt = signedPart.find("&KeyId=");
    // 33 is the length of the prefix just asserted: 13 for the report, 11 for the page and 9 for
    // "&Expires=". Changing either reference to another number of digits changes it.
    const std::int64_t expires = std::stoll(signedPart.substr(33, keyAt - 33));
    EXPECT_GE(expires, from + 600);
    EXPECT_LE(expires, to + 600);
    const std::string signature = "&KeyId=" + keyId + "&Signature=";
    ASSERT_EQ(signedPart.compare(keyAt, signature.size(), signature), 0) << signedPart;
    // A SHA-256 result is 32 bytes, 64 characters in hexadecimal, and nothing may follow it.
    EXPECT_EQ(signedPart.size(), keyAt + signature.size() + 64);

    ScopedSetting keys("ORVANE_REPORT_HMAC_KEYS", c.verifyingKeys);
    // The time is an argument, so expiry can be tested without waiting.
    const orvane::ReportLinkCheck check =
        orvane::checkReportLink(c.alter(issued.substr(issued.find('?') + 1)), expires + c.later);
    if (c.failure.empty()) {
      EXPECT_TRUE(check.valid()) << check.failure;
      EXPECT_EQ(check.reportRef, 10);
      EXPECT_EQ(check.pageRef, 40);
      // The check hands back the query without the signed part, exactly as the unsigned URL had
      // it.
      EXPECT_EQ(check.parameters, plainQuery);
    } else {
      EXPECT_NE(check.failure.find(c.failure), std::string::npos) << check.failure;
    }
  }
}

TEST_P(Reports, SigningSettingsThatCannotWorkFailNamingTheSettingAndNoKey) {
  setup(10, 41);
  struct Case {
    std::string scheme, keys, lifetime, named;
  };
  // Each case spoils one setting and leaves the other two usable, so the error can only be about
  // the one named. The key lists fail for being empty, lacking an id, repeating an id, and having
  // an ampersand in an id.
  const Case cases[] = {
      {"md5", "k1:hidden", "900", "ORVANE_REPORT_SIGNATURE"},
      {"hmac-sha256", "", "900", "ORVANE_REPORT_HMAC_KEYS"},
      {"hmac-sha256", "hidden", "900", "ORVANE_REPORT_HMAC_KEYS"},
      {"hmac-sha256", "k1:hidden,k1:x", "900", "ORVANE_REPORT_HMAC_KEYS"},
      {"hmac-sha256", "k&1:hidden", "900", "ORVANE_REPORT_HMAC_KEYS"},
      {"hmac-sha256", "k1:hidden", "0", "ORVANE_REPORT_LINK_LIFETIME"},
  };
  for (const Case& c : cases) {
    ScopedSetting scheme("ORVANE_REPORT_SIGNATURE", c.scheme);
    ScopedSetting keys("ORVANE_REPORT_HMAC_KEYS", c.keys);
    ScopedSetting lifetime("ORVANE_REPORT_LINK_LIFETIME", c.lifetime);
    // The settings are read when a URL is rendered, so that is where a bad one shows.
    const orvane::Error e = failureOf([&] { url("s3cret", 40); });
    EXPECT_EQ(e.number, 5) << c.named;
    EXPECT_NE(e.description.find(c.named), std::string::npos) << e.description;
    // "hidden" is the secret in these lists, and an error text may end up in a log or on a page.
    // It must stay out even where the entry has no id and is all secret.
    EXPECT_EQ(e.description.find("hidden"), std::string::npos) << e.description;
  }
}

TEST_P(Reports, NewEnumWalksThePagesInListOrder) {
  load(10);
  const orvane::ObjectRef pagesSeen = report->get("NewEnum").toObject();
  EXPECT_EQ(pagesSeen->get("Count"), Variant(2));
  Variant second(2);
  // invoke takes pointers to its arguments, so pointing the slot at another variant is enough for
  // the next call.
  Variant* arguments[] = {&second};
  // Item counts from one and the list from zero, so item 2 is element 1; the comparison asks for
  // the same object, not an equal copy.
  EXPECT_EQ(pagesSeen->invoke("Item", arguments).toObject(), report->pageInstances()[1]);
  Variant third(3);
  arguments[0] = &third;
  EXPECT_EQ(failureOf([&] { pagesSeen->invoke("Item", arguments); }).number,
            orvane::err::SubscriptOutOfRange);
}

// Page scripts index a report (`rpt(1)`) and walk it with for-each; both reach the pages in list
// order, and a class without a default member still answers 438.
TEST_P(Reports, TheDefaultMemberAndTheEnumeratorReachThePages) {
  load(10);
  Variant second(2);
  Variant* arguments[] = {&second};
  // An empty member name calls the default member, which is what `rpt(2)` in a script comes down
  // to.
  EXPECT_EQ(report->invoke("", arguments).toObject(), report->pageInstances()[1]);
  EXPECT_EQ(report->classInfo().enumerator()->name, "NewEnum");

  const orvane::ObjectRef set = orvane::create("Orvane.ReportParameterSet");
  callNamed(set, "AddParameter",
            {{"theParameterDefRef", 3},
             {"theParameterUserDefined", false},
             {"theParameterName", "Region"},
             {"theParameterValue", "North"},
             {"theParameterPrompt", "Region"},
             {"theParameterDataType", 1}});
  Variant first(1);
  arguments[0] = &first;
  EXPECT_EQ(set->invoke("", arguments).toObject(), set->invoke("item", arguments).toObject());
  // The two abilities are separate: this set has a default member but nothing for for-each to
  // walk.
  EXPECT_EQ(set->classInfo().enumerator(), nullptr);

  const orvane::ObjectRef helper = orvane::create("Orvane.Helper");
  // The argument is still the valid first index, so the failure comes from the missing default
  // member and not from what was passed.
  EXPECT_EQ(failureOf([&] { helper->invoke("", arguments); }).number, orvane::err::NoSuchMember);
}

// Runs every test above once for each backend, so expected texts and counts must hold on all of
// them.
INSTANTIATE_TEST_SUITE_P(Backends, Reports, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
