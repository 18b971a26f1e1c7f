// The typed C++ methods are an entry to the library as much as late-bound calls: text that is not
// well-formed UTF-8 is refused with 5 before a method does anything.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "fixtures/failure.hpp"
#include "fixtures/first_use_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/dedupe.hpp"
#include "orvane/helper.hpp"
#include "orvane/mailmerge.hpp"
#include "orvane/report_page_instance.hpp"

namespace {

using orvane::test::failureOf;

// The cast is not checked at run time, so C must be the class the object was created as. The
// reference is good only while something still holds the object.
template <class C>
C& typed(const orvane::ObjectRef& object) {
  return static_cast<C&>(*object);
}

TEST(TypedBoundary, EveryClassRefusesTextThatIsNotUtf8) {
  orvane::test::FirstUseState fresh;
  // C3 announces a two-byte character, but the text ends there, so it is not well-formed.
  const std::string illFormed = "caf\xC3";
  std::string text = illFormed;
  std::string other = "key";
  const auto helper = orvane::create("Orvane.Helper");
  const auto merge = orvane::create("Orvane.MailMerge");
  const auto search = orvane::create("Orvane.dedupe");
  const auto page = orvane::create("Orvane.ReportPageInstance");
  // The calls are stored as closures so that failureOf can run each one and hand back its error.
  // The bad text is the second argument in one case and the first in another, so both positions
  // are covered.
  const struct {
    const char* method;
    std::function<void()> call;
  } cases[] = {
      {"Helper.returnSQLFriendlyString",
       [&] { typed<orvane::Helper>(helper).returnSQLFriendlyString(illFormed); }},
      {"MailMerge.CheckEmailAddress",
       [&] { typed<orvane::MailMerge>(merge).CheckEmailAddress(text); }},
      {"dedupe.addColumns", [&] { typed<orvane::dedupe>(search).addColumns(other, text); }},
      {"ReportPageInstance.AddTempParameter",
       [&] { typed<orvane::ReportPageInstance>(page).AddTempParameter(text, other); }},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(failureOf(c.call).number, orvane::err::InvalidProcedureCall) << c.method;
  }
  // A refused call must leave no trace. The caller's text is unchanged, and the search builds the
  // same SQL as a newly created object, so the well-formed "key" passed alongside was not kept
  // either.
  EXPECT_EQ(text, illFormed);
  EXPECT_EQ(typed<orvane::dedupe>(search).SearchSQL(),
            typed<orvane::dedupe>(orvane::create("Orvane.dedupe")).SearchSQL());
}

}  // namespace
