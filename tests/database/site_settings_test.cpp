#include "site/site_settings.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "fixtures/database_fixture.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"
#include "orvane/request_scope.hpp"
#include "site/read_cache.hpp"

namespace {

using orvane::Date;
using orvane::Variant;
using orvane::general::GetGlobalSetting;
using orvane::general::GetWebText;
namespace frame = orvane::frame;

class SiteSettings : public orvane::test::DatabaseTest {
 protected:
  // The value is placed between quotes in the SQL, so a quote inside a name or value must arrive
  // doubled: "it''s" is stored as it's. NULL cannot be stored this way.
  void setting(const std::string& name, const std::string& value) {
    exec("INSERT INTO web_config (global_config, setting) VALUES ('" + name + "', '" + value +
         "')");
  }
  // Area and key are quoted here, but value is pasted in as an SQL expression. Callers therefore
  // bring their own quotes, as in "'Town:'", which also lets them pass a bare NULL.
  void label(const std::string& area, const std::string& key, int textId,
             const std::string& value) {
    exec("INSERT INTO web_text (web_text_area, web_text_label, text_id, web_text) VALUES ('" +
         area + "', '" + key + "', " + std::to_string(textId) + ", " + value + ")");
  }
  void labelDisplayMode() { setting("globalShowLabel", "True"); }
};

TEST_P(SiteSettings, GetGlobalSettingConvertsByTypeCode) {
  setting("count", " 12 ");
  setting("flag", "TRUE");
  setting("zero", "0");
  setting("day", "2024-01-31");
  setting("address", "  10.0.0.7  ");
  setting("blank", "   ");
  exec("INSERT INTO web_config (global_config, setting) VALUES ('null', NULL)");
  setting("it''s", "quoted");
  // Type 1 yields a 16-bit integer, 2 a date, 3 text and 4 a boolean; an absent setting gives that
  // type's zero, empty or false value. Text is trimmed, so " 12 " reads as 12 under type 1 and as
  // "12" under type 0. Variants are compared, so the expected integer is built as int16_t.
  const struct {
    const char* name;
    std::int16_t type;
    Variant value;
  } cases[] = {
      {"count", 1, Variant(std::int16_t{12})},
      {"absent", 1, Variant(std::int16_t{0})},
      {"flag", 4, Variant(true)},
      {"zero", 4, Variant(false)},
      {"absent", 4, Variant(false)},
      {"day", 2, Variant(orvane::makeDate(2024, 1, 31))},
      {"absent", 2, Variant(Date{0})},
      {"address", 3, Variant("10.0.0.7")},
      {"absent", 3, Variant("")},
      {"blank", 3, Variant("")},
      {"null", 3, Variant("")},
      {"count", 0, Variant("12")},
      {"absent", 9, Variant(false)},
      {"it's", 3, Variant("quoted")},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetGlobalSetting(c.name, c.type), c.value) << c.name << " as type " << c.type;
  }
}

TEST_P(SiteSettings, GetGlobalSettingFailsOnTextOfAnotherType) {
  setting("word", "abc");
  // Type 3 is left out because "abc" is valid text; only the conversions to number, date and
  // boolean can fail.
  for (std::int16_t type : {1, 2, 4}) {
    try {
      GetGlobalSetting("word", type);
      ADD_FAILURE() << "type " << type << " read \"abc\"";
    } catch (const orvane::Error& e) {
      EXPECT_EQ(e.number, 13) << "type " << type;
      EXPECT_EQ(e.description, "Type mismatch");
    }
  }
}

// Within the span of one form builder a setting is read once; the span's end forgets it, nested
// spans included, so the next call reads what the site holds then. A malformed setting that the
// call does not ask for fails nothing, though every setting is read together.
TEST_P(SiteSettings, ASettingIsReadOnceWithinOneCallOnly) {
  setting("flag", "True");
  setting("word", "abc");
  {
    const orvane::general::ReadSpan call;
    EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(true));
    exec("UPDATE web_config SET setting = 'False' WHERE global_config = 'flag'");
    {
      const orvane::general::ReadSpan nested;
      EXPECT_EQ(GetGlobalSetting("FLAG", 4), Variant(true)) << "names ignore letter case";
    }
    EXPECT_EQ(GetGlobalSetting("flag", 3), Variant("True"));
    EXPECT_EQ(GetGlobalSetting("absent", 1), Variant(std::int16_t{0}));
  }
  EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(false));
}

