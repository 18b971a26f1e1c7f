/*
 * Checks that statements with "?" markers, the rows they return and the dialect's SQL pieces
 * behave alike on each backend under test. Values are written with execute and read back with
 * query, both given the fixture's connection string. Values travel beside the statement, while
 * column names and dialect pieces are joined into its text. Failures are caught through failureOf
 * and compared by number.
 */
#include "orvane/records.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

namespace records = orvane::records;
using orvane::Variant;

// Adds nothing to DatabaseTest, but gives the suite a type and name of its own, which TEST_P and
// the instantiation at the end must share.
class Records : public orvane::test::DatabaseTest {};

// Each kind of bound value reaches the column as itself, whatever text it holds: quotes, a
// statement separator and a "?" are data, never statement text.
TEST_P(Records, BoundValuesArriveAsGiven) {
  struct Case {
    const char* column;
    Variant value;
    const char* read;  // the text read back; nullptr for Null
  };
  // Variant() is stored as Null just like Variant::null(), and true is stored as 1. The date has
  // nullptr as its expected text only because it is compared by its parts instead.
  const Case cases[] = {
      {"surname", Variant("O'Neil'); DELETE FROM individual; --"),
       "O'Neil'); DELETE FROM individual; --"},
      {"surname", Variant("what? and ?"), "what? and ?"},
      {"surname", Variant("Zoë Müller"), "Zoë Müller"},
      {"surname", Variant::null(), nullptr},
      {"surname", Variant(), nullptr},
      {"individual_status", Variant(std::int32_t{-42}), "-42"},
      {"individual_status", Variant(std::int16_t{7}), "7"},
      {"individual_status", Variant(true), "1"},
      {"date_of_birth", Variant(orvane::makeDate(1990, 2, 28, 13, 5, 9)), nullptr},
  };
  std::int32_t key = 100;
  for (const Case& c : cases) {
    // Raised before use, so the nine cases get the keys 101 to 109 and each reads back its own
    // row.
    ++key;
    // A column name cannot be bound, so it is joined into the text; it comes from the fixed table
    // above.
    records::execute(
        connectionString(),
        "INSERT INTO individual (individual_ref, " + std::string(c.column) + ") VALUES (?, ?)",
        {Variant(key), c.value});
    const records::Rows rows = records::query(connectionString(),
                                              "SELECT " + std::string(c.column) +
                                                  " AS v FROM individual WHERE "
                                                  "individual_ref = ?",
                                              {Variant(key)});
    // An ASSERT, because the next line reads row 0.
    ASSERT_EQ(rows.size(), 1u) << c.column;
    const Variant& read = rows.at(0, "v");
    // Must come before the nullptr test, which would otherwise expect the date to be Null.
    if (std::string(c.column) == "date_of_birth") {
      const orvane::DateParts p = orvane::splitDate(read.toDate());
      EXPECT_EQ(std::vector<int>({p.year, p.month, p.day, p.hour, p.minute, p.second}),
                std::vector<int>({1990, 2, 28, 13, 5, 9}));
    } else if (c.read == nullptr) {
      EXPECT_TRUE(read.isNull()) << read.typeName();
    } else {
      EXPECT_EQ(read.toString(), c.read);
    }
  }
  // One row per case: had the DELETE in the first surname run as a statement, rows would be
  // missing.
  EXPECT_EQ(count("individual"), 9);
}

// Only the "?" before AS b is a marker. Counting one in a literal or comment would ask for more
// than the single value given. The newline ends the "--" comment, so column c is still read, and
// the doubled quote in it does not end its literal.
TEST_P(Records, MarkersInsideQuotesAndCommentsAreNoMarkers) {
  const records::Rows rows = records::query(
      connectionString(), "SELECT '?' AS a, ? AS b /* ? */ -- ?\n, 'it''s ?' AS c", {"x"});
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows.at(0, "a").toString(), "?");
  EXPECT_EQ(rows.at(0, "b").toString(), "x");
  EXPECT_EQ(rows.at(0, "c").toString(), "it's ?");
}

