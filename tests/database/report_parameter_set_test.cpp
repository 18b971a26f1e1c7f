// The parameter set of a report page: the two-pass load, replacing values, and saving through the
// report procedures, checked on the rows they leave behind.
#include "orvane/report_parameter_set.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/failure.hpp"
#include "fixtures/named_call.hpp"
#include "fixtures/report_fixture.hpp"
#include "fixtures/variant_print.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::ReportParameterSet;
using orvane::Variant;
using orvane::test::callNamed;
using orvane::test::failureOf;

// The tests lean on rows that are there before each one starts. Report 10 defines parameters 3, 5
// and 7; page 40 stores value 505 for definition 5 and 509 for definition 9, and page 41 stores
// nothing. So report_parameter and report_page_instance_parameter both begin with two rows, which
// is the leading 2 in the counts below.
class ReportParameterSets : public orvane::test::ReportTest {
 protected:
  // GoogleTest builds a new fixture object for each test, so a test starts with an empty set
  // unless it loads one.
  std::shared_ptr<ReportParameterSet> set = std::make_shared<ReportParameterSet>();

  void load(int page, int report, const char* context) {
    callNamed(set, "LoadReportParameters",
              {{"theReportPageInstanceRef", page},
               {"theReportRef", report},
               {"theUserContext", context}});
  }
  // No value reference is among the arguments, so an added entry ends up with ParameterRef 0 and
  // counts as not yet stored.
  void add(int definition, const Variant& value, bool userDefined = true) {
    callNamed(set, "AddParameter",
              {{"theParameterDefRef", definition},
               {"theParameterUserDefined", userDefined},
               {"theParameterName", "Added"},
               {"theParameterValue", value},
               {"theParameterPrompt", "Prompt"},
               {"theParameterDataType", 3}});
  }
  // The definition references of the entries in list order, as "3 7 5".
  std::string order() {
    // The blank goes in only when there is text before it, so an empty set gives an empty string
    // and no result ends in a blank.
    std::string refs;
    for (const auto& p : *set)
      refs += (refs.empty() ? "" : " ") + std::to_string(p->ParameterDefinitionRef);
    return refs;
  }
  // The value row a page's cross-reference points at for a definition, as "name|value|context".
  std::string saved(int page, int definition) {
    // The join starts from the cross-reference, so a value row that no page points at cannot
    // satisfy a test.
    return text(
        "SELECT p.parameter_name || '|' || p.parameter_value || '|' || p.parameter_context_ref "
        "FROM report_page_instance_parameter x JOIN report_parameter p ON p.report_parameter_ref "
        "= x.report_parameter_ref WHERE x.report_page_instance_ref = " +
        std::to_string(page) +
        " AND x.report_parameter_definition_ref = " + std::to_string(definition));
  }
};

// The first pass adds the definitions as 3 5 7. The second adds the stored values: 505 removes the
// entry of definition 5 and goes to the end, giving 3 7 5, and 509 follows as 9.
TEST_P(ReportParameterSets, LoadDefinitionsThenStoredValuesThatReplaceAndFollowThem) {
  load(40, 10, "desk");
  // A ref of 0 marks an entry that still holds its definition's default; only values read from
  // report_parameter carry a reference.
  const struct {
    std::int16_t definition;
    std::int16_t ref;
    bool userDefined;
    const char* value;
    const char* passName;
    std::int32_t type;
  } expected[] = {
      {3, 0, false, "Leeds", "town", 3},
      {7, 0, false, "CurrentUser", "who", 3},
      {5, 505, true, "2020-05-01", "since", 6},
      // Stored for the page although its definition belongs to another report.
      {9, 509, false, "nine", "extra", 3},
  };
  // This has to stop the test, because the loop indexes entries() and a shorter list would be read
  // past its end.
  ASSERT_EQ(set->ParameterCount(), 4);
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const auto& e = expected[i];
    const auto& p = set->entries()[i];
    EXPECT_EQ(p->ParameterDefinitionRef, e.definition) << i;
    EXPECT_EQ(p->ParameterRef, e.ref) << e.definition;
    EXPECT_EQ(p->ParameterUserDefined, e.userDefined) << e.definition;
    EXPECT_EQ(p->ParameterValue(), Variant(e.value)) << e.definition;
    EXPECT_EQ(p->ParameterDefPassName, e.passName) << e.definition;
    EXPECT_EQ(p->ParameterDataType, e.type) << e.definition;
    EXPECT_EQ(p->ParameterUserContext(), "desk") << e.definition;
  }
  // The definition fields are the definition's, whatever the stored value says.
  EXPECT_EQ(set->entries()[2]->ParameterDefDefaultValue, "2000-01-01");
  EXPECT_EQ(set->entries()[2]->ParameterDefOrder, 2);
  EXPECT_EQ(set->entries()[2]->ParameterDefPrompt(), "Joined since");

  // A text index is taken as a definition reference and a number as a position counted from 1.
  // Definition 5 stands third in 3 7 5 9, so both reach entries()[2].
  Variant key("5");
  Variant position(std::int16_t{3});
  EXPECT_EQ(set->item(key), set->entries()[2]);
  EXPECT_EQ(set->item(position), set->entries()[2]);
}

