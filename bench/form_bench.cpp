// What a form costs through the library against the bare cost of the statements it runs. The
// floor runs the same statements, recorded from one form, with SQLite alone: each prepared once,
// every row stepped and every column read as text, all in one read transaction as the form reads
// them (db::CallConnection). On PostgreSQL the floor runs the statements the form sends there bare
// through libpq, each prepared once and run in autocommit as the form runs them. The late-bound
// figure is the same form called by name, as page
// scripts and the site call it, against the typed call.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bare_libpq.hpp"
#include "db/backend.hpp"
#include "db/schema_loader.hpp"
#include "frame/thread_state.hpp"
#include "orvane/address.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/object.hpp"
#include "recorded_statements.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace bench = orvane::bench;

constexpr int kCountries = 250;

// The sample database with a list of 250 countries, as a site with every country has.
const std::string& formDatabase() {
  static const std::string path = [] {
    const std::string& sample = bench::samplePath();
    auto connection = orvane::db::openConnection("sqlite:" + sample);
    connection->execute(
        "WITH RECURSIVE n(i) AS (SELECT 1000 UNION ALL SELECT i + 1 FROM n WHERE i < " +
        std::to_string(1000 + kCountries - 10) +
        ") INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) "
        "SELECT i, 1, 'C' || i, 'Country number ' || i FROM n");
    return sample;
  }();
  return path;
}

// The address form with every row, the address finder and the country list.
std::string addressForm(orvane::address& form) {
  std::int16_t details = 4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048, mandatory = 578;
  std::string displayName = "14 Larkspur Close, Leeds, WEST YORKSHIRE", differentiator = "Flat 2",
              add1 = "14 Larkspur Close", add2 = "Headingley", add3 = "North", town = "Leeds",
              county = "West Yorkshire", postcode = "LS6 3QT", country = "United Kingdom",
              countryRef = "1", typeList = "40,41,42,43", entityType = "INDIVIDUAL", prefix,
              comments = "Back door", connection;
  std::int32_t type = 40, sysRef = 1, locRef = 2002;
  orvane::Optional<std::string> main;
  orvane::Optional<bool> showMain;
  return form
      .BuildAddress(details, mandatory, displayName, differentiator, add1, add2, add3, town, county,
                    postcode, country, countryRef, type, typeList, main, showMain, entityType,
                    sysRef, locRef, prefix, comments, connection)
      .toString();
}

// The same address form called by name through late binding, with the same arguments.
std::string addressFormLateBound(const orvane::ObjectRef& form) {
  std::vector<orvane::Variant> values = {
      std::int16_t{4 | 8 | 16 | 32 | 64 | 128 | 256 | 512 | 1024 | 2048},
      std::int16_t{578},
      "14 Larkspur Close, Leeds, WEST YORKSHIRE",
      "Flat 2",
      "14 Larkspur Close",
      "Headingley",
      "North",
      "Leeds",
      "West Yorkshire",
      "LS6 3QT",
      "United Kingdom",
      "1",
      std::int32_t{40},
      "40,41,42,43",
      orvane::Variant(),
      orvane::Variant(),
      "INDIVIDUAL",
      std::int32_t{1},
      std::int32_t{2002},
      "",
      "Back door",
      ""};
  std::vector<orvane::Variant*> arguments;
  for (orvane::Variant& value : values) arguments.push_back(&value);
  // sfMain and sfShowMain are omitted, as the typed call leaves them.
  arguments[14] = nullptr;
  arguments[15] = nullptr;
  return form->invoke("BuildAddress", arguments).toString();
}

// The personal details form with every part: names, salutation and honours, date of birth,
// gender, e-mail, national insurance number, telephone and fax.
std::string userForm(orvane::address& form) {
  std::int16_t details = 2 | 4 | 8 | 16 | 32 | 64 | 128 | 512 | 1024 | 2048, mandatory = 6,
               readonlyMask = 0, alternateMandatory = -1, alternateView = -1,
               alternateReadonly = -1;
  bool isUpdate = false, override = false, custom = false;
  std::string readOnly,
      title = "Dr", forename = "Alex Jordan", surname = "Smith", dob = "1970-03-04", gender = "F",
      email = "alex@example.org", telStd = "0113", telNo = "496 0000", telExt = "12",
      faxStd = "0113", faxNo = "496 0001", faxExt, emailTypes = "30,31,32",
      telephoneTypes = "20,21,22,23", faxTypes = "24,25", niNumber = "QQ123456C", connection,
      salutation, honours = "OBE";
  std::int32_t emailType = 30, telephoneType = 20, faxType = 24;
  return form
      .BuildUser(details, mandatory, isUpdate, readOnly, title, forename, surname, dob, gender,
                 email, telStd, telNo, telExt, faxStd, faxNo, faxExt, readonlyMask, override,
                 emailType, emailTypes, telephoneType, telephoneTypes, faxType, faxTypes, niNumber,
                 custom, connection, salutation, honours, alternateMandatory, alternateView,
                 alternateReadonly)
      .toString();
}

