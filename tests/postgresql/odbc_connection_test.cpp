#include "db/backends/odbc/odbc_connection.hpp"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <clocale>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/failure.hpp"
#include "fixtures/postgresql_server.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
namespace general = orvane::general;
using orvane::Variant;
using orvane::test::failureOf;

class PostgresqlOdbc : public orvane::test::DatabaseTest {
 protected:
  // The server process behind a connection.
  static long backendPid(db::Connection& connection) {
    return connection.query("SELECT pg_backend_pid()")->field(0).toLong();
  }

  // Ends a server process as an administrator or a crash would, and waits until it is gone.
  static void terminate(long pid) {
    db::Connection& admin = orvane::test::postgresqlAdmin();
    std::string p = std::to_string(pid);
    admin.query("SELECT pg_terminate_backend(" + p + ")");
    for (int i = 0; i < 200; ++i) {
      if (admin.query("SELECT 1 FROM pg_stat_activity WHERE pid = " + p)->eof()) return;
      usleep(10000);
    }
    FAIL() << "server process " << pid << " did not end";
  }
};

// A TCP port on the loopback that accepts connections and never answers, as a server that hangs
// does.
class SilentServer {
 public:
  SilentServer() : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (bind(fd_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(fd_, 8) != 0 ||
        getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
      ADD_FAILURE() << "cannot listen on the loopback";
    }
    port_ = ntohs(address.sin_port);
  }
  ~SilentServer() { close(fd_); }
  int port() const { return port_; }

 private:
  int fd_;
  int port_ = 0;
};

TEST_P(PostgresqlOdbc, TheServerChoosesTheDialect) {
  auto connection = db::openConnection(connectionString());
  EXPECT_EQ(connection->dialect().name(), "postgresql");
  auto* odbc = dynamic_cast<db::odbc::OdbcConnection*>(connection.get());
  ASSERT_NE(odbc, nullptr);
  EXPECT_EQ(odbc->dbmsName(), "PostgreSQL");
}

// The host process keeps the locale it chose: pages that format numbers or sort text through it
// must not find it switched by the first database connection. Were the driver to set it, two
// threads connecting at once would also read a locale name the other had freed.
TEST_P(PostgresqlOdbc, ConnectingLeavesTheProcessLocaleAlone) {
  const std::string chosen = std::setlocale(LC_CTYPE, "C");
  const char* environment = std::getenv("LC_ALL");
  const std::string saved = environment == nullptr ? "" : environment;
  // The environment names another locale than the process's, as a server's usually does.
  setenv("LC_ALL", "C.UTF-8", 1);
  {
    auto connection = db::openConnection(connectionString());
    EXPECT_EQ(connection->query("SELECT 1")->field(0), Variant(1));
  }
  const std::string after = std::setlocale(LC_CTYPE, nullptr);
  if (environment == nullptr) {
    unsetenv("LC_ALL");
  } else {
    setenv("LC_ALL", saved.c_str(), 1);
  }
  EXPECT_EQ(after, chosen);
}

// psqlODBC writes its logs, connection string and password included, to files in /tmp that
// anyone may read; a connection string must not be able to switch them on.
TEST_P(PostgresqlOdbc, DriverLoggingKeywordsWriteNoLog) {
  const std::string pid = std::to_string(::getpid());
  const auto logsOfThisProcess = [&] {
    std::vector<std::filesystem::path> logs;
    for (const auto& entry : std::filesystem::directory_iterator("/tmp")) {
      const std::string name = entry.path().filename().string();
      const bool driverLog = name.starts_with("mylog_") || name.starts_with("psqlodbc_");
      const std::string ending = pid + ".log";
      if (driverLog && name.ends_with(ending) && name.size() > ending.size() &&
          !std::isdigit(static_cast<unsigned char>(name[name.size() - ending.size() - 1]))) {
        logs.push_back(entry.path());
      }
    }
    return logs;
  };
  for (const char* keywords : {"CommLog=1;Debug=1;", "B2=1;B3=1;"}) {
    {
      auto connection = db::openConnection(connectionString() + keywords);
      EXPECT_EQ(connection->query("SELECT 1")->field(0), Variant(1));
    }
    const auto logs = logsOfThisProcess();
    EXPECT_TRUE(logs.empty()) << keywords << " wrote " << logs.front();
    for (const auto& log : logs) std::filesystem::remove(log);
  }
}