// A host's request scope keeps labels and settings across calls until it ends; the next request
// sees every edit.
TEST_P(SiteSettings, ARequestScopeKeepsWhatItReadUntilItEnds) {
  setting("flag", "True");
  label("General", "Town", 1, "'Town:'");
  frame::state().CurrentTextID = 1;
  {
    const orvane::RequestScope scope;
    EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(true));
    EXPECT_EQ(GetWebText("General", "Town", "x"), Variant("Town:"));
    exec("UPDATE web_config SET setting = 'False' WHERE global_config = 'flag'");
    exec("UPDATE web_text SET web_text = 'Ville :' WHERE web_text_label = 'Town'");
    EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(true));
    EXPECT_EQ(GetWebText("General", "Town", "x"), Variant("Town:"));
  }
  EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(false));
  EXPECT_EQ(GetWebText("General", "Town", "x"), Variant("Ville :"));
}

// Each span starts from nothing, though it reuses the room of the last one: what the next span
// reads is what the site holds then, whatever order it reads its areas in, and a list a caller
// still holds from the last span keeps its rows.
TEST_P(SiteSettings, ANewSpanSeesEveryEditMadeAfterTheLastOne) {
  setting("flag", "True");
  label("General", "Town", 1, "'Town:'");
  label("Other", "Note", 1, "'A note'");
  frame::state().CurrentTextID = 1;
  const std::string statement = "SELECT global_config FROM web_config ORDER BY global_config";
  std::shared_ptr<const orvane::general::KeptList> held;
  {
    const orvane::general::ReadSpan span;
    EXPECT_EQ(GetWebText("General", "Town", "x"), Variant("Town:"));
    EXPECT_EQ(GetWebText("Other", "Note", "x"), Variant("A note"));
    EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(true));
    held = orvane::general::keptList(statement);
    ASSERT_EQ(held->rows(), 1u);
  }
  exec("UPDATE web_text SET web_text = 'Town or city:' WHERE web_text_label = 'Town'");
  exec("DELETE FROM web_text WHERE web_text_label = 'Note'");
  exec("DELETE FROM web_config");
  setting("other", "1");
  setting("second", "2");
  {
    const orvane::general::ReadSpan span;
    EXPECT_EQ(GetWebText("Other", "Note", "default"), Variant("default"));
    EXPECT_EQ(GetWebText("General", "Town", "x"), Variant("Town or city:"));
    EXPECT_EQ(GetWebText("General", "Note", "default"), Variant("default"));
    EXPECT_EQ(GetGlobalSetting("flag", 4), Variant(false));
    EXPECT_EQ(GetGlobalSetting("second", 1), Variant(std::int16_t{2}));
    const auto list = orvane::general::keptList(statement);
    ASSERT_EQ(list->rows(), 2u);
    EXPECT_EQ(list->value(0, 0), Variant("other"));
    const auto another = orvane::general::keptList("SELECT setting FROM web_config ORDER BY 1");
    ASSERT_EQ(another->rows(), 2u);
    EXPECT_EQ(another->value(1, 0), Variant("2"));
    EXPECT_EQ(orvane::general::keptList(statement)->value(1, 0), Variant("second"));
    ASSERT_EQ(held->rows(), 1u) << "a list held from the last span is not reused";
    EXPECT_EQ(held->value(0, 0), Variant("flag"));
  }
}