// One form through the library against its recorded statements run bare.
void formVsFloor(benchmark::State& state, std::string (*build)(orvane::address&)) {
  orvane::frame::state().CurrentTextID = 1;
  orvane::address form;
  bench::BareStatements floor(formDatabase(),
                              bench::statementsOf(formDatabase(), [&] { build(form); }),
                              bench::Batching::OneReadTransaction);
  orvane::frame::state().CurrentConnectionString = "sqlite:" + formDatabase();
  bench::sideBySide(state, bench::repeated(1, [&] { benchmark::DoNotOptimize(build(form)); }),
                    bench::repeated(1, [&] { floor.run(); }));
  state.counters["statements"] = static_cast<double>(floor.size());
}

// The sample database on the server with the same 250 countries, made at first use.
const std::string& postgresqlFormDatabase() {
  static const std::string connectionString = [] {
    std::string made = bench::newPostgresqlDatabase("forms");
    orvane::db::initDatabase(made, true);
    orvane::db::openConnection(made)->execute(
        "INSERT INTO lookup (lookup_ref, lookup_type_ref, lookup_code, lookup_full_desc) SELECT "
        "i, 1, 'C' || i, 'Country number ' || i FROM generate_series(1000, " +
        std::to_string(1000 + kCountries - 10) + ") AS i");
    return made;
  }();
  return connectionString;
}

// One form through the library on PostgreSQL against its statements there run bare with libpq.
void formVsLibpq(benchmark::State& state, std::string (*build)(orvane::address&)) {
  orvane::frame::state().CurrentTextID = 1;
  orvane::address form;
  const std::string& database = postgresqlFormDatabase();
  bench::BareLibpqStatements floor(database,
                                   bench::statementsOnConnection(database, [&] { build(form); }));
  if (!floor.ok()) {
    state.SkipWithError("libpq could not connect or prepare the form's statements");
    return;
  }
  orvane::frame::state().CurrentConnectionString = database;
  build(form);
  bench::sideBySide(state, bench::repeated(1, [&] { benchmark::DoNotOptimize(build(form)); }),
                    bench::repeated(1, [&] { floor.run(); }));
  state.counters["statements"] = static_cast<double>(floor.size());
}

void address_form_pg_vs_libpq(benchmark::State& state) { formVsLibpq(state, addressForm); }
void user_form_pg_vs_libpq(benchmark::State& state) { formVsLibpq(state, userForm); }

void address_form_vs_floor(benchmark::State& state) { formVsFloor(state, addressForm); }

void late_bound_vs_typed(benchmark::State& state) {
  orvane::frame::state().CurrentTextID = 1;
  orvane::frame::state().CurrentConnectionString = "sqlite:" + formDatabase();
  orvane::address typed;
  const orvane::ObjectRef late = orvane::create("Orvane.address");
  if (addressFormLateBound(late) != addressForm(typed)) {
    state.SkipWithError("the late-bound form differs from the typed one");
    return;
  }
  bench::sideBySide(
      state, bench::repeated(1, [&] { benchmark::DoNotOptimize(addressFormLateBound(late)); }),
      bench::repeated(1, [&] { benchmark::DoNotOptimize(addressForm(typed)); }));
}
void user_form_vs_floor(benchmark::State& state) { formVsFloor(state, userForm); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("address_form_vs_floor", address_form_vs_floor);
  benchmark::RegisterBenchmark("user_form_vs_floor", user_form_vs_floor);
  benchmark::RegisterBenchmark("late_bound_vs_typed", late_bound_vs_typed);
  if (!bench::postgresqlServer().empty()) {
    benchmark::RegisterBenchmark("address_form_pg_vs_libpq", address_form_pg_vs_libpq);
    benchmark::RegisterBenchmark("user_form_pg_vs_libpq", user_form_pg_vs_libpq);
  } else {
    std::fprintf(stderr, "form_bench: no PostgreSQL server named; SQLite only\n");
  }
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
