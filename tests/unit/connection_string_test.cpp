/*
 * Checks which connection strings openConnection accepts, who reports the failure and what the
 * error text reveals. Most tests go through openFailure, which turns the thrown error into a value
 * whose number, description and SQL state can be compared. Strings holding a password share one
 * marker text, so a search for it shows whether a description repeats its input.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "db/backend.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;

// Number 0 with "opened" stands for a connection that succeeded, and that connection is closed at
// once because nothing keeps it. Exceptions of other types pass through and fail the test.
orvane::Error openFailure(const std::string& connectionString) {
  try {
    db::openConnection(connectionString);
  } catch (const orvane::Error& e) {
    return e;
  }
  return orvane::Error(0, "opened");
}

TEST(ConnectionString, EmptyTextCannotConnect) {
  orvane::Error e = openFailure("");
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed);
  EXPECT_NE(e.description.find("No connection string"), std::string::npos) << e.description;
}

TEST(ConnectionString, UnknownFormsListTheAcceptedOnesWithoutEchoingTheText) {
  // Three blanks are not treated as empty text: they get the list of accepted forms. In the last
  // string "Driver=" lies inside a braced password, so it must not count as a keyword.
  for (const char* text :
       {"Server=db1;User ID=sa;Password=Secr3t!", "   ", "postgres://u:Secr3t!@h/d",
        "Data Source=db1;Password={Secr3t!;Driver=x}"}) {
    orvane::Error e = openFailure(text);
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << text;
    EXPECT_NE(e.description.find("sqlite:PATH"), std::string::npos) << e.description;
    EXPECT_NE(e.description.find("DSN="), std::string::npos) << e.description;
    EXPECT_EQ(e.description.find("Secr3t"), std::string::npos) << e.description;
  }
}

// Each of these fails inside this machine (no such driver, data source or file, a port nobody
// listens on), so the failure is the driver manager's or the driver's own.
TEST(ConnectionString, OdbcFormsReachTheDriverManager) {
  for (const char* text :
       {"Driver={No Such Driver};Server=db1;UID=sa;PWD=Secr3t!",
        "driver=No Such Driver;PWD=Secr3t!", "UID=sa; DSN = orvane_no_such_dsn;PWD=Secr3t!",
        "FILEDSN=/nonexistent/members.dsn;PWD=Secr3t!",
        "Provider=SQLOLEDB.1;Data Source=127.0.0.1,1;Initial Catalog=m;User "
        "ID=sa;Password=Secr3t!"}) {
    orvane::Error e = openFailure(text);
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << text;
    // An SQL state is the evidence that the string got as far as ODBC instead of being refused
    // beforehand.
    EXPECT_FALSE(e.sqlState.empty()) << text << ": " << e.description;
    EXPECT_EQ(e.description.find("Secr3t"), std::string::npos) << e.description;
  }
}

// FreeTDS writes its dump file, connection string and all, as soon as it starts connecting.
TEST(ConnectionString, DriverLoggingKeywordsWriteNoFile) {
  const std::filesystem::path dump = std::filesystem::temp_directory_path() /
                                     ("orvane_tds_" + std::to_string(::getpid()) + ".dump");
  // A leftover from an earlier process with the same id would otherwise fail the check below.
  std::filesystem::remove(dump);
  orvane::Error e = openFailure(
      "Driver=SQL Server;Server=127.0.0.1;Port=1;UID=sa;PWD=Secr3t!;DumpFile=" + dump.string() +
      ";DebugFlags=0xffff");
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << e.description;
  EXPECT_FALSE(std::filesystem::exists(dump));
  std::filesystem::remove(dump);
}

TEST(ConnectionString, SqliteNeedsAFileName) {
  orvane::Error e = openFailure("sqlite:");
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed);
  EXPECT_NE(e.description.find("names no database file"), std::string::npos) << e.description;
  // The scheme matches in any letter case: "SQLite:" is taken off and ":memory:" remains as the
  // database name.
  EXPECT_EQ(db::openConnection("SQLite::memory:")->dialect().name(), "sqlite");
}

TEST(ConnectionString, RegisteredSchemesOpenThroughTheirFactoryAndAreListed) {
  std::string seen;
  db::registerBackend("probe:", [&seen](std::string_view text) -> std::unique_ptr<db::Connection> {
    seen = text;
    return db::openConnection("sqlite::memory:");
  });
  EXPECT_NE(db::openConnection("probe:anything"), nullptr);
  // The factory receives the whole text, its scheme included.
  EXPECT_EQ(seen, "probe:anything");
  EXPECT_NE(openFailure("nothing").description.find("probe:..."), std::string::npos);
}

}  // namespace