// The same answers whether each label is read alone or its whole area at once within a scope.
TEST_P(SiteSettings, GetWebTextPicksTheThreadsTextSet) {
  label("General", "Town", 1, "'Town:'");
  label("General", "Town", 2, "'Ville :'");
  label("General", "Empty", 1, "'[/BLANK]'");
  label("General", "Nothing", 1, "NULL");
  label("General", "Spaces", 1, "'  Spaced  '");
  label("O''Neil", "it''s", 1, "'quoted'");
  const struct {
    std::int32_t textId;
    const char* area;
    const char* key;
    const char* text;
  } cases[] = {
      {1, "General", "Town", "Town:"},      {2, "General", "Town", "Ville :"},
      {0, "General", "Town", "default"},    {1, "general", "TOWN", "Town:"},
      {1, "General", "Empty", ""},          {1, "General", "Nothing", "default"},
      {1, "General", "Missing", "default"}, {1, "O'Neil", "it's", "quoted"},
      {1, "General", "Spaces", "Spaced"},   {2, "GENERAL", "town", "Ville :"},
  };
  for (const bool scoped : {false, true}) {
    std::optional<orvane::RequestScope> scope;
    if (scoped) scope.emplace();
    for (const auto& c : cases) {
      frame::state().CurrentTextID = c.textId;
      EXPECT_EQ(GetWebText(c.area, c.key, "default"), Variant(c.text))
          << c.area << "/" << c.key << " in set " << c.textId << (scoped ? " in a scope" : "");
    }
  }
  EXPECT_EQ(count("web_text"), 6) << "nothing is registered outside label display mode";
}

// An area of many labels, stored in no particular order and with names that share beginnings,
// gives each label its own text, read alone or with the whole area.
TEST_P(SiteSettings, EveryLabelOfALargeAreaFindsItsOwnText) {
  const char* names[] = {"Town",    "town2", "Add",   "Add1",  "add10", "Add 1", "A",
                         "a b",     "Ab",    "Zed",   "Größe", "z",     "Post",  "PostCode",
                         "Postage", "Post ", "Post1", "1",     "10",    "2"};
  for (const char* name : names) label("Area", name, 1, "'text of " + std::string(name) + "'");
  label("Area", "Add", 2, "'other set'");
  frame::state().CurrentTextID = 1;
  for (const bool scoped : {false, true}) {
    std::optional<orvane::RequestScope> scope;
    if (scoped) scope.emplace();
    for (const char* name : names) {
      const std::string trimmed = orvane::text::trim(name);
      EXPECT_EQ(GetWebText("Area", name, "none"), Variant("text of " + trimmed))
          << name << (scoped ? " in a scope" : "");
    }
    for (const char* missing : {"Ad", "Add2", "Tow", "Zeds", "0", ""}) {
      EXPECT_EQ(GetWebText("Area", missing, "none"), Variant("none")) << missing;
    }
  }
}

// Label names of any length, ASCII or not, find their text whatever the letter case of their
// ASCII letters, read alone or with the whole area.
TEST_P(SiteSettings, LabelNamesOfAnyLengthMatchWithoutRegardToCase) {
  const struct {
    std::string stored, asked;
  } cases[] = {
      {"ab", "AB"},
      {"TelephoneType", "telephonetype"},
      {"SixteenLettersXy", "SIXTEENLETTERSXY"},
      {"SeventeenLettersX", "seventeenlettersx"},
      {"Größenangabe", "Größenangabe"},
      {"Straße Nummer", "STRAßE NUMMER"},
      {std::string(70, 'Q'), std::string(70, 'q')},
  };
  for (const auto& c : cases) label("Sized", c.stored, 1, "'of " + c.stored + "'");
  frame::state().CurrentTextID = 1;
  for (const bool scoped : {false, true}) {
    std::optional<orvane::RequestScope> scope;
    if (scoped) scope.emplace();
    for (const auto& c : cases) {
      EXPECT_EQ(GetWebText("Sized", c.asked, "none"), Variant("of " + c.stored))
          << c.asked << (scoped ? " in a scope" : "");
    }
    EXPECT_EQ(GetWebText("Sized", "TelephoneTyp", "none"), Variant("none"));
    EXPECT_EQ(GetWebText("Sized", std::string(69, 'q'), "none"), Variant("none"));
  }
}

