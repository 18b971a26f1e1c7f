// What the gateway's "own connection per call" costs over a bare prepared look-up: each look-up
// borrows a pooled connection, finds its cached statement and turns the value into text. The
// ratio of the two benchmarks is the figure to watch.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <string>

#include "db/gateway.hpp"
#include "frame/thread_state.hpp"
#include "sample_database.hpp"

namespace {

constexpr const char* kLookup =
    "SELECT web_text FROM web_text WHERE web_text_area = 'General' AND web_text_label = "
    "'Address1' AND text_id = 1";

using orvane::bench::samplePath;

void GatewayLookupValue(benchmark::State& state) {
  orvane::frame::state().CurrentConnectionString = "sqlite:" + samplePath();
  for (auto _ : state) {
    benchmark::DoNotOptimize(orvane::general::LookupValue(kLookup, ""));
  }
}
BENCHMARK(GatewayLookupValue);

void BarePreparedLookup(benchmark::State& state) {
  sqlite3* db = nullptr;
  sqlite3_open(samplePath().c_str(), &db);
  sqlite3_stmt* statement = nullptr;
  sqlite3_prepare_v2(db, kLookup, -1, &statement, nullptr);
  for (auto _ : state) {
    sqlite3_reset(statement);
    if (sqlite3_step(statement) == SQLITE_ROW) {
      benchmark::DoNotOptimize(
          std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))));
    }
  }
  sqlite3_finalize(statement);
  sqlite3_close(db);
}
BENCHMARK(BarePreparedLookup);

}  // namespace

BENCHMARK_MAIN();
