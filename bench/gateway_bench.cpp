// What the gateway's "own connection per call" costs over a bare prepared look-up, and what the
// pool saves: each look-up borrows a pooled connection, finds its kept statement and turns the
// value into text. Measured on SQLite and, when a server is named, on PostgreSQL through ODBC.
#include <benchmark/benchmark.h>
#include <sql.h>
#include <sqlext.h>
#include <sqlite3.h>
#include <stdlib.h>

#include <cstdio>
#include <string>

#include "db/gateway.hpp"
#include "db/pool.hpp"
#include "db/schema_loader.hpp"
#include "frame/thread_state.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace bench = orvane::bench;

constexpr const char* kLookup =
    "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND web_text_label = "
    "'Address1' AND text_id = 1";
constexpr int kLookups = 200;

void lookup() { benchmark::DoNotOptimize(orvane::general::LookupValue(kLookup, "")); }

void setPoolSize(const char* size) {
  setenv("ORVANE_POOL_SIZE", size, 1);
  orvane::db::rereadPoolSize();
}

// Look-ups with pooling off against as many with pooling on; the first pooled look-up after the
// switch opens the connection that the others reuse, so it runs before the timing starts.
void poolGain(benchmark::State& state, const std::string& connectionString, int lookups) {
  orvane::frame::state().CurrentConnectionString = connectionString;
  bench::sideBySide(
      state,
      [&] {
        setPoolSize("0");
        return bench::timed([&] {
          for (int i = 0; i < lookups; ++i) lookup();
        });
      },
      [&] {
        setPoolSize("4");
        lookup();
        return bench::timed([&] {
          for (int i = 0; i < lookups; ++i) lookup();
        });
      });
  setPoolSize("4");
}

void lookup_vs_bare_sqlite(benchmark::State& state) {
  orvane::frame::state().CurrentConnectionString = "sqlite:" + bench::samplePath();
  sqlite3* db = nullptr;
  sqlite3_open(bench::samplePath().c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kLookup, -1, &statement, nullptr);
  bench::sideBySide(state, bench::repeated(kLookups, lookup), bench::repeated(kLookups, [&] {
                      sqlite3_reset(statement);
                      if (sqlite3_step(statement) == SQLITE_ROW) {
                        benchmark::DoNotOptimize(std::string(
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
                      }
                    }));
  sqlite3_finalize(statement);
  sqlite3_close(db);
}

void pool_gain_sqlite(benchmark::State& state) {
  poolGain(state, "sqlite:" + bench::samplePath(), 20);
}

// The sample database on the server, made at first use.
const std::string& postgresqlSample() {
  static const std::string connectionString = [] {
    std::string made = bench::newPostgresqlDatabase("gateway");
    orvane::db::initDatabase(made, true);
    return made;
  }();
  return connectionString;
}

// A bare ODBC connection with the look-up prepared once; each run executes it, fetches the row,
// reads the text and closes the cursor.
class BareOdbcLookup {
 public:
  explicit BareOdbcLookup(const std::string& connectionString) {
    SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_);
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_);
    std::string text = connectionString;
    ok_ = SQL_SUCCEEDED(SQLDriverConnect(dbc_, nullptr, reinterpret_cast<SQLCHAR*>(text.data()),
                                         SQL_NTS, nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
    SQLAllocHandle(SQL_HANDLE_STMT, dbc_, &statement_);
    std::string sql = kLookup;
    ok_ = ok_ &&
          SQL_SUCCEEDED(SQLPrepare(statement_, reinterpret_cast<SQLCHAR*>(sql.data()), SQL_NTS));
  }
  ~BareOdbcLookup() {
    SQLFreeHandle(SQL_HANDLE_STMT, statement_);
    SQLDisconnect(dbc_);
    SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }
  bool ok() const { return ok_; }
  void run() {
    SQLExecute(statement_);
    if (SQL_SUCCEEDED(SQLFetch(statement_))) {
      SQLWCHAR buffer[256];
      SQLLEN length = 0;
      SQLGetData(statement_, 1, SQL_C_WCHAR, buffer, sizeof buffer, &length);
      benchmark::DoNotOptimize(std::u16string(reinterpret_cast<const char16_t*>(buffer),
                                              length > 0 ? length / sizeof(SQLWCHAR) : 0));
    }
    SQLFreeStmt(statement_, SQL_CLOSE);
  }

 private:
  SQLHENV env_ = SQL_NULL_HENV;
  SQLHDBC dbc_ = SQL_NULL_HDBC;
  SQLHSTMT statement_ = SQL_NULL_HSTMT;
  bool ok_ = false;
};

void lookup_vs_bare_odbc(benchmark::State& state) {
  orvane::frame::state().CurrentConnectionString = postgresqlSample();
  BareOdbcLookup bare(postgresqlSample());
  if (!bare.ok()) {
    state.SkipWithError("the bare ODBC connection failed");
    return;
  }
  constexpr int kServerLookups = 20;
  bench::sideBySide(state, bench::repeated(kServerLookups, lookup),
                    bench::repeated(kServerLookups, [&] { bare.run(); }));
}

void pool_gain_odbc(benchmark::State& state) { poolGain(state, postgresqlSample(), 5); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("lookup_vs_bare_sqlite", lookup_vs_bare_sqlite);
  benchmark::RegisterBenchmark("pool_gain_sqlite", pool_gain_sqlite);
  if (!bench::postgresqlServer().empty()) {
    benchmark::RegisterBenchmark("lookup_vs_bare_odbc", lookup_vs_bare_odbc);
    benchmark::RegisterBenchmark("pool_gain_odbc", pool_gain_odbc);
  } else {
    std::fprintf(stderr, "gateway_bench: no PostgreSQL server named; SQLite only\n");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