TEST_P(Records, RefusesWhatCannotBeBoundAndAbsentRowsOrColumns) {
  const std::string& db = connectionString();
  const records::Rows rows = records::query(db, "SELECT 1 AS Mixed_Case");
  EXPECT_EQ(rows.at(0, "mixed_case").toLong(), 1) << "column names ignore letter case";
  struct Case {
    const char* what;
    std::function<void()> action;
    long number;
  };
  // Three numbers are expected: 5 when the values cannot be bound to the markers, 9 for a row or
  // column that is not there, and -2147217900 when the server rejects the statement. The length 3
  // keeps the NUL and the "b" after it in the text. The actions hold db and rows by reference, so
  // both must outlive this table.
  const Case cases[] = {
      {"fewer values than markers", [&] { records::query(db, "SELECT ? AS a", {}); }, 5},
      {"more values than markers", [&] { records::query(db, "SELECT 1 AS a", {1}); }, 5},
      {"a text with a NUL", [&] { records::query(db, "SELECT ? AS a", {std::string("a\0b", 3)}); },
       5},
      {"an object", [&] { records::execute(db, "SELECT ?", {orvane::create("Orvane.Helper")}); },
       5},
      {"no such column", [&] { rows.at(0, "other"); }, 9},
      {"no such row", [&] { rows.at(1, "mixed_case"); }, 9},
      {"a rejected statement", [&] { records::query(db, "SELECT * FROM no_such"); }, -2147217900},
  };
  for (const Case& c : cases)
    EXPECT_EQ(orvane::test::failureOf(c.action).number, c.number) << c.what;
}

TEST_P(Records, DialectPiecesPageAndFormatDates) {
  // Key 1 has no date and keys 2 to 5 have the 2nd to the 5th of January 2000.
  for (std::int32_t key = 1; key <= 5; ++key) {
    records::execute(
        connectionString(), "INSERT INTO individual (individual_ref, date_of_birth) VALUES (?, ?)",
        {Variant(key), key == 1 ? Variant::null() : Variant(orvane::makeDate(2000, 1, key))});
  }
  const records::Dialect dialect(connectionString());
  // All five rows pass the WHERE, the one without a date through IS NULL. page(1, 3) then leaves
  // out the first and gives the next three, refs 2, 3 and 4. The ORDER BY makes that choice
  // certain.
  const records::Rows rows = records::query(
      connectionString(),
      "SELECT individual_ref AS ref, " + dialect.date("date_of_birth") +
          " AS born FROM individual WHERE date_of_birth IS NULL OR date_of_birth < " +
          dialect.now() + " ORDER BY individual_ref" + dialect.page(1, 3));
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows.at(0, "ref").toLong(), 2);
  EXPECT_EQ(rows.at(0, "born").toString(), "02 Jan 2000");
  EXPECT_EQ(rows.at(2, "ref").toLong(), 4);
  const records::Rows empty =
      records::query(connectionString(), "SELECT " + dialect.date("date_of_birth") +
                                             " AS born FROM individual WHERE "
                                             "individual_ref = 1");
  // A Null date is formatted as empty text, so callers can read it without a test for Null.
  EXPECT_EQ(empty.at(0, "born").toString(), "");
}

// Folded texts compare without regard to accents and letter case, on every backend.
TEST_P(Records, FoldedTextsIgnoreAccentsAndLetterCase) {
  const records::Dialect dialect(connectionString());
  struct Case {
    const char* stored;
    const char* typed;
    bool found;
  };
  // Folding turns ü into u, not ue, so "mueller" does not find "Müller".
  const Case cases[] = {
      {"Müller", "muller", true}, {"Chloé", "CHLOE", true},     {"Ní Bhriain", "ni bh", true},
      {"Müller", "Muller", true}, {"Müller", "mueller", false}, {"Müller", "milller", false},
  };
  for (const Case& c : cases) {
    // Both sides must be folded, or a typed accent or capital would still matter. The "%" is part
    // of the bound value and still works as a wildcard after folding, so "ni bh" finds "Ní
    // Bhriain" by its beginning.
    const records::Rows rows =
        records::query(connectionString(),
                       "SELECT 1 AS hit WHERE " + dialect.fold("?") + " LIKE " + dialect.fold("?"),
                       {c.stored, std::string(c.typed) + "%"});
    EXPECT_EQ(!rows.empty(), c.found) << c.stored << " / " << c.typed;
  }
  // Folding keeps Null as Null instead of turning it into empty text.
  EXPECT_TRUE(records::query(connectionString(), "SELECT " + dialect.fold("NULL") + " AS f")
                  .at(0, "f")
                  .isNull());
}

// Runs each Records test once per backend, with the backend's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Backends, Records, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
