// The duplicate search as a page runs it before creating a person, with a surname and a postcode,
// over 10,000 and over 100,000 members. The look-ups go through the indexes on surname, postcode
// and the owner keys, so the time at 100,000 stays near the time at 10,000 (the goal: within three
// times); scanning the tables would take ten times as long. Each backend reports both times and
// their ratio, measured side by side in one run. PostgreSQL runs when ORVANE_BENCH_PG_CONN, or else
// ORVANE_TEST_PG_CONN (scripts/bench sets it), names a server's ODBC connection string.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "db/backend.hpp"
#include "db/schema_loader.hpp"
#include "orvane/dedupe.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace db = orvane::db;
namespace bench = orvane::bench;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

// Members 1..n, each a person with one address. Surnames repeat four times and postcodes twice,
// and no two people share both, so the person searched for is the one member found.
void fill(const std::string& connectionString, int n) {
  const std::string numbers =
      "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
      "WHERE i < " +
      std::to_string(n) + ") ";
  const std::string surnames = std::to_string(n / 4);
  std::unique_ptr<db::Connection> connection = db::openConnection(connectionString);
  for (const std::string& insert : {
           "INSERT INTO individual (individual_ref, forenames, surname) SELECT i, 'Alex', "
           "'Surname' || (i % " +
               surnames + ") FROM n",
           std::string("INSERT INTO member (member_ref, individual_ref) SELECT i, i FROM n"),
           std::string("INSERT INTO location (location_ref, postcode) SELECT i, 'P' || (i / 2) "
                       "FROM n"),
           std::string("INSERT INTO individual_loc (ind_loc_ref, individual_ref, location_ref, "
                       "main_location) SELECT i, i, i, 'Y' FROM n"),
       }) {
    connection->execute(numbers + insert);
  }
  connection->execute("ANALYZE");
}

// A database of its own for one size, removed when the program ends.
struct Server {
  std::string name;
  std::function<std::string(int members)> create;
};

std::string sqliteDatabase(int members) {
  return bench::newSqliteDatabase("dedupe-" + std::to_string(members));
}

std::string postgresqlDatabase(int members) {
  return bench::newPostgresqlDatabase("dedupe_" + std::to_string(members));
}

// One search of the person numbered `person`; its answer is that member.
std::string searchFor(const std::string& connectionString, int person) {
  orvane::dedupe search;
  search.DNSConnectionString = connectionString;
  std::string surnameKey = "individual.surname", postcodeKey = "location.postcode";
  std::string surname = "Surname" + std::to_string(person % (kSmall / 4));
  std::string postcode = "P" + std::to_string(person / 2);
  search.addColumns(surnameKey, surname);
  search.addColumns(postcodeKey, postcode);
  return search.search();
}

// The filled databases of a server, made on the first run of its benchmark: the library runs a
// benchmark function several times to settle the number of iterations.
struct Filled {
  std::string small;
  std::string large;
  std::string failure;
};

void SearchAtBothSizes(benchmark::State& state, const Server& server) {
  static std::map<std::string, Filled> filled;
  auto [entry, first] = filled.try_emplace(server.name);
  if (first) {
    try {
      entry->second.small = server.create(kSmall);
      entry->second.large = server.create(kLarge);
    } catch (const orvane::Error& failure) {
      entry->second.failure = failure.description;
    }
  }
  if (!entry->second.failure.empty()) {
    state.SkipWithError(entry->second.failure.c_str());
    return;
  }
  const std::string& small = entry->second.small;
  const std::string& large = entry->second.large;
  // People below kSmall / 4 have the same surname and postcode in both databases.
  const int person = 1234;
  if (searchFor(small, person) != "1234" || searchFor(large, person) != "1234") {
    state.SkipWithError("the search did not find the one member");
    return;
  }
  bench::sideBySide(
      state, bench::repeated(1, [&] { benchmark::DoNotOptimize(searchFor(large, person)); }),
      bench::repeated(1, [&] { benchmark::DoNotOptimize(searchFor(small, person)); }));
  state.counters["members_first"] = kLarge;
  state.counters["members_second"] = kSmall;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Server> servers = {{"dedupe_scale", sqliteDatabase}};
  if (!bench::postgresqlServer().empty()) {
    servers.push_back({"dedupe_scale_postgresql", postgresqlDatabase});
  } else {
    std::fprintf(stderr, "dedupe_search_bench: no PostgreSQL server named; SQLite only\n");
  }
  const auto made = [](const Server& server) {
    return [server](int members) {
      std::string connectionString = server.create(members);
      db::initDatabase(connectionString, false);
      fill(connectionString, members);
      return connectionString;
    };
  };
  for (const Server& server : servers) {
    benchmark::RegisterBenchmark(server.name.c_str(), SearchAtBothSizes,
                                 Server{server.name, made(server)})
        ->Unit(benchmark::kMicrosecond);
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
