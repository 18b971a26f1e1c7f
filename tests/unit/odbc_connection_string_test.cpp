/*
 * Checks what the library does with a connection string before a driver sees it and before a
 * person does. Parsing and formatting are tested as a pair, so that text written from attributes
 * reads back as the same values. Translation goes through expectOdbcForms, which hands toOdbc the
 * familyByName rule for telling drivers apart and compares the complete result. Masking comes in
 * two kinds: secretsOf collects passwords from a connection string for withoutSecrets to remove
 * from some other message, while maskPasswordValues works on one text alone. The tests share no
 * state and may run in any order.
 */
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "db/backends/odbc/connection_string.hpp"
#include "fixtures/failure.hpp"
#include "orvane/error.hpp"

namespace {

namespace odbc = orvane::db::odbc;

// The driver rule handed to toOdbc. It compares exactly, letter case included, so a row must spell
// a driver this way to get that family's keywords. Rows with {PostgreSQL Unicode} still get the
// psqlODBC additions, so the name arrives here without its braces.
odbc::DriverFamily familyByName(std::string_view driver) {
  if (driver == "SQL Server" || driver == "FreeTDS") return odbc::DriverFamily::FreeTds;
  if (driver == "PostgreSQL Unicode") return odbc::DriverFamily::PsqlOdbc;
  // Driver=Other ends here: its string gains no keywords, yet still loses Debug.
  return odbc::DriverFamily::Other;
}

// A connection string as given and the ODBC form toOdbc makes of it.
struct OdbcForm {
  const char* text;
  // Compared as a whole, so the order of keywords, the braces and the closing semicolon all count.
  const char* odbc;
};

// A mismatch does not end the loop, so one run shows every row that differs, each labelled with
// its input.
void expectOdbcForms(std::initializer_list<OdbcForm> forms) {
  for (const OdbcForm& form : forms) {
    EXPECT_EQ(odbc::toOdbc(form.text, familyByName), form.odbc) << form.text;
  }
}

TEST(OdbcConnectionString, ReadsBracedAndQuotedValues) {
  struct Case {
    const char* text;
    // Chooses the quoting rules. With true, single or double quotes enclose a value and a doubled
    // quote stands for one, so 'it''s' reads as it's. With false, quotes are ordinary characters
    // and "x" keeps them; only braces enclose.
    bool oleDb;
    const char* key;
    const char* value;
  };
  // In {a;b}}c} the semicolon does not end the value and }} stands for one brace, which gives
  // a;b}c. Spaces around a key and its value are dropped, and a piece without an equals sign, such
  // as junk, does not disturb the attributes after it.
  const Case cases[] = {
      {"Driver={SQL Server};Server=db1", false, "Driver", "SQL Server"},
      {"PWD={a;b}}c};UID=sa", false, "PWD", "a;b}c"},
      {" UID = sa ;PWD=x", false, "UID", "sa"},
      {"Password=\"it's;here\";User ID=sa", true, "Password", "it's;here"},
      {"Password='say \"hi\"';", true, "Password", "say \"hi\""},
      {"Password='it''s'", true, "Password", "it's"},
      {"Password=\"x\";", false, "Password", "\"x\""},
      {"junk;Server=db1;;", false, "Server", "db1"},
  };
  for (const Case& c : cases) {
    auto attributes = odbc::parseAttributes(c.text, c.oleDb);
    const std::string* value = odbc::findAttribute(attributes, c.key);
    // The next line dereferences the pointer, so a key that is not found has to end the test here.
    ASSERT_NE(value, nullptr) << c.text;
    EXPECT_EQ(*value, c.value) << c.text;
  }
}

TEST(OdbcConnectionString, WritesValuesThatNeedItInBraces) {
  // Braces appear where the bare value would be misread: around a semicolon, an opening brace at
  // the start or a leading space. Within them a closing brace is doubled, so {x} is written as
  // {{x}}}. The closing brace in m}n needs none of this and stays bare.
  EXPECT_EQ(odbc::formatAttributes({{"Server", "db1"},
                                    {"PWD", "a;b"},
                                    {"UID", "{x}"},
                                    {"APP", " padded"},
                                    {"Database", "m}n"}}),
            "Server=db1;PWD={a;b};UID={{x}}};APP={ padded};Database=m}n;");
  // Whichever form formatAttributes picks, parsing must give the same value back, even for braces
  // alone or spaces at both ends.
  for (const char* value : {"a;b}c", "{", "}}", " x ", "plain"}) {
    std::string text = odbc::formatAttributes({{"PWD", value}});
    const std::vector<odbc::Attribute> attributes = odbc::parseAttributes(text);
    EXPECT_EQ(*odbc::findAttribute(attributes, "PWD"), value) << text;
  }
}

TEST(OdbcConnectionString, TranslatesOleDbAndFitsStringsForFreeTds) {
  // OLE DB keywords become their ODBC counterparts, and Persist Security Info is dropped. MSDASQL
  // itself vanishes, leaving the DSN or the unpacked Extended Properties. Strings already in ODBC
  // form keep their spelling, as server= does. TDS_Version=7.4 is added only if the string sets
  // none: the row with 7.3 keeps it. That row also loses Server because it names a Servername,
  // whereas a psqlODBC string keeps both.
  expectOdbcForms({
      {"Provider=SQLOLEDB.1;Persist Security Info=False;Data Source=db1\\live;Initial "
       "Catalog=members;User ID=web;Password=p;w",
       "Driver=SQL Server;Server=db1\\live;Database=members;UID=web;PWD=p;TDS_Version=7.4;"},
      {"Provider=SQLNCLI11;Server=db1,1433;Database=m;Integrated Security=SSPI;Application "
       "Name=site",
       "Driver=SQL Server;Server=db1,1433;Database=m;Trusted_Connection=Yes;APP=site;"
       "TDS_Version=7.4;"},
      {"Provider=MSOLEDBSQL;Data Source=db1;Password=\"a;b\"",
       "Driver=SQL Server;Server=db1;PWD={a;b};TDS_Version=7.4;"},
      {"Provider=MSDASQL.1;DSN=members;UID=web", "DSN=members;UID=web;"},
      {"Provider=MSDASQL;Extended Properties=\"Driver={PostgreSQL Unicode};Servername=h\"",
       "Driver=PostgreSQL Unicode;Servername=h;ConnSettings=set client_encoding to "
       "'UTF8';CommLog=0;Debug=0;"},
      {"Driver=SQL Server;server=db1;uid=u;pwd=p;database=d;",
       "Driver=SQL Server;server=db1;uid=u;pwd=p;database=d;TDS_Version=7.4;"},
      {"Driver={FreeTDS};Servername=live;Server=db1;TDS_Version=7.3",
       "Driver=FreeTDS;Servername=live;TDS_Version=7.3;"},
      {"Driver=PostgreSQL Unicode;Server=h;Servername=h2",
       "Driver=PostgreSQL Unicode;Server=h;Servername=h2;ConnSettings=set client_encoding to "
       "'UTF8';CommLog=0;Debug=0;"},
  });
}

// The drivers' logs hold the whole connection string, password included, in files anyone may
// read, so no connection string may switch them on.
TEST(OdbcConnectionString, DriverLoggingIsSwitchedOff) {
  // For psqlODBC, whatever the string said is removed, in any letter case and under the short keys
  // B2 and b3 too, and zeros are appended. The SQL Server row just loses its dump keywords, and a
  // string with only a DSN loses its logging keywords without gaining zeros.
  expectOdbcForms({
      {"Driver={PostgreSQL Unicode};Servername=h;CommLog=1;Debug=1;PWD=x",
       "Driver=PostgreSQL Unicode;Servername=h;PWD=x;ConnSettings=set client_encoding to "
       "'UTF8';CommLog=0;Debug=0;"},
      {"Driver=PostgreSQL Unicode;B2=1;b3=1;commlog = 1",
       "Driver=PostgreSQL Unicode;ConnSettings=set client_encoding to 'UTF8';CommLog=0;Debug=0;"},
      {"Driver=SQL Server;Server=db1;DumpFile=/tmp/tds.log;DumpFileAppend=1;DebugFlags=0xffff",
       "Driver=SQL Server;Server=db1;TDS_Version=7.4;"},
      {"Provider=MSDASQL;Extended Properties=\"DSN=members;CommLog=1;Debug=1\"", "DSN=members;"},
      {"Driver=Other;Debug=1;Servername=h", "Driver=Other;Servername=h;"},
  });
}

// ConnSettings that name the client encoding keep psqlODBC's connect off the process locale;
// settings a string brings itself stand as they are, and a DSN keeps those registered for it.
TEST(OdbcConnectionString, PsqlOdbcStringsNameTheClientEncodingUnlessTheyBringSettings) {
  // The short key a6 counts as settings of the string's own, so that row gets no ConnSettings but
  // still gets the logging zeros. The value with a semicolon keeps its braces; the added one has
  // no semicolon and goes without.
  expectOdbcForms({
      {"Driver={PostgreSQL Unicode};Servername=h",
       "Driver=PostgreSQL Unicode;Servername=h;ConnSettings=set client_encoding to 'UTF8';"
       "CommLog=0;Debug=0;"},
      {"Driver=PostgreSQL Unicode;ConnSettings={set search_path to m;set datestyle to ISO}",
       "Driver=PostgreSQL Unicode;ConnSettings={set search_path to m;set datestyle to ISO};"
       "CommLog=0;Debug=0;"},
      {"Driver=PostgreSQL Unicode;a6=set search_path to m",
       "Driver=PostgreSQL Unicode;a6=set search_path to m;CommLog=0;Debug=0;"},
      {"DSN=members;UID=web", "DSN=members;UID=web;"},
  });
}

// Behind a transaction pooler psqlODBC prepares on the client only, whatever the string said;
// the library's keyword reaches no driver, and a false value changes nothing.
TEST(OdbcConnectionString, ATransactionPoolerTurnsOffServerSidePrepare) {
  // UseServerSidePrepare=1 gives way to a 0 written last, so the pooler keyword outranks the
  // string's own choice. SQL Server loses the keyword and gets nothing in its place.
  expectOdbcForms({
      {"Driver=PostgreSQL Unicode;Servername=h;transactionpooler=yes;UseServerSidePrepare=1",
       "Driver=PostgreSQL Unicode;Servername=h;ConnSettings=set client_encoding to 'UTF8';"
       "CommLog=0;Debug=0;UseServerSidePrepare=0;"},
      {"Driver=PostgreSQL Unicode;TransactionPooler=0",
       "Driver=PostgreSQL Unicode;ConnSettings=set client_encoding to 'UTF8';CommLog=0;Debug=0;"},
      {"Driver=SQL Server;Server=db1;TransactionPooler=1",
       "Driver=SQL Server;Server=db1;TDS_Version=7.4;"},
  });
}

TEST(OdbcConnectionString, RefusesOtherOleDbProvidersWithoutEchoingTheString) {
  orvane::Error e = orvane::test::failureOf([] {
    odbc::toOdbc("Provider=Microsoft.Jet.OLEDB.4.0;Data Source=x.mdb;Password=Secr3t",
                 familyByName);
  });
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed);
  // The description must name the refused provider, so that the user can tell what to change, but
  // not the password that stood in the same string.
  EXPECT_NE(e.description.find("Microsoft"), std::string::npos) << e.description;
  EXPECT_EQ(e.description.find("Secr3t"), std::string::npos) << e.description;
}