// Each sign-in failure comes back at once with the driver's own words, never the password, and
// the thread goes on working with a good connection string.
TEST_P(PostgresqlOdbc, SignInFailuresComeAtOnceWithTheDriversMessage) {
  if (orvane::test::throughTransactionPooler()) {
    GTEST_SKIP() << "the pooler signs in to the server, not the library";
  }
  SilentServer silent;
  const char* passwordRole = std::getenv("ORVANE_TEST_PG_PASSWORD_ROLE");
  ASSERT_NE(passwordRole, nullptr) << "scripts/pg-cluster exports ORVANE_TEST_PG_PASSWORD_ROLE";
  struct Case {
    std::string connectionString;
    const char* message;
  };
  const Case cases[] = {
      {"Driver=PostgreSQL Unicode;Servername=/nonexistent;Port=5432;Database=postgres;Uid=postgres;"
       "Pwd=Secr3t-1;",
       "No such file or directory"},
      {"Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=1;Database=postgres;Uid=postgres;"
       "Pwd=Secr3t-2;",
       "Connection refused"},
      {orvane::test::postgresqlDatabase("postgres") + "Uid=" + passwordRole + ";Pwd=Secr3t-3;",
       "password authentication failed"},
      {"Driver=Orvane No Such Driver;Server=db1;Pwd=Secr3t-4;", "No Such Driver"},
      {"Driver=PostgreSQL Unicode;Servername=127.0.0.1;Port=" + std::to_string(silent.port()) +
           ";Database=postgres;Uid=postgres;Pwd=Secr3t-5;",
       "timeout expired"},
      {"Driver=SQL Server;server=127.0.0.1," + std::to_string(silent.port()) +
           ";uid=sa;pwd=Secr3t-6;database=members;",
       "Timeout expired"},
  };
  for (const Case& c : cases) {
    auto start = std::chrono::steady_clock::now();
    orvane::Error e = failureOf([&] { general::LookupValue("SELECT 1", c.connectionString); });
    auto seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << e.description;
    EXPECT_NE(e.description.find(c.message), std::string::npos) << e.description;
    EXPECT_EQ(e.description.find("Secr3t"), std::string::npos) << e.description;
    EXPECT_FALSE(e.sqlState.empty()) << e.description;
    EXPECT_LT(seconds, db::odbc::kLoginTimeoutSeconds + 3.0) << c.message;
    EXPECT_EQ(general::LookupValue("SELECT 1", connectionString()), Variant("1")) << c.message;
  }
}

// Whether the connection had run the statement before (so that it holds it prepared) or not, a
// pooled connection that the server ended is replaced for the call.
TEST_P(PostgresqlOdbc, AConnectionTheServerEndedWhileIdleIsReplacedUnnoticed) {
  const std::string statement = "SELECT 'still here'";
  for (int runsBefore : {0, 2}) {
    long first = 0;
    {
      auto lent = db::borrow(connectionString());
      first = backendPid(*lent);
      for (int i = 0; i < runsBefore; ++i) lent->query(statement);
    }
    ASSERT_EQ(db::idleConnections(connectionString()), 1u);
    terminate(first);
    EXPECT_EQ(general::LookupValue(statement, ""), Variant("still here")) << runsBefore;
    auto lent = db::borrow(connectionString());
    EXPECT_NE(backendPid(*lent), first) << runsBefore;
  }
}

