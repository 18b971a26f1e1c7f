// The likely-duplicate search over a whole database: its time at 100,000 people against 10,000
// (one pass over narrow blocking keys grows with the number of people; comparing every pair would
// grow a hundredfold), and how well it finds a planted set of duplicates (recall) without flagging
// anyone else (precision), households and namesakes included. The people are made up here: names
// from syllables, postcodes of the British form, dates of birth over sixty years; one person in
// fifty is entered a second time with a typo, initials, capitals and accents, names swapped, an
// e-mail address or a missing date of birth, and one in twenty shares a home with another of the
// same surname. PostgreSQL runs when ORVANE_BENCH_PG_CONN, or else ORVANE_TEST_PG_CONN
// (scripts/bench sets it), names a server.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "db/backend.hpp"
#include "db/schema_loader.hpp"
#include "orvane/error.hpp"
#include "orvane/likely_duplicates.hpp"
#include "sample_database.hpp"
#include "side_by_side.hpp"

namespace {

namespace db = orvane::db;
namespace bench = orvane::bench;

constexpr int kSmall = 10000;
constexpr int kLarge = 100000;

constexpr const char* kSurnameStarts[] = {
    "Ash",  "Bar",   "Black", "Brad", "Brook", "Cal",  "Car",  "Chad", "Cliff", "Dal",
    "Dun",  "Eld",   "Fair",  "Fen",  "Gil",   "Good", "Gran", "Hal",  "Hart",  "Hay",
    "Holl", "Kel",   "Kings", "Lang", "Lock",  "Marl", "Mer",  "Mill", "Mor",   "Nor",
    "Oak",  "Pem",   "Pres",  "Rad",  "Red",   "Ros",  "Sal",  "Shel", "Stan",  "Stock",
    "Sum",  "Thorn", "Tre",   "Upt",  "Wake",  "Wal",  "West", "Whit", "Wil",   "Wood"};
constexpr const char* kSurnameEnds[] = {
    "worth", "ford",  "ton", "ley",    "field",  "wood", "by",   "combe", "hurst", "more",
    "well",  "stone", "ham", "bridge", "dale",   "wick", "shaw", "land",  "ridge", "brook",
    "cott",  "gate",  "man", "son",    "thorpe", "den",  "ings", "ock",   "away",  "ell"};
constexpr const char* kForenames[] = {
    "Aaron",     "Abigail", "Adam",     "Aileen",   "Alan",     "Alice",    "Amara",   "Andrew",
    "Angela",    "Anthony", "Beatrice", "Bethan",   "Bernard",  "Bronwen",  "Callum",  "Carys",
    "Catherine", "Charles", "Chloe",    "Clara",    "Colin",    "Daniel",   "Deborah", "Declan",
    "Eileen",    "Eleanor", "Elliot",   "Emma",     "Eoin",     "Fatima",   "Fiona",   "Francis",
    "Gareth",    "Grace",   "Graham",   "Hamish",   "Hannah",   "Harriet",  "Hugh",    "Imogen",
    "Isla",      "Ivan",    "Jacob",    "Jasmine",  "Joanna",   "Jonathan", "Joseph",  "Julia",
    "Kareem",    "Katrina", "Kenneth",  "Kwame",    "Laura",    "Leonard",  "Lucy",    "Malcolm",
    "Margaret",  "Martin",  "Matthew",  "Megan",    "Nadia",    "Nathan",   "Nicola",  "Oliver",
    "Olivia",    "Owen",    "Patrick",  "Philippa", "Priya",    "Quentin",  "Rachel",  "Rajesh",
    "Rebecca",   "Richard", "Rosalind", "Samuel",   "Sarah",    "Simon",    "Siobhan", "Stefan",
    "Susan",     "Thomas",  "Tobias",   "Ursula",   "Victoria", "Vincent",  "William", "Yasmin"};
constexpr const char* kAreas[] = {"AB", "BD", "BS", "CF", "CH", "DE", "EH", "EX", "GL", "HG",
                                  "IV", "KY", "LS", "LN", "ME", "NE", "NG", "OX", "PH", "PL",
                                  "RG", "SA", "SO", "SY", "TA", "TN", "WR", "YO"};
constexpr const char* kStreets[] = {
    "Church Lane", "High Street",     "Mill Road", "Station Road", "Larkspur Close",
    "Moor Lane",   "Victoria Street", "Elm Grove", "Kirkgate",     "Union Street"};

template <class T, std::size_t N>
const T& pick(std::mt19937& random, const T (&list)[N]) {
  return list[std::uniform_int_distribution<std::size_t>(0, N - 1)(random)];
}

struct Person {
  int ref = 0;
  std::string forenames, surname, born, postcode, line, email;
};

// One made-up person: nine in ten with a date of birth, four in ten with an e-mail address.
Person madeUp(std::mt19937& random, int ref) {
  Person p;
  p.ref = ref;
  p.surname = std::string(pick(random, kSurnameStarts)) + pick(random, kSurnameEnds);
  p.forenames = pick(random, kForenames);
  if (random() % 3 == 0) p.forenames += std::string(" ") + pick(random, kForenames);
  if (random() % 10 != 0) {
    char born[16];
    std::snprintf(born, sizeof born, "%04d-%02d-%02d", 1940 + static_cast<int>(random() % 60),
                  1 + static_cast<int>(random() % 12), 1 + static_cast<int>(random() % 28));
    p.born = born;
  }
  const std::string district =
      std::string(pick(random, kAreas)) + std::to_string(1 + random() % 40);
  p.postcode = district + " " + std::to_string(random() % 10) +
               static_cast<char>('A' + random() % 26) + static_cast<char>('A' + random() % 26);
  p.line = std::to_string(1 + random() % 200) + " " + pick(random, kStreets);
  if (random() % 10 < 4) p.email = "person" + std::to_string(ref) + "@example.org";
  return p;
}

// A one-letter typo: neighbours swapped, a letter left out or a letter replaced.
std::string typo(std::mt19937& random, std::string name) {
  const std::size_t at = 1 + random() % (name.size() - 2);
  switch (random() % 3) {
    case 0:
      std::swap(name[at], name[at + 1]);
      break;
    case 1:
      name.erase(at, 1);
      break;
    default:
      name[at] = name[at] == 'e' ? 'a' : 'e';
  }
  return name;
}

std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// A second record of the person, written as a second clerk would have written it.
Person duplicateOf(std::mt19937& random, const Person& original, int ref) {
  Person d = original;
  d.ref = ref;
  switch (ref % 6) {
    case 0:  // a typo in the surname
      d.surname = typo(random, d.surname);
      break;
    case 1:  // initials, no date of birth
      d.forenames = original.forenames.substr(0, 1);
      d.born.clear();
      break;
    case 2:  // capitals and an accent, the postcode typed without its space
      d.surname = upper(d.surname);
      d.forenames = d.forenames == "Chloe" ? "Chloé" : upper(d.forenames);
      d.postcode = original.postcode.substr(0, original.postcode.find(' ')) +
                   original.postcode.substr(original.postcode.find(' ') + 1);
      d.line.clear();
      break;
    case 3:  // forename and surname swapped
      d.forenames = original.surname;
      d.surname = original.forenames.substr(0, original.forenames.find(' '));
      break;
    case 4:  // moved house, the same e-mail address in capitals
      d.email = upper(original.email);
      d = Person{d.ref, d.forenames, d.surname, d.born, madeUp(random, ref).postcode, "", d.email};
      break;
    default:  // a typo in the forename, no date of birth
      d.forenames = typo(random, original.forenames.substr(0, original.forenames.find(' ')));
      d.born.clear();
  }
  return d;
}

// The people of one database with the planted pairs (original, second record) and, for every
// person, the one they are a record of (their own key for an original): two second records of
// one person are a true pair too.
struct PlantedSet {
  std::vector<Person> people;
  std::set<std::pair<int, int>> pairs;
  std::vector<int> personOf;  // by key - 1
};

PlantedSet plantedSet(int n) {
  std::mt19937 random(20270102);
  PlantedSet set;
  std::vector<Person>& people = set.people;
  while (static_cast<int>(people.size()) < n) {
    const int ref = static_cast<int>(people.size()) + 1;
    const int roll = static_cast<int>(random() % 100);
    if (roll < 2 && ref > 1) {
      Person& original = people[random() % people.size()];
      if (set.personOf[original.ref - 1] != original.ref) continue;  // only originals
      // The one who moved is known by an e-mail address both records hold.
      if (ref % 6 == 4 && original.email.empty()) {
        original.email = "person" + std::to_string(original.ref) + "@example.org";
      }
      Person d = duplicateOf(random, original, ref);
      set.pairs.insert({original.ref, ref});
      set.personOf.push_back(original.ref);
      people.push_back(std::move(d));
      continue;
    } else if (roll < 7 && ref > 1) {
      // Another of the household: the same surname and home, another forename and birthday.
      Person other = madeUp(random, ref);
      const Person& home = people[random() % people.size()];
      if (other.forenames.substr(0, 1) == home.forenames.substr(0, 1)) continue;
      other.surname = home.surname;
      other.postcode = home.postcode;
      other.line = home.line;
      people.push_back(std::move(other));
    } else {
      people.push_back(madeUp(random, ref));
    }
    set.personOf.push_back(ref);
  }
  return set;
}

std::string quoted(const std::string& text) {
  if (text.empty()) return "NULL";
  std::string out = "'";
  for (const char c : text) {
    out += c;
    if (c == '\'') out += '\'';
  }
  return out + "'";
}

// Writes the people, their addresses and e-mail addresses in multi-row inserts, as the rows a
// membership office's other programs would have left.
void fill(const std::string& connectionString, const PlantedSet& set) {
  std::unique_ptr<db::Connection> connection = db::openConnection(connectionString);
  constexpr std::size_t kRows = 500;
  for (std::size_t from = 0; from < set.people.size(); from += kRows) {
    std::string individuals, locations, links, emails;
    for (std::size_t i = from; i < std::min(set.people.size(), from + kRows); ++i) {
      const Person& p = set.people[i];
      const std::string ref = std::to_string(p.ref);
      individuals += (individuals.empty() ? "" : ", ") + std::string("(") + ref + ", " +
                     quoted(p.forenames) + ", " + quoted(p.surname) + ", " +
                     quoted(p.born.empty() ? "" : p.born + " 00:00:00") + ")";
      locations += (locations.empty() ? "" : ", ") + std::string("(") + ref + ", " +
                   quoted(p.line) + ", " + quoted(p.postcode) + ")";
      links +=
          (links.empty() ? "" : ", ") + std::string("(") + ref + ", " + ref + ", " + ref + ", 'Y')";
      if (!p.email.empty()) {
        emails += (emails.empty() ? "" : ", ") + std::string("(") + ref + ", " + ref + ", " +
                  quoted(p.email) + ")";
      }
    }
    connection->execute(
        "INSERT INTO individual (individual_ref, forenames, surname, "
        "date_of_birth) VALUES " +
        individuals);
    connection->execute("INSERT INTO location (location_ref, address1, postcode) VALUES " +
                        locations);
    connection->execute(
        "INSERT INTO individual_loc (ind_loc_ref, individual_ref, location_ref, "
        "main_location) VALUES " +
        links);
    if (!emails.empty()) {
      connection->execute("INSERT INTO email (email_ref, individual_ref, email_address) VALUES " +
                          emails);
    }
  }
  connection->execute("ANALYZE");
}

struct Server {
  std::string name;
  std::function<std::string(const std::string& label)> create;
};

// The filled databases of a server, made on the first run of its benchmark.
struct Filled {
  std::string small;
  std::string large;
  std::string failure;
};

const Filled& filledFor(const Server& server) {
  static std::map<std::string, Filled> filled;
  auto [entry, first] = filled.try_emplace(server.name);
  if (first) {
    try {
      entry->second.small = server.create("small");
      db::initDatabase(entry->second.small, false);
      fill(entry->second.small, plantedSet(kSmall));
      entry->second.large = server.create("large");
      db::initDatabase(entry->second.large, false);
      fill(entry->second.large, plantedSet(kLarge));
    } catch (const orvane::Error& failure) {
      entry->second.failure = failure.description;
    }
  }
  return entry->second;
}

void SearchAtBothSizes(benchmark::State& state, const Server& server) {
  const Filled& filled = filledFor(server);
  if (!filled.failure.empty()) {
    state.SkipWithError(filled.failure.c_str());
    return;
  }
  bench::sideBySide(
      state,
      bench::repeated(1, [&] { benchmark::DoNotOptimize(orvane::findLikelyPairs(filled.large)); }),
      bench::repeated(1, [&] { benchmark::DoNotOptimize(orvane::findLikelyPairs(filled.small)); }));
  state.counters["members_first"] = kLarge;
  state.counters["members_second"] = kSmall;
}

// The check of one prospective person before creating them, at 100,000 people against 10,000:
// the same prospects each time, people of the first ten thousand (whom both databases hold alike)
// as a second clerk would type them, a letter of the surname left out, the postcode without its
// space, the e-mail address in capitals and the date of birth as text.
void FindAtBothSizes(benchmark::State& state, const Server& server) {
  const Filled& filled = filledFor(server);
  if (!filled.failure.empty()) {
    state.SkipWithError(filled.failure.c_str());
    return;
  }
  static const PlantedSet planted = plantedSet(kSmall);
  std::vector<Person> prospects;
  for (std::size_t i = 0; i < planted.people.size(); i += planted.people.size() / 20) {
    Person p = planted.people[i];
    p.surname.erase(p.surname.size() / 2, 1);
    p.postcode.erase(std::remove(p.postcode.begin(), p.postcode.end(), ' '), p.postcode.end());
    p.email = upper(p.email);
    prospects.push_back(std::move(p));
  }
  const auto findAll = [&](const std::string& connectionString) {
    orvane::LikelyDuplicates check;
    std::string database = connectionString;
    for (Person& p : prospects) {
      orvane::Variant born(p.born);
      std::int32_t limit = 0;
      benchmark::DoNotOptimize(
          check.Find(p.surname, p.forenames, p.postcode, p.email, born, limit, database));
    }
  };
  bench::sideBySide(state, bench::repeated(1, [&] { findAll(filled.large); }),
                    bench::repeated(1, [&] { findAll(filled.small); }));
  state.counters["members_first"] = kLarge;
  state.counters["members_second"] = kSmall;
  state.counters["prospects"] = static_cast<double>(prospects.size());
}

// Recall (the planted pairs found, of all planted) or precision (the planted pairs found, of all
// found) over the 100,000 people, reported as the figure's ratio.
void Quality(benchmark::State& state, const Server& server, bool recall) {
  const Filled& filled = filledFor(server);
  if (!filled.failure.empty()) {
    state.SkipWithError(filled.failure.c_str());
    return;
  }
  static const PlantedSet planted = plantedSet(kLarge);
  std::vector<orvane::LikelyPair> found;
  for (auto _ : state) found = orvane::findLikelyPairs(filled.large);
  std::size_t plantedFound = 0;
  std::size_t onePerson = 0;
  for (const orvane::LikelyPair& pair : found) {
    plantedFound += planted.pairs.contains({pair.individualRefA, pair.individualRefB}) ? 1 : 0;
    onePerson +=
        planted.personOf[pair.individualRefA - 1] == planted.personOf[pair.individualRefB - 1] ? 1
                                                                                               : 0;
  }
  const double value =
      recall ? static_cast<double>(plantedFound) / static_cast<double>(planted.pairs.size())
             : static_cast<double>(onePerson) / static_cast<double>(found.size());
  state.counters["ratio"] = value;
  state.counters["planted"] = static_cast<double>(planted.pairs.size());
  state.counters["found"] = static_cast<double>(found.size());
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<Server> servers = {{"likely_duplicates_scale", [](const std::string& label) {
                                    return bench::newSqliteDatabase("likely-" + label);
                                  }}};
  if (!bench::postgresqlServer().empty()) {
    servers.push_back({"likely_duplicates_scale_postgresql", [](const std::string& label) {
                         return bench::newPostgresqlDatabase("likely_" + label);
                       }});
  } else {
    std::fprintf(stderr, "likely_duplicates_bench: no PostgreSQL server named; SQLite only\n");
  }
  for (const Server& server : servers) {
    benchmark::RegisterBenchmark(server.name.c_str(), SearchAtBothSizes, server)
        ->Unit(benchmark::kMillisecond);
  }
  const char* findNames[] = {"likely_duplicates_find_scale",
                             "likely_duplicates_find_scale_postgresql"};
  for (std::size_t i = 0; i < servers.size(); ++i) {
    benchmark::RegisterBenchmark(findNames[i], FindAtBothSizes, servers[i])
        ->Unit(benchmark::kMillisecond);
  }
  benchmark::RegisterBenchmark("likely_duplicates_recall", Quality, servers.front(), true)
      ->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("likely_duplicates_precision", Quality, servers.front(), false)
      ->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  bench::removeDatabases();
  return 0;
}