TEST(OdbcConnectionString, MasksEveryPasswordItHolds) {
  // The quotes are part of the value under ODBC rules and enclose it under OLE DB rules, so both
  // "two" with its quotes and the bare two are masked. The empty pwd= adds nothing to look for;
  // otherwise masks would turn up between other letters.
  auto secrets = odbc::secretsOf("UID=sa;PWD={s;1};Password=\"two\";pwd=;");
  EXPECT_EQ(odbc::withoutSecrets("failed for s;1 with \"two\" and two", secrets),
            "failed for **** with **** and ****");
  EXPECT_EQ(odbc::withoutSecrets("nothing to hide", {}), "nothing to hide");
}

TEST(OdbcConnectionString, MasksPasswordValuesWhereverTheyStand) {
  struct Case {
    const char* text;
    const char* masked;
  };
  // A value ends where its own quoting ends: {a;b}};x} is masked up to its last brace, leaving
  // ;Server=y. XPWD and OldPassword are different keys and keep their values, and an empty value
  // gets no mask.
  const Case cases[] = {
      {"Driver=X;UID=u;PWD={a;b}};x};Server=y", "Driver=X;UID=u;PWD=****;Server=y"},
      {"Provider=SQLOLEDB;Password=\"p;w\";User ID=u", "Provider=SQLOLEDB;Password=****;User ID=u"},
      {"pwd = abc", "pwd = ****"},
      {"failed with PWD=abc;UID=u and Password='x''y'",
       "failed with PWD=****;UID=u and Password=****"},
      {"PWD=;UID=u", "PWD=;UID=u"},
      {"XPWD=1;OldPassword=2", "XPWD=1;OldPassword=2"},
      {"no key here", "no key here"},
  };
  for (const Case& c : cases) EXPECT_EQ(odbc::maskPasswordValues(c.text), c.masked) << c.text;
}