// The server parses and plans a statement the connection runs again once: from its second run
// it is a prepared statement of the session, and it stays one, whatever values its rows give.
// Behind a transaction pooler no statement is prepared on the server, as the next transaction may
// run on another server session.
TEST_P(PostgresqlOdbc, AStatementRunAgainIsPreparedOnce) {
  exec("INSERT INTO lookup_type (lookup_type_code) VALUES ('A')");
  auto connection = db::openConnection(connectionString());
  const std::string statement = "SELECT lookup_type_code FROM lookup_type";
  const std::string prepared =
      "SELECT count(*) FROM pg_prepared_statements WHERE statement = '" + statement + "'";
  for (const char* expected : {"A", "B", "B"}) {
    EXPECT_EQ(connection->query(statement)->field(0), Variant(expected));
    exec("UPDATE lookup_type SET lookup_type_code = 'B'");
  }
  EXPECT_EQ(connection->query(prepared)->field(0),
            Variant(orvane::test::throughTransactionPooler() ? 0 : 1));
}

// A connection keeps a bounded number of statements: a page that runs ever new texts (values
// written into them) does not make it grow without end.
TEST_P(PostgresqlOdbc, AConnectionKeepsABoundedNumberOfStatements) {
  db::odbc::OdbcConnection connection(connectionString());
  for (std::size_t i = 0; i < db::odbc::kKeptStatements + 20; ++i) {
    const std::string statement = "SELECT " + std::to_string(i);
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(connection.query(statement)->field(0), Variant(static_cast<std::int32_t>(i)));
    }
  }
  EXPECT_EQ(connection.keptStatements(), db::odbc::kKeptStatements);
}

// Two pages in turn, each with texts of its own that together pass what a small cache would hold:
// once both have run twice, every text stays prepared on the server (none prepared anew), while a
// text run only once is never prepared at all.
TEST_P(PostgresqlOdbc, TextsOfAlternatingPagesStayPrepared) {
  if (orvane::test::throughTransactionPooler()) {
    GTEST_SKIP() << "behind a transaction pooler nothing is prepared on the server";
  }
  db::odbc::OdbcConnection connection(connectionString());
  const auto page = [&](const char* tag) {
    for (int i = 0; i < 90; ++i) {
      const std::string statement = "SELECT " + std::to_string(i) + " AS " + tag;
      EXPECT_EQ(connection.query(statement)->field(0), Variant(static_cast<std::int32_t>(i)));
    }
  };
  const std::string plans =
      "SELECT name || ' ' || prepare_time FROM pg_prepared_statements WHERE statement LIKE "
      "'SELECT % AS %' AND statement NOT LIKE '%pg_prepared_statements%' ORDER BY name";
  const auto preparedNow = [&] {
    std::vector<std::string> names;
    for (auto rows = connection.query(plans); !rows->eof(); rows->next()) {
      names.push_back(rows->field(0).toString());
    }
    return names;
  };
  connection.query("SELECT 'once' AS seen");
  for (int round = 0; round < 2; ++round) {
    page("person");
    page("address");
  }
  const std::vector<std::string> warm = preparedNow();
  EXPECT_EQ(warm.size(), 180u);
  for (int round = 0; round < 3; ++round) {
    page("person");
    page("address");
  }
  EXPECT_EQ(preparedNow(), warm);
  EXPECT_EQ(connection
                .query("SELECT count(*) FROM pg_prepared_statements WHERE statement = "
                       "'SELECT ''once'' AS seen'")
                ->field(0),
            Variant(0));
}

// A shape kept prepared whose column changes to a type that the number does not compare with
// fails as the text as written does, rather than giving no rows.
TEST_P(PostgresqlOdbc, AKeptShapeThatNoLongerComparesFailsAsWritten) {
  exec("INSERT INTO ind_programme (status) VALUES (1)");
  db::odbc::OdbcConnection connection(connectionString());
  for (const char* query : {"SELECT count(*) FROM ind_programme WHERE status = 1",
                            "SELECT count(*) FROM ind_programme WHERE status = 2"}) {
    EXPECT_NE(connection.query(query)->fieldCount(), 0) << query;
  }
  exec("ALTER TABLE ind_programme ALTER COLUMN status TYPE boolean USING status <> 0");
  orvane::Error e =
      failureOf([&] { connection.query("SELECT count(*) FROM ind_programme WHERE status = 3"); });
  EXPECT_EQ(e.sqlState, "42883") << e.description;
  EXPECT_NE(e.description.find("boolean = integer"), std::string::npos) << e.description;
}