// Within a scope label display mode stays as the settings were when the scope read them; the next
// scope, and any call outside one, sees the setting as it is then.
TEST_P(SiteSettings, LabelDisplayModeTurnedOnIsSeenByTheNextScope) {
  setting("globalShowLabel", "False");
  frame::state().CurrentTextID = 1;
  {
    const orvane::RequestScope scope;
    EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("Town"));
    exec("UPDATE web_config SET setting = 'True' WHERE global_config = 'globalShowLabel'");
    EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("Town"));
  }
  EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("(General/Town)Town"));
  {
    const orvane::RequestScope scope;
    EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("(General/Town)Town"));
    exec("UPDATE web_config SET setting = 'False' WHERE global_config = 'globalShowLabel'");
  }
  EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("Town"));
}

TEST_P(SiteSettings, LabelDisplayModeRegistersAMissingLabelOnce) {
  labelDisplayMode();
  label("General", "Town", 2, "'Town:'");
  for (const bool scoped : {false, true}) {
    exec("DELETE FROM web_text WHERE web_text_label <> 'Town'");
    std::optional<orvane::RequestScope> scope;
    if (scoped) scope.emplace();
    frame::state().CurrentTextID = 3;
    for (int call = 0; call < 2; ++call) {
      EXPECT_EQ(GetWebText("General", "Shoe's Size", "Size:"),
                Variant("(General/Shoe's Size)Size:"));
      EXPECT_EQ(GetWebText("General", "SHOE'S SIZE", "Size:"),
                Variant("(General/SHOE'S SIZE)Size:"));
    }
    EXPECT_EQ(count("web_text"), 2) << (scoped ? "in a scope" : "alone");
    EXPECT_EQ(count("web_text",
                    "web_text_area = 'General' AND web_text_label = 'Shoe''s Size' AND "
                    "text_id = 1 AND web_text IS NULL"),
              1);
    EXPECT_EQ(GetWebText("General", "town", "x"), Variant("(General/town)x"));
    EXPECT_EQ(count("web_text"), 2) << "a label stored in another set and letter case is known";
  }
}

// A label whose only row names no text set is known to the area, so it is not registered again.
TEST_P(SiteSettings, ALabelWithoutATextSetIsNotRegisteredAgain) {
  labelDisplayMode();
  exec("INSERT INTO web_text (web_text_area, web_text_label) VALUES ('General', 'Bare')");
  frame::state().CurrentTextID = 1;
  for (const bool scoped : {false, true}) {
    std::optional<orvane::RequestScope> scope;
    if (scoped) scope.emplace();
    EXPECT_EQ(GetWebText("General", "BARE", "x"), Variant("(General/BARE)x"));
    EXPECT_EQ(count("web_text"), 1) << (scoped ? "in a scope" : "alone");
  }
}

TEST_P(SiteSettings, LabelDisplayModeShowsTheVariableMarkers) {
  labelDisplayMode();
  // VAR appears twice in the text and is marked both times, but is listed only once at the end.
  label("Mail", "Greeting", 1, "'Hello [/VAR], [/VAR2] and [/VAR] again'");
  frame::state().CurrentTextID = 1;
  EXPECT_EQ(GetWebText("Mail", "Greeting", ""),
            Variant("(Mail/Greeting)Hello <i>(var)</i><u>[/VAR]</u>, <i>(var2)</i><u>[/VAR2]</u> "
                    "and <i>(var)</i><u>[/VAR]</u> again<br><b><i> VAR available</i></b>"
                    "<br><b><i> VAR2 available</i></b>"));
  // No such label is stored, so the default text gets the markers. Lower-case [/var1] is left
  // alone: only the upper-case form counts as a marker.
  EXPECT_EQ(GetWebText("Mail", "Plain", "[/var1] [/VAR1]"),
            Variant("(Mail/Plain)[/var1] <i>(var1)</i><u>[/VAR1]</u>"
                    "<br><b><i> VAR1 available</i></b>"));

  frame::state().CurrentTextID = 2;
  exec("UPDATE web_config SET setting = 'False' WHERE global_config = 'globalShowLabel'");
  EXPECT_EQ(GetWebText("Mail", "Other", "[/VAR]"), Variant("[/VAR]"))
      << "markers pass through unchanged outside label display mode";
}

