// What a form costs through the library against the bare cost of the statements it runs: every
// caption, setting and list is a look-up of its own on a pooled connection. The floor runs the
// same statements, recorded from one form, with SQLite alone, each as a look-up of its own: each
// prepared once, every row stepped and every column read as text. The form reads them all in one
// read transaction (db::CallConnection), which spares it the locking of each look-up.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "db/backend.hpp"
#include "frame/thread_state.hpp"
#include "orvane/address.hpp"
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
                              bench::statementsOf(formDatabase(), [&] { build(form); }));
  orvane::frame::state().CurrentConnectionString = "sqlite:" + formDatabase();
  bench::sideBySide(state, bench::repeated(1, [&] { benchmark::DoNotOptimize(build(form)); }),
                    bench::repeated(1, [&] { floor.run(); }));
  state.counters["statements"] = static_cast<double>(floor.size());
}

void address_form_vs_floor(benchmark::State& state) { formVsFloor(state, addressForm); }
void user_form_vs_floor(benchmark::State& state) { formVsFloor(state, userForm); }

}  // namespace

int main(int argc, char** argv) {
  benchmark::RegisterBenchmark("address_form_vs_floor", address_form_vs_floor);
  benchmark::RegisterBenchmark("user_form_vs_floor", user_form_vs_floor);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