// Three people and three programme values, for queries that compare numbers.
class PostgresqlComparedNumbers : public PostgresqlOdbc {
 protected:
  void SetUp() override {
    PostgresqlOdbc::SetUp();
    exec(
        "INSERT INTO individual (individual_ref, surname) VALUES (101, 'Ash'), (102, 'Birch'), "
        "(103, 'Cedar')");
    exec(
        "INSERT INTO ind_programme (individual_ref, value) VALUES (101, 2.5), (102, 3), "
        "(103, 10)");
  }
};

// Texts that differ only in the numbers they compare (a page for one person, then for the next)
// share one kept statement, prepared once on the server, and each gives its own rows.
TEST_P(PostgresqlComparedNumbers, TextsThatDifferOnlyInComparedNumbersShareOneStatement) {
  if (orvane::test::throughTransactionPooler()) {
    GTEST_SKIP() << "behind a transaction pooler the driver writes the numbers into the text";
  }
  db::odbc::OdbcConnection connection(connectionString());
  const std::pair<int, const char*> people[] = {
      {101, "Ash"}, {102, "Birch"}, {103, "Cedar"}, {101, "Ash"}};
  for (const auto& [ref, surname] : people) {
    EXPECT_EQ(
        connection
            .query("SELECT surname FROM individual WHERE individual_ref = " + std::to_string(ref))
            ->field(0),
        Variant(surname));
  }
  EXPECT_EQ(connection.keptStatements(), 1u);
  EXPECT_EQ(connection
                .query("SELECT count(*) FROM pg_prepared_statements WHERE statement LIKE "
                       "'SELECT surname FROM individual WHERE individual_ref = $1'")
                ->field(0),
            Variant(1));
}

// Bound numbers compare with integer, smallint and numeric columns, past 32 bits and inside
// subqueries as the numbers written in the text do, and a citext column still ignores letter
// case: each text gives the same rows run first, run prepared, and run as written inside a
// transaction.
TEST_P(PostgresqlComparedNumbers, BoundNumbersGiveTheRowsOfTheTextAsWritten) {
  struct Case {
    const char* query;
    Variant expected;
  };
  const Case cases[] = {
      {"SELECT count(*) FROM individual WHERE individual_ref >= 102", Variant(2)},
      {"SELECT count(*) FROM individual WHERE individual_ref <> 102", Variant(2)},
      {"SELECT count(*) FROM individual WHERE individual_ref > -1", Variant(3)},
      {"SELECT count(*) FROM individual WHERE individual_ref < 3000000000", Variant(3)},
      {"SELECT count(*) FROM individual WHERE individual_ref / 2 = 51", Variant(2)},
      {"SELECT surname FROM individual WHERE CAST(individual_ref AS smallint) = 103",
       Variant("Cedar")},
      {"SELECT count(*) FROM ind_programme WHERE value > 2", Variant(3)},
      {"SELECT count(*) FROM ind_programme WHERE value = 3", Variant(1)},
      {"SELECT individual_ref FROM ind_programme WHERE value < 3", Variant(101)},
      {"SELECT individual_ref FROM individual WHERE surname = 'BIRCH' AND individual_ref > 100",
       Variant(102)},
      {"SELECT surname FROM individual WHERE individual_ref = (SELECT max(individual_ref) FROM "
       "individual WHERE individual_ref < 103)",
       Variant("Birch")},
  };
  db::odbc::OdbcConnection connection(connectionString());
  for (const Case& c : cases) {
    for (int run = 0; run < 2; ++run) {
      EXPECT_EQ(connection.query(c.query)->field(0), c.expected) << c.query << ", run " << run;
    }
    connection.execute("BEGIN");
    EXPECT_EQ(connection.query(c.query)->field(0), c.expected) << c.query << ", as written";
    connection.execute("ROLLBACK");
  }
}

