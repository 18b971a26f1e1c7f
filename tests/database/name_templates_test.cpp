/*
 * Checks how the address object builds salutation, label and known-as names, with and without
 * templates stored in app_profile. Each test stores its templates, then calls a method by name
 * through nameOf, which passes the arguments by pointer and returns the name together with the
 * forenames as the call left them. A method reads its template from the database on the way, so it
 * needs a connection string, either given or already current on the thread.
 */
#include <gtest/gtest.h>

#include <string>

#include "fixtures/database_fixture.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
namespace frame = orvane::frame;

class NameTemplates : public orvane::test::DatabaseTest {
 protected:
  // The value goes in as raw SQL, so a test can store NULL; text must bring its own quotes.
  void storeTemplate(const std::string& entry, const std::string& value) {
    exec("INSERT INTO app_profile (section, entry, value) VALUES ('LabelName', '" + entry + "', " +
         value + ")");
  }
};

// Members left out of a braced list are empty strings, so {"Mr", "Smith"} is a person without
// forenames, honour or initials.
struct Person {
  std::string title{}, surname{}, forenames{}, honour{}, initials{};
};

struct NameResult {
  Variant name;
  Variant forenamesAfter;
};

NameResult nameOf(const char* method, const Person& p, const std::string& connection = "") {
  Variant title(p.title), surname(p.surname), forenames(p.forenames), honour(p.honour),
      initials(p.initials), connectionString(connection);
  // The order is fixed by position and must match what the methods expect. They get the variables
  // themselves, so a change to forenames can be seen afterwards.
  Variant* const args[] = {&title, &surname, &forenames, &honour, &initials, &connectionString};
  const Variant name = orvane::create("Orvane.address")->invoke(method, args);
  return {name, forenames};
}

TEST_P(NameTemplates, DefaultsApplyWithoutATemplate) {
  // A blank template, a NULL one and, for KnownAs, none at all must each lead to the default name.
  storeTemplate("Label", "'   '");
  storeTemplate("Salutation", "NULL");
  // The default joins title and surname and leaves no space in front when the title is empty. The
  // known-as name is the text before the first space: "Mary Ann" gives "Mary", while " Mary"
  // starts with a space and gives "". That method also writes the shortened forenames back to its
  // caller.
  const struct {
    const char* method;
    Person person;
    const char* name;
    const char* forenamesAfter;
  } cases[] = {
      {"GetSalutationName", {"Dr", "Jones", "Ann"}, "Dr Jones", "Ann"},
      {"GetSalutationName", {"", "Jones"}, "Jones", ""},
      {"GetLabelName", {"Mrs", "Smith", "Jo Ann"}, "Mrs Smith", "Jo Ann"},
      {"GetKnownAsName", {"Mr", "Smith", "Mary Ann"}, "Mary", "Mary"},
      {"GetKnownAsName", {"Mr", "Smith", " Mary"}, "", ""},
      {"GetKnownAsName", {"Mr", "Smith", ""}, "", ""},
  };
  for (const auto& c : cases) {
    const NameResult result = nameOf(c.method, c.person);
    EXPECT_EQ(result.name, Variant(c.name)) << c.method << " " << c.person.forenames;
    EXPECT_EQ(result.forenamesAfter, Variant(c.forenamesAfter))
        << c.method << " " << c.person.forenames;
  }
}

TEST_P(NameTemplates, StoredTemplatesReplaceTheirPlaceholders) {
  storeTemplate("Salutation", "'Dear <Forename1> <title> <Title>'");
  storeTemplate("KnownAs", "'  Dear <Forename1> (<Initials>)  '");
  storeTemplate("Label", "'<Title> <Forenames> <Surname> <Honours>'");
  const Person mary{"Ms", "Smith", "Mary Ann", "OBE", "M A"};
  const Person noForenames{"Mr", "Smith", "", "", ""};
  // Each method knows its own placeholders, spelt in exact case, so a salutation leaves
  // <Forename1> and <title> alone. Empty values keep the spaces around them, as in "Mr  Smith",
  // but the ends are trimmed. In the last case the title brings in <Surname>, which is replaced
  // later in its turn.
  const struct {
    const char* method;
    Person person;
    const char* name;
  } cases[] = {
      {"GetSalutationName", mary, "Dear <Forename1> <title> Ms"},
      {"GetKnownAsName", mary, "Dear Mary (M A)"},
      {"GetLabelName", mary, "Ms Mary Ann Smith OBE"},
      {"GetLabelName", noForenames, "Mr  Smith"},
      {"GetLabelName", {"<Surname>", "Smith"}, "Smith  Smith"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(nameOf(c.method, c.person).name, Variant(c.name)) << c.method << " " << c.name;
  }
}

TEST_P(NameTemplates, AGivenConnectionStringBecomesTheCurrentOne) {
  const std::string database = connectionString();
  frame::state().CurrentConnectionString = "";
  // The thread has no string at this point, so the call works only through the one it is given,
  // which then stays current.
  EXPECT_EQ(nameOf("GetSalutationName", {"Dr", "Jones"}, database).name, Variant("Dr Jones"));
  EXPECT_EQ(frame::state().CurrentConnectionString, database);

  frame::state().CurrentConnectionString = "";
  try {
    // Even a name that would come from the defaults needs the database, because the template is
    // looked up first.
    nameOf("GetLabelName", {"Dr", "Jones"});
    FAIL() << "a template was read without a connection string";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, -2147467259);
  }
}

// Placeholders are replaced in turn, so each value holding the next placeholder multiplies the
// name; a template's result is capped at 65,535 characters before it is built.
TEST_P(NameTemplates, ANameLongerThanTheCapFailsWithOverflow) {
  // The same template under all three entries lets one loop put every method to the same test.
  for (const char* entry : {"Label", "Salutation", "KnownAs"}) {
    storeTemplate(entry, "'<Title><Title><Title><Title><Title>'");
  }
  const auto times = [](const std::string& part, std::size_t n) {
    std::string text;
    for (std::size_t i = 0; i < n; ++i) text += part;
    return text;
  };
  // Five titles of 100 surnames of 100 forenames of 100 honours: five million characters.
  const Person multiplying{times("<Surname>", 100), times("<Forenames>", 100),
                           times("<Honours>", 100), "x"};
  // Five copies of "é" and 13,107 letters are 65,540 characters long; of "é" and 13,106
  // letters exactly the 65,535 of the cap.
  const Person pastTheCap{"\xC3\xA9" + std::string(13107, 'a')};
  const Person atTheCap{"\xC3\xA9" + std::string(13106, 'a')};
  for (const char* method : {"GetLabelName", "GetSalutationName", "GetKnownAsName"}) {
    for (const Person* person : {&multiplying, &pastTheCap}) {
      try {
        nameOf(method, *person);
        ADD_FAILURE() << method << " built a name past the cap";
      } catch (const orvane::Error& e) {
        EXPECT_EQ(e.number, orvane::err::Overflow) << method;
        EXPECT_EQ(e.description, "Overflow");
      }
    }
    // The cap counts characters, but size() counts bytes. The "é" takes two bytes in UTF-8, so
    // each title has 13,107 characters in 13,108 bytes, and five of them make 65,535 characters in
    // 65,540 bytes.
    EXPECT_EQ(nameOf(method, atTheCap).name.toString().size(), 5u * 13108) << method;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, NameTemplates, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
