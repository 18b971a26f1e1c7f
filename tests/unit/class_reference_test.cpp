// The class reference a developer reads instead of the sources: every class and member is in it
// with its kind, parameters and contract comment, docs/reference.md is what the program prints,
// and the failures of late binding name what the caller got wrong.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "fixtures/program_run.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;

// The comparison is byte for byte, so binary mode matters: any line end translation would make
// equal texts differ. A missing docs/reference.md reads as an empty string and fails at the
// comparison, not at the open.
TEST(ClassReference, DocsReferenceIsWhatTheProgramPrints) {
  std::ifstream file(ORVANE_SOURCE_DIR "/docs/reference.md", std::ios::binary);
  const std::string written{std::istreambuf_iterator<char>(file), {}};
  const orvane::test::ProgramRun run = orvane::test::runOrvane("classes");
  // A failed run ends the test here and shows its error output, since comparing its partial output
  // would only hide the cause.
  ASSERT_EQ(run.status, 0) << run.err;
  // Comparing inside EXPECT_TRUE keeps a mismatch from printing both whole documents; the message
  // gives the command that rewrites the file.
  EXPECT_TRUE(run.out == written)
      << "docs/reference.md is out of date: build/orvane classes --output docs/reference.md";
}

TEST(ClassReference, EveryClassAndMemberHasAContractComment) {
  for (const std::string& name : orvane::classNames()) {
    // The object made here is a temporary whose reference is gone after this statement, so the
    // loop below relies on class information that outlives the instance it was asked from.
    const orvane::ClassInfo& info = orvane::create(name)->classInfo();
    // An empty member name asks for the comment of the class itself.
    EXPECT_NE(orvane::contractComment(info.name(), ""), "") << name;
    for (const orvane::MemberInfo* member : info.members()) {
      EXPECT_NE(orvane::contractComment(info.name(), member->name), "")
          << name << "." << member->name << ": its header declaration has no comment";
    }
  }
}

TEST(ClassReference, AMemberShowsItsKindParametersAndComment) {
  const struct {
    const char* progId;
    const char* member;
    const char* described;
  } cases[] = {
      {"Orvane.Helper", "returnSQLFriendlyString",
       "returnSQLFriendlyString(theString): method; theString (String, required). The text with "
       "every single quote doubled."},
      {"Orvane.Report", "ReportRenderURL",
       "ReportRenderURL(theGlobalHashKey, ReportPageInstanceRef): method; theGlobalHashKey "
       "(String, required, by reference), ReportPageInstanceRef (Integer, optional, by "
       "reference). The report page's address,"},
      {"Orvane.Report", "Report_REF", "Report_REF: read-only property. The report's reference."},
      {"Orvane.Report", "ReportName", "ReportName: property. The report's name, read as held."},
      // A frame member is described by the class that declares it.
      {"Orvane.address", "LastError",
       "LastError: property. The last failure text, validation message list or success report."},
  };
  // Each expected text is only the beginning of the description, so a longer comment still passes.
  // A description shorter than expected fails the comparison, because substr from position 0 just
  // returns what there is.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.member);
    const orvane::ClassInfo& info = orvane::create(c.progId)->classInfo();
    // The result of find is dereferenced unchecked, so each case must name a member its class
    // really has.
    const std::string described = orvane::describeMember(info, *info.find(c.member));
    EXPECT_EQ(described.substr(0, std::string(c.described).size()), c.described);
  }
  const std::string report = orvane::describeClass(orvane::create("Orvane.Report")->classInfo());
  EXPECT_TRUE(report.starts_with("## Orvane.Report\n\nOne report")) << report;
  EXPECT_NE(report.find("Default member: `PageInstanceItem`"), std::string::npos);
  EXPECT_NE(report.find("Enumerator: `NewEnum`"), std::string::npos);
}

TEST(LateBindingErrors, NameTheMemberAndClassWhileTheDescriptionStaysTheLibrarys) {
  const orvane::ObjectRef report = orvane::create("Orvane.Report");
  // Returns the caught error by value so it can be examined after the handler ends. A call that
  // throws nothing gives number 0 and "no failure", which matches none of the expectations below.
  const auto failure = [](auto call) {
    try {
      call();
    } catch (const orvane::Error& e) {
      return e;
    }
    return orvane::Error(0, "no failure");
  };
  const orvane::Error cases[] = {
      failure([&] { report->invoke("Frobnicate"); }),
      failure([&] { report->put("Frobnicate", Variant(1)); }),
      failure([&] { orvane::create("Orvane.Helper")->invoke(""); }),
      failure([] { orvane::create("Orvane.NoSuchClass"); }),
  };
  const char* says[] = {
      "Object doesn't support this property or method: Orvane.Report has no member 'Frobnicate'",
      "Object doesn't support this property or method: Orvane.Report has no member 'Frobnicate'",
      "Object doesn't support this property or method: Orvane.Helper has no default member",
      "Invalid class string: Orvane.NoSuchClass",
  };
  // The first three cases are member lookups and the fourth is a class lookup, hence i < 3. In
  // each, what() is the fixed description, a colon and the detail, while description holds the
  // fixed part alone.
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(says[i]);
    EXPECT_STREQ(cases[i].what(), says[i]);
    EXPECT_EQ(cases[i].description,
              i < 3 ? "Object doesn't support this property or method" : "Invalid class string");
    EXPECT_EQ(cases[i].number, i < 3 ? orvane::err::NoSuchMember : orvane::err::InvalidClassString);
    EXPECT_EQ(cases[i].source, "Orvane");
  }
}

}  // namespace