// A text whose numbers the server refuses to compare fails with the server's message for the
// text as written, every time, and the connection goes on working.
TEST_P(PostgresqlComparedNumbers, AFailureIsThatOfTheTextAsWritten) {
  struct Case {
    const char* query;
    const char* sqlState;
    const char* message;
  };
  const Case cases[] = {
      {"SELECT surname FROM individual WHERE surname = 101", "42883", "citext = integer"},
      {"SELECT count(*) FROM report_parameter WHERE parameter_user_defined = 1", "42883",
       "boolean = integer"},
      {"SELECT count(*) FROM individual WHERE individual_ref / 0 = 1", "22012", "division by zero"},
  };
  db::odbc::OdbcConnection connection(connectionString());
  for (const Case& c : cases) {
    for (int run = 0; run < 3; ++run) {
      orvane::Error e = failureOf([&] { connection.query(c.query); });
      EXPECT_EQ(e.number, orvane::err::StatementRejected) << c.query << " run " << run;
      EXPECT_EQ(e.sqlState, c.sqlState) << c.query << ": " << e.description;
      EXPECT_NE(e.description.find(c.message), std::string::npos)
          << c.query << ": " << e.description;
      EXPECT_EQ(e.description.find("bigint"), std::string::npos) << e.description;
    }
  }
  EXPECT_EQ(connection.query("SELECT surname FROM individual WHERE individual_ref = 102")->field(0),
            Variant("Birch"));
}

// A table changed under a statement the connection holds prepared: the statement still runs and
// gives the table's columns as they now are.
TEST_P(PostgresqlOdbc, AKeptStatementFollowsAChangedTable) {
  exec("INSERT INTO lookup_type (lookup_type_code) VALUES ('A')");
  auto connection = db::openConnection(connectionString());
  const std::string statement = "SELECT * FROM lookup_type";
  const int before = connection->query(statement)->fieldCount();
  connection->query(statement);
  exec("ALTER TABLE lookup_type ADD COLUMN added_later integer DEFAULT 7");
  auto rows = connection->query(statement);
  EXPECT_EQ(rows->fieldCount(), before + 1);
  EXPECT_EQ(rows->field("added_later"), Variant(7));
}

TEST_P(PostgresqlOdbc, AConnectionLostDuringACallFailsItAndIsDiscarded) {
  if (orvane::test::throughTransactionPooler()) {
    GTEST_SKIP()
        << "behind a transaction pooler the pooler, not the library, loses the server session";
  }
  {
    auto lent = db::borrow(connectionString());
    lent->query("SELECT 1");
    terminate(backendPid(*lent));
    orvane::Error e = failureOf([&] { lent->query("SELECT 1"); });
    EXPECT_EQ(e.number, orvane::err::StatementRejected);
    EXPECT_TRUE(e.sqlState.starts_with("08") || e.sqlState.starts_with("57")) << e.sqlState;
  }
  EXPECT_EQ(db::idleConnections(connectionString()), 0u);
  EXPECT_EQ(general::LookupValue("SELECT 2", ""), Variant("2"));
}

// A connection the server ended while it lay in the pool, at a moment the database takes no new
// session (as while a server goes down): its first statement cannot open it anew, and each
// gateway procedure lets that failure to connect through. None may read it as a refused insert
// or an empty answer, which a page would show as "not done" while the database is out of reach.
TEST_P(PostgresqlOdbc, AnIdleConnectionThatCannotOpenAnewFailsEveryGatewayCall) {
  if (orvane::test::throughTransactionPooler()) {
    GTEST_SKIP()
        << "behind a transaction pooler the pooler, not the library, opens the server session";
  }
  const std::pair<const char*, std::function<void()>> calls[] = {
      {"ExecuteSql",
       [] { general::ExecuteSql("INSERT INTO lookup_type (lookup_type_code) VALUES ('A')", ""); }},
      {"LookupValue", [] { general::LookupValue("SELECT 'found'", ""); }},
      {"LookupText", [] { general::LookupText("SELECT 'found'", ""); }},
      {"InsertReturningIdentity",
       [] {
         general::InsertReturningIdentity("INSERT INTO lookup_type (lookup_type_code) VALUES ('B')",
                                          "");
       }},
  };
  db::Connection& admin = orvane::test::postgresqlAdmin();
  for (const auto& [name, call] : calls) {
    long pid = 0;
    std::string database;
    {
      auto lent = db::borrow(connectionString());
      pid = backendPid(*lent);
      database = lent->query("SELECT current_database()")->field(0).toString();
    }
    ASSERT_EQ(db::idleConnections(connectionString()), 1u) << name;
    const std::string allow = "ALTER DATABASE \"" + database + "\" ALLOW_CONNECTIONS ";
    admin.execute(allow + "false");
    // The database takes sessions again however the call ends, for the next case and teardown.
    struct Reopen {
      db::Connection& admin;
      std::string statement;
      ~Reopen() { admin.execute(statement); }
    } reopen{admin, allow + "true"};
    terminate(pid);
    const orvane::Error e = failureOf(call);
    EXPECT_EQ(e.number, orvane::err::ConnectionFailed) << name << ": " << e.description;
    EXPECT_NE(e.description.find("not currently accepting connections"), std::string::npos)
        << name << ": " << e.description;
    EXPECT_EQ(db::idleConnections(connectionString()), 0u) << name;
  }
  EXPECT_EQ(count("lookup_type"), 0);
}