// A short password masked wherever its letters occur would spell itself out in the words around
// it, so beyond connection-string values only whole words are masked.
TEST(OdbcConnectionString, MasksOnlyWholeWordsOfAShortPassword) {
  struct Case {
    const char* connectionString;
    const char* message;
    const char* masked;
  };
  // The plural s3cr3ts stays because a letter follows the password. The two UTF-8 bytes of the
  // accented letter count as part of a word as well, so the longer word beginning with the
  // password is left whole.
  const Case cases[] = {
      {"PWD=x", "database \"x\" does not exist", "database \"****\" does not exist"},
      {"PWD=x", "Servername=h;UID=u;PWD=x;", "Servername=h;UID=u;PWD=****;"},
      {"PWD=e", "the role e does not exist", "the role **** does not exist"},
      {"PWD=s3cr3t", "s3cr3ts are s3cr3t.", "s3cr3ts are ****."},
      {"PWD=na\xC3\xAFve", "na\xC3\xAFvely na\xC3\xAFve", "na\xC3\xAFvely ****"},
      {"Password='it''s'", "it's wrong", "**** wrong"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(odbc::withoutSecrets(c.message, odbc::secretsOf(c.connectionString)), c.masked)
        << c.connectionString << ": " << c.message;
  }
}

// A password made of the mask's own characters must not be found again in the masks written for
// it: twelve of them would otherwise multiply a message past any memory.
TEST(OdbcConnectionString, MasksWrittenAreNotMaskedAgain) {
  std::string connectionString;
  for (int i = 0; i < 12; ++i) connectionString += "PWD=*;Password=**;";
  // A lone * and a lone ** each become one mask of four stars, however often the string repeats
  // them. The star in *x has a letter right after it, so it is not a whole word and stays.
  EXPECT_EQ(odbc::withoutSecrets("failed: * and ** or *x", odbc::secretsOf(connectionString)),
            "failed: **** and **** or *x");
}

}  // namespace