TEST_P(ReportParameterSets, AddParameterReplacesTheEntryOfItsDefinitionAndMovesItLast) {
  load(40, 10, "desk");
  add(3, Variant("York"));
  EXPECT_EQ(order(), "7 5 9 3");
  const auto& added = set->entries().back();
  EXPECT_EQ(added->ParameterValue(), Variant("York"));
  EXPECT_EQ(added->ParameterRef, 0) << "an omitted reference is 0";
  EXPECT_EQ(added->ParameterDefPassName, "town");
  EXPECT_EQ(added->ParameterUserContext(), "desk");

  // A definition that has gone since the load: its entry is removed before the look-up fails.
  exec("DELETE FROM report_parameter_definition WHERE report_parameter_definition_ref = 9");
  EXPECT_EQ(failureOf([&] { add(9, Variant("again")); }).number, orvane::err::NoCurrentRecord);
  // The order before the failing call was 7 5 9 3. The old entry 9 is gone and no new one took its
  // place, so a failed AddParameter leaves the set one entry shorter.
  EXPECT_EQ(order(), "7 5 3");
}

// Page 41 has no stored values, so its three entries are defaults with reference 0, and a save
// inserts a row for an entry with reference 0.
TEST_P(ReportParameterSets, SavingValuesNeverStoredInsertsThemAgainEachTime) {
  load(41, 10, "desk");
  set->SaveReportParameters();
  EXPECT_EQ(count("report_parameter"), 2 + 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
  EXPECT_EQ(saved(41, 3), "Town|Leeds|desk");
  EXPECT_EQ(saved(41, 5), "Joined|2000-01-01|desk");

  set->SaveReportParameters();
  // Two rows from the fixture, three from the first save and three from the second. The
  // cross-reference stays at one row for each definition of the page.
  EXPECT_EQ(count("report_parameter"), 2 + 3 + 3);
  EXPECT_EQ(count("report_page_instance_parameter", "report_page_instance_ref = 41"), 3);
  EXPECT_EQ(order(), "3 5 7");
  // A save does not write the new references back into the entries, which is why the second save
  // inserted again. Only another load would pick the references up.
  for (const auto& p : *set) EXPECT_EQ(p->ParameterRef, 0);
}

TEST_P(ReportParameterSets, SavingStoredValuesUpdatesTheirRows) {
  load(40, 10, "desk");
  // Position 2 is definition 5, since the loaded order is 3 7 5 9. The blanks around the date do
  // not reach the table.
  set->entries()[2]->setParameterValue(Variant("  2021-02-03 "));
  set->SaveReportParameters();
  EXPECT_EQ(text("SELECT parameter_value FROM report_parameter WHERE report_parameter_ref = 505"),
            "2021-02-03");
  EXPECT_EQ(saved(40, 5), "Joined|2021-02-03|desk");
  EXPECT_EQ(saved(40, 9), "Extra|nine|desk");
  // Entries 5 and 9 carry references 505 and 509 and are updated in place; 3 and 7 have reference
  // 0 and are inserted, which makes four rows.
  EXPECT_EQ(count("report_parameter"), 2 + 2) << "only the two defaults were inserted";
}

TEST_P(ReportParameterSets, TextsKeepTheirQuotesThroughLoadAndSave) {
  // Inside an SQL literal two quotes stand for one, so the name is stored as O'Neil, while the
  // prompt's four quotes leave two in the table.
  exec(
      "UPDATE report_parameter SET parameter_name = 'O''Neil', parameter_value = 'it''s', "
      "parameter_prompt = 'Who''''s there' WHERE report_parameter_ref = 505");
  // The second round loads what the first one saved, so a quote doubled or dropped on the way out
  // would show in the next reading.
  for (int round = 0; round < 2; ++round) {
    load(40, 10, "Ann's desk");
    Variant key("5");
    const auto joined = set->item(key);
    EXPECT_EQ(joined->ParameterName(), "O'Neil");
    EXPECT_EQ(joined->ParameterValue(), Variant("it's"));
    // A text stored with its quotes doubled reads with single ones, and is then saved that way.
    EXPECT_EQ(joined->ParameterPrompt(), "Who's there");
    set->SaveReportParameters();
    EXPECT_EQ(text("SELECT parameter_name || '|' || parameter_value || '|' || parameter_prompt || "
                   "'|' || parameter_context_ref FROM report_parameter WHERE "
                   "report_parameter_ref = 505"),
              "O'Neil|it's|Who's there|Ann's desk")
        << "round " << round;
  }
  // The user context is written to the cross-reference row as well as to the value row, and its
  // quote has to survive there too.
  EXPECT_EQ(text("SELECT user_context FROM report_page_instance_parameter WHERE "
                 "report_page_instance_ref = 40 AND report_parameter_definition_ref = 5"),
            "Ann's desk");
}

TEST_P(ReportParameterSets, PositionsAndKeysThatAreNotThereFailWithNine) {
  load(40, 10, "desk");
  // The set holds four entries. 0 lies before the first position and 5 after the last, "4" is a
  // definition the set does not have, "x" is no reference at all, and the last index holds no
  // value.
  for (const Variant& index : {Variant(0), Variant(5), Variant("4"), Variant("x"), Variant()}) {
    Variant argument = index;
    EXPECT_EQ(failureOf([&] { set->item(argument); }).number, orvane::err::SubscriptOutOfRange);
  }
}

// Nothing is loaded first, so the call fails before it adds an entry. The method relies on its
// caller to have set up what it works with.
TEST_P(ReportParameterSets, PrivAddParameterOnItsOwnFindsNoConnection) {
  const auto failure = failureOf([&] {
    callNamed(set, "privAddParameter",
              {{"theParameterDefRef", 3},
               {"theParameterUserDefined", false},
               {"theParameterName", "Town"},
               {"theParameterValue", "York"},
               {"theParameterPrompt", ""},
               {"theParameterDataType", 3}});
  });
  EXPECT_EQ(failure.number, orvane::err::ObjectNotSet);
  EXPECT_EQ(set->ParameterCount(), 0);
}

// Both cases start from 3 5 7 after the definitions. In the first, 505 is moved to the end and
// then 40000, stored for definition 7, does not fit in 16 bits; entry 7 is still in place, so 3 7
// 5 remains. In the second, 505 itself fails and nothing has moved.
TEST_P(ReportParameterSets, ValuesThatDoNotFitStopTheLoadKeepingWhatWasAdded) {
  const struct {
    const char* name;
    const char* change;
    long number;
    const char* kept;
  } cases[] = {
      {"reference above 32767",
       "INSERT INTO report_parameter (report_parameter_ref, parameter_name, parameter_value, "
       "parameter_prompt, parameter_user_defined, parameter_value_type, parameter_context_ref) "
       "VALUES (40000, 'Big', 'big', '', '1', 3, ''); "
       "INSERT INTO report_page_instance_parameter VALUES (40, 7, 40000, '')",
       orvane::err::Overflow, "3 7 5"},
      // Stored for definition 5, whose value comes before the one above.
      {"Null type",
       "UPDATE report_parameter SET parameter_value_type = NULL WHERE report_parameter_ref = 505",
       orvane::err::InvalidUseOfNull, "3 5 7"},
  };
  for (const auto& c : cases) {
    // The changes pile up: the row 40000 is still there in the second case, which fails earlier
    // and does not get as far as that row.
    exec(c.change);
    // A new set keeps the entries of the case before out of the order that is checked.
    set = std::make_shared<ReportParameterSet>();
    EXPECT_EQ(failureOf([&] { load(40, 10, "desk"); }).number, c.number) << c.name;
    EXPECT_EQ(order(), c.kept) << c.name;
  }
}

TEST_P(ReportParameterSets, AFailingProcedureEndsTheSaveBeforeAnythingPointsAtIt) {
  load(40, 10, "desk");
  // Without the table the first value cannot be written, so the save fails at definition 3, the
  // head of the list.
  exec("DROP TABLE report_parameter");
  // The report classes keep no trap: the failure reaches the caller with the switch on too.
  orvane::frame::state().CurrentSysDebug = true;
  const orvane::Error failure = failureOf([&] { set->SaveReportParameters(); });
  EXPECT_EQ(failure.number, orvane::err::StatementRejected);
  EXPECT_NE(failure.description.find("report_parameter"), std::string::npos) << failure.description;
  EXPECT_EQ(count("report_page_instance_parameter"), 2);
  // Page 40 had no row for definition 3, so one appearing here would mean the cross-reference was
  // written although its value was not.
  EXPECT_EQ(count("report_page_instance_parameter", "report_parameter_definition_ref = 3"), 0);
}

TEST_P(ReportParameterSets, AnEmptySetSavesNothing) {
  // Report 21 has no definitions and page 62 no stored values, so both passes of the load add
  // nothing.
  load(62, 21, "desk");
  EXPECT_EQ(set->ParameterCount(), 0);
  set->SaveReportParameters();
  EXPECT_EQ(count("report_parameter"), 2);
  EXPECT_EQ(count("report_page_instance_parameter"), 2);
}

// The tests are value-parameterised and run once for each entry of backends(); without this line
// they would have no parameter to run with.
INSTANTIATE_TEST_SUITE_P(Backends, ReportParameterSets, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