// Errors keep the server's SQLSTATE, and a batch that fails leaves nothing behind even when its
// failing statement is not the first.
TEST_P(PostgresqlOdbc, RejectedStatementsKeepTheServersSqlState) {
  exec("INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'A')");
  orvane::Error e = failureOf([] {
    general::ExecuteSql(
        "UPDATE lookup_type SET lookup_type_code = 'B';\r\n"
        "INSERT INTO lookup_type (lookup_type_ref, lookup_type_code) VALUES (1, 'C')",
        "");
  });
  EXPECT_EQ(e.number, orvane::err::StatementRejected);
  EXPECT_EQ(e.sqlState, "23505") << e.description;
  EXPECT_EQ(count("lookup_type", "lookup_type_code = 'A'"), 1);
}

// A transaction opened by a statement of its own spans later calls on the connection until it is
// ended or the connection goes back to the pool.
TEST_P(PostgresqlOdbc, AnOpenedTransactionSpansCallsUntilEnded) {
  {
    auto lent = db::borrow(connectionString());
    lent->execute("BEGIN");
    lent->execute("INSERT INTO lookup_type (lookup_type_code) VALUES ('kept')");
    lent->execute("INSERT INTO lookup_type (lookup_type_code) VALUES ('also'); SELECT 1");
    lent->execute("COMMIT");
    lent->execute("START TRANSACTION");
    lent->execute("INSERT INTO lookup_type (lookup_type_code) VALUES ('dropped')");
  }
  EXPECT_EQ(count("lookup_type"), 2);
  EXPECT_EQ(count("lookup_type", "lookup_type_code = 'dropped'"), 0);
}

TEST_P(PostgresqlOdbc, InitDbCreatesTheSampleDatabase) {
  std::string name = "orvane_sample_" + std::to_string(getpid());
  db::Connection& admin = orvane::test::postgresqlAdmin();
  admin.execute("DROP DATABASE IF EXISTS " + name);
  admin.execute("CREATE DATABASE " + name);
  std::string sample = orvane::test::postgresqlDatabase(name);
  db::initDatabase(sample, true);
  general::applyConnectionString(sample);
  EXPECT_NE(general::LookupValue("SELECT count(*) FROM individual", ""), Variant(false));
  EXPECT_NE(general::LookupText("SELECT count(*) FROM web_text", ""), "0");
  Variant key =
      general::InsertReturningIdentity("INSERT INTO individual (surname) VALUES ('New')", "");
  EXPECT_EQ(key.toString(), general::LookupText("SELECT max(individual_ref) FROM individual", ""));
  db::clearThreadPool();
  orvane::frame::state().CurrentConnectionString = connectionString();
  admin.execute("DROP DATABASE " + name + " WITH (FORCE)");
}

INSTANTIATE_TEST_SUITE_P(Postgresql, PostgresqlOdbc, testing::Values("postgresql"),
                         orvane::test::backendName);
INSTANTIATE_TEST_SUITE_P(Postgresql, PostgresqlComparedNumbers, testing::Values("postgresql"),
                         orvane::test::backendName);

}  // namespace
