/*
 * Checks bit masks and the text helpers for names and addresses against tables of inputs and
 * expected results. The mask table calls a free function, while the other tests use a fixture that
 * holds the address object. GetFirstWord is called both directly and by name through invoke, and
 * both ways must give the same result and leave the same value in the argument.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "fixtures/first_use_state.hpp"
#include "forms/bit_set.hpp"
#include "orvane/address.hpp"
#include "orvane/catalogue.hpp"

namespace {

using orvane::Variant;

// The mask 6 is 4 + 2, so bit 4 is set and bit 8 is not. In 16 bits -1 has every bit set, and
// -32768 only the sign bit.
TEST(BitSet, TestsTheSharedBits) {
  const struct {
    std::int16_t mask, bit;
    bool set;
  } cases[] = {{6, 4, true}, {6, 8, false}, {-1, 2048, true}, {0, 4, false}, {-32768, 4, false}};
  for (const auto& c : cases) {
    EXPECT_EQ(orvane::general::BitSet(c.mask, c.bit), c.set) << c.mask << " & " << c.bit;
  }
}

class NameDisplayTest : public testing::Test {
 protected:
  // Declared before names_, so it is built first and destroyed last; keep this order.
  orvane::test::FirstUseState fresh_;
  orvane::address names_;
};

// Parts are trimmed and blank ones bring no comma. Only the county is put in capitals, accented
// letters included, so "london" keeps its small letter.
TEST_F(NameDisplayTest, DisplayAddressNameJoinsTheNonBlankParts) {
  const struct {
    std::string address1, town, county, name;
  } cases[] = {
      {"12 High Street ", "Leeds", "west yorkshire", "12 High Street, Leeds, WEST YORKSHIRE"},
      {"", "london", "surrey", "london, SURREY"},
      {"   ", " Leeds ", "", "Leeds"},
      {" ", "", "  ", ""},
      {"1 Rue Zoë", "", "côte-d'or", "1 Rue Zoë, CÔTE-D'OR"},
  };
  for (auto c : cases) {
    EXPECT_EQ(names_.DisplayAddressName(c.address1, c.town, c.county), c.name) << c.name;
  }
}

// The expected texts are the first character, then each separator with the character after it. Two
// blanks in "Anne  Marie" therefore give three, and "-" counts both as first character and as
// separator. Without a separator nothing is raised: "john" gives "j".
TEST_F(NameDisplayTest, GetInitialsKeepsSeparatorsAndRaisesCaseOnlyAfterOne) {
  const struct {
    std::string input, initials;
  } cases[] = {
      {"john paul", "J P"},
      {"Mary-Jane", "M-J"},
      {"J.R.", "J.R."},
      {"john", "j"},
      {"Anne ", "A "},
      {"Anne  Marie", "A   M"},
      {"", ""},
      {"a", "a"},
      {"-", "--"},
      {"élise anne", "É A"},
      {"anne élise", "A É"},
  };
  for (auto c : cases) {
    EXPECT_EQ(names_.GetInitials(c.input), Variant(c.initials)) << c.input;
  }
}

// The argument ends up holding the result, except that the number 42 keeps its type while the
// result is the text "42". A leading blank makes the first word empty.
TEST_F(NameDisplayTest, GetFirstWordRewritesItsArgument) {
  const struct {
    Variant word, result, after;
  } cases[] = {
      {Variant("John "), Variant("John"), Variant("John")},
      {Variant("Mary Ann Smith"), Variant("Mary"), Variant("Mary")},
      {Variant(" Mary"), Variant(""), Variant("")},
      {Variant("John"), Variant("John"), Variant("John")},
      {Variant(""), Variant(""), Variant("")},
      {Variant(), Variant(""), Variant("")},
      {Variant::null(), Variant(""), Variant("")},
      {Variant(std::int32_t{42}), Variant("42"), Variant(std::int32_t{42})},
  };
  const auto object = orvane::create("Orvane.address");
  for (const auto& c : cases) {
    Variant direct = c.word;
    EXPECT_EQ(Variant(names_.GetFirstWord(direct)), c.result) << c.word.typeName();
    EXPECT_EQ(direct, c.after) << c.word.typeName();

    // Starts again from the table's value, because the direct call has already rewritten its own
    // copy.
    Variant bound = c.word;
    Variant* args[] = {&bound};
    EXPECT_EQ(object->invoke("GetFirstWord", args), c.result) << "late bound " << c.word.typeName();
    EXPECT_EQ(bound, c.after) << "late bound " << c.word.typeName();
  }
}

}  // namespace
