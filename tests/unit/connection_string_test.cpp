#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "db/backend.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;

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

TEST(ConnectionString, OdbcFormsAreRecognisedButNotYetAvailable) {
  for (const char* text :
       {"Driver={SQL Server};Server=db1;UID=sa;PWD=Secr3t!", "driver=FreeTDS;PWD=Secr3t!",
        "UID=sa; DSN = members;PWD=Secr3t!", "FILEDSN=/etc/members.dsn;PWD=Secr3t!",
        "Provider=SQLOLEDB.1;Data Source=db1;Initial Catalog=m;User ID=sa;Password=Secr3t!"}) {
    orvane::Error e = openFailure(text);
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << text;
    EXPECT_NE(e.description.find("ODBC"), std::string::npos) << e.description;
    EXPECT_EQ(e.description.find("Secr3t"), std::string::npos) << e.description;
  }
}

TEST(ConnectionString, SqliteNeedsAFileName) {
  orvane::Error e = openFailure("sqlite:");
  EXPECT_EQ(e.number, orvane::err::ConnectionFailed);
  EXPECT_NE(e.description.find("names no database file"), std::string::npos) << e.description;
  EXPECT_EQ(db::openConnection("SQLite::memory:")->dialect().name(), "sqlite");
}

TEST(ConnectionString, RegisteredSchemesOpenThroughTheirFactoryAndAreListed) {
  std::string seen;
  db::registerBackend("probe:", [&seen](std::string_view text) -> std::unique_ptr<db::Connection> {
    seen = text;
    return db::openConnection("sqlite::memory:");
  });
  EXPECT_NE(db::openConnection("probe:anything"), nullptr);
  EXPECT_EQ(seen, "probe:anything");
  EXPECT_NE(openFailure("nothing").description.find("probe:..."), std::string::npos);
}

}  // namespace