TEST_P(SiteSettings, LabelDisplayModeCanBeKeptToOneClientAddress) {
  labelDisplayMode();
  setting("globalLabelsMyIPOnly", "1");
  setting("globalLablesIPAddress", " 10.0.0.7 ");
  // Both sides are compared trimmed: the setting is stored with spaces around it, and the second
  // client has leading ones.
  const struct {
    const char* client;
    bool shown;
  } cases[] = {{"10.0.0.7", true}, {"  10.0.0.7", true}, {"10.0.0.8", false}, {"", false}};
  for (const auto& c : cases) {
    frame::state().CurrentRemoteHostIP = c.client;
    EXPECT_EQ(GetWebText("General", "Town", "Town"),
              Variant(c.shown ? "(General/Town)Town" : "Town"))
        << "client '" << c.client << "'";
  }

  // Restricted to one client with no client address configured, the mode is off for everyone,
  // also for a page that never told its client's address.
  exec("DELETE FROM web_config WHERE global_config = 'globalLablesIPAddress'");
  // An absent text setting reads as "", which equals the empty client address, so a bare
  // comparison of the two would wrongly switch the mode on.
  for (const char* client : {"", "10.0.0.7"}) {
    frame::state().CurrentRemoteHostIP = client;
    EXPECT_EQ(GetWebText("General", "Town", "Town"), Variant("Town"))
        << "client '" << client << "'";
  }
}

// The labels of an area written one after another, as a list's options write them, are what
// GetWebText gives for each: alone or in a scope, in label display mode or not.
TEST_P(SiteSettings, LabelsWrittenInARowAreWhatGetWebTextGives) {
  label("Lookup", "1", 1, "'One'");
  label("Lookup", "2", 1, "'[/BLANK]'");
  label("Lookup", "4", 2, "'Four'");
  frame::state().CurrentTextID = 1;
  for (const bool shown : {false, true}) {
    exec("DELETE FROM web_config");
    setting("globalShowLabel", shown ? "True" : "False");
    for (const bool scoped : {false, true}) {
      std::optional<orvane::RequestScope> scope;
      if (scoped) scope.emplace();
      orvane::general::LabelsOfArea labels("Lookup");
      for (const char* key : {"1", "2", "3", "4"}) {
        std::string written = "<";
        labels.append(written, key, "default");
        EXPECT_EQ(Variant(written), Variant("<" + GetWebText("Lookup", key, "default").toString()))
            << key << (shown ? " shown" : "") << (scoped ? " in a scope" : "");
      }
    }
  }
}

// A list kept for a span gives every value as the row set gives it: texts, numbers and Nulls.
TEST_P(SiteSettings, AKeptListGivesEachValueAsTheRowsDo) {
  exec(
      "INSERT INTO web_config (global_config, setting) VALUES ('a', 'x'), ('b', NULL), "
      "('c', ''), ('d', '42'), ('e', 'Größe')");
  const std::string statement =
      "SELECT global_config, setting, 7, 2.5 FROM web_config ORDER BY global_config";
  std::vector<Variant> direct;
  orvane::db::forEachRow(statement, [&direct](const orvane::db::Rows& row) {
    for (int i = 0; i < row.fieldCount(); ++i) direct.push_back(row.field(i));
  });
  ASSERT_EQ(direct.size(), 20u);
  for (const bool scoped : {false, true}) {
    std::optional<orvane::general::ReadSpan> span;
    if (scoped) span.emplace();
    const auto list = orvane::general::keptList(statement);
    ASSERT_EQ(list->rows(), 5u);
    for (std::size_t row = 0; row < 5; ++row) {
      for (std::size_t column = 0; column < 4; ++column) {
        const Variant& expected = direct[row * 4 + column];
        EXPECT_EQ(list->value(row, column), expected) << row << "," << column;
        const auto text = list->text(row, column);
        if (text) {
          EXPECT_EQ(Variant(*text), expected) << row << "," << column;
        }
      }
    }
  }
}

// Runs every test above once for each entry that backends() returns.
INSTANTIATE_TEST_SUITE_P(Backends, SiteSettings, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
