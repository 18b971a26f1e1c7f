#include "site/read_cache.hpp"

#include <algorithm>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>

#include "core/ascii_case.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "orvane/request_scope.hpp"
#include "text/letter_case.hpp"

namespace orvane::general {
namespace {

// The key a name is kept under: texts that differ only in letter case share it.
std::string keyOf(std::string_view name) { return text::foldCase(name); }

constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
constexpr std::uint64_t kEachByte = 0x0101010101010101ull;
constexpr std::uint64_t kHighBits = 0x8080808080808080ull;

void mix(std::uint64_t& hash, std::uint64_t word) {
  hash = (hash ^ word) * kMultiplier;
  hash ^= hash >> 29;
}

// The eight bytes of word with A-Z lowered, all at once; bytes of 0x80 and above stay as they are.
std::uint64_t lowerWord(std::uint64_t word) {
  const std::uint64_t low = word & ~kHighBits;
  const std::uint64_t fromA = low + (0x80 - 'A') * kEachByte;
  const std::uint64_t pastZ = low + (0x80 - 'Z' - 1) * kEachByte;
  const std::uint64_t capitals = fromA & ~pastZ & ~word & kHighBits;
  return word | (capitals >> 2);
}

// Writes the `size` bytes at `from` to `to` (which may be `from`) with A-Z lowered, and gives
// the hash of the result, eight bytes at a step: the names of NamedTexts are found through the
// hash of their folded form (the index only needs them spread over its slots). `ascii` tells
// whether every byte was ASCII; a name that is not needs its letter case folded by Unicode's
// rules, and a folded name has no A-Z left, so the same pass hashes it unchanged.
std::uint32_t lowerAndHash(const char* from, char* to, std::size_t size, bool& ascii) {
  std::uint64_t hash = size * kMultiplier, high = 0;
  std::size_t at = 0;
  for (; at + 8 <= size; at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, from + at, 8);
    high |= word;
    word = lowerWord(word);
    std::memcpy(to + at, &word, 8);
    mix(hash, word);
  }
  if (at < size) {
    // The last bytes are gathered one by one, as reading eight would pass the end of the name.
    const std::size_t rest = size - at;
    std::uint64_t word = 0;
    for (std::size_t i = 0; i < rest; ++i) {
      word |= static_cast<std::uint64_t>(static_cast<unsigned char>(from[at + i])) << (8 * i);
    }
    high |= word;
    word = lowerWord(word);
    for (std::size_t i = 0; i < rest; ++i) to[at + i] = static_cast<char>(word >> (8 * i));
    mix(hash, word);
  }
  ascii = (high & kHighBits) == 0;
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

// Room taken at a first row: an area of a few dozen labels then needs no growing.
constexpr std::size_t kRowsAtFirst = 64;
constexpr std::size_t kCharsAtFirst = 2048;

// The column's value as text, nullopt for a Null: viewed where the backend holds it as text,
// else converted into `owned`.
std::optional<std::string_view> textOf(const db::Rows& row, int index, std::string& owned) {
  if (const std::optional<std::string_view> held = row.heldText(index)) return held;
  const Variant value = row.field(index);
  if (value.isNull()) return std::nullopt;
  owned = value.toString();
  return std::string_view(owned);
}

// A value as the gateway's look-up trims it: empty for a Null or a blank text.
std::string_view trimmed(std::optional<std::string_view> text) {
  if (!text) return {};
  std::string_view kept = *text;
  while (!kept.empty() && kept.front() == ' ') kept.remove_prefix(1);
  while (!kept.empty() && kept.back() == ' ') kept.remove_suffix(1);
  return kept;
}

// An area's labels as a span keeps them, under the area's folded name.
struct KeptArea {
  std::string key;
  AreaLabels labels;
};

struct Kept {
  int openSpans = 0;
  std::string connectionString;
  std::uint64_t generation = 1;
  bool settingsRead = false;
  // Each setting's trimmed value in set 0, by name without regard to letter case, as the
  // databases compare setting names.
  NamedTexts settings;
  // The areas read in this span are the first `areasInUse`; the others are left from earlier
  // spans, emptied, so that a page's areas reuse the room of the last page's rather than each
  // allocating its buffers anew. A page reads a few areas, so they are found by a walk.
  std::vector<std::unique_ptr<KeptArea>> areas;
  std::size_t areasInUse = 0;
  using Lists = std::unordered_map<std::string, std::shared_ptr<const KeptList>>;
  Lists lists;
  // Lists of ended spans that nobody holds any more, emptied, for the next lists to fill, and the
  // map's entries, whose statement texts keep their room for the next statements.
  std::vector<std::shared_ptr<KeptList>> spareLists;
  std::vector<Lists::node_type> spareEntries;
  // The area asked for last, by its name as asked: a form asks for one area label after label.
  std::string lastAreaName;
  AreaLabels* lastArea = nullptr;

  void forget() {
    ++generation;
    lastArea = nullptr;
    settingsRead = false;
    settings.clear();
    for (std::size_t i = 0; i < areasInUse; ++i) areas[i]->labels.clear();
    areasInUse = 0;
    while (!lists.empty()) {
      Lists::node_type entry = lists.extract(lists.begin());
      std::shared_ptr<const KeptList> list = std::move(entry.mapped());
      // A list still held by a caller stays theirs; only one nobody holds is emptied and reused.
      if (list.use_count() == 1 && spareLists.size() < kSpareLists) {
        auto reusable = std::const_pointer_cast<KeptList>(std::move(list));
        reusable->clear();
        spareLists.push_back(std::move(reusable));
      }
      if (spareEntries.size() < kSpareLists) spareEntries.push_back(std::move(entry));
    }
  }

  static constexpr std::size_t kSpareLists = 16;
};

Kept& kept() {
  thread_local Kept state;
  return state;
}

// The kept values, or nullptr outside a span; values read with another connection string are
// dropped first.
Kept* openKeeping() {
  Kept& state = kept();
  if (state.openSpans == 0) return nullptr;
  const std::string& current = frame::state().CurrentConnectionString;
  if (state.connectionString != current) {
    state.forget();
    state.connectionString = current;
  }
  return &state;
}

std::shared_ptr<const KeptList> readList(const std::string& statement,
                                         std::vector<std::shared_ptr<KeptList>>* spare) {
  std::shared_ptr<KeptList> list;
  if (spare != nullptr && !spare->empty()) {
    list = std::move(spare->back());
    spare->pop_back();
  } else {
    list = std::make_shared<KeptList>();
  }
  db::forEachRow(statement, [&list](const db::Rows& row) { list->add(row); });
  return list;
}

// What reading the rows of a name and a text needs besides the row: the texts go into `into`,
// and a value the backend does not hold as text is converted into the owned strings. The visit
// captures only this, so that it needs no room of its own.
struct TextRowsReader {
  NamedTexts& into;
  std::string ownedName, ownedText;
};

void readSettings(Kept& state) {
  state.settings.clear();
  TextRowsReader reader{state.settings, {}, {}};
  db::forEachRow("SELECT global_config, setting FROM web_config", [&reader](const db::Rows& row) {
    const std::optional<std::string_view> name = textOf(row, 0, reader.ownedName);
    // A setting without a name fails as reading the Null as text fails.
    if (!name) reader.ownedName = row.field(0).toString();
    reader.into.add(name ? *name : reader.ownedName, 0, trimmed(textOf(row, 1, reader.ownedText)));
  });
  state.settings.index();
  state.settingsRead = true;
}

// The set of a label row: its text_id as a Long, nullopt for a Null.
std::optional<std::int32_t> setOf(const db::Rows& row, int index) {
  if (const std::optional<std::int32_t> held = row.heldLong(index)) return held;
  const Variant textId = row.field(index);
  if (textId.isNull()) return std::nullopt;
  return textId.toLong();
}

void readArea(std::string_view area, AreaLabels& labels) {
  TextRowsReader reader{labels, {}, {}};
  std::string statement;
  statement.reserve(96 + area.size());
  statement += "SELECT web_text_label, text_id, web_text FROM web_text WHERE web_text_area = ";
  statement += SqlLiteral(area);
  db::forEachRow(statement, [&reader](const db::Rows& row) {
    const std::optional<std::string_view> name = textOf(row, 0, reader.ownedName);
    if (!name) return;
    const std::optional<std::int32_t> set = setOf(row, 1);
    if (!set) {
      reader.into.add(*name, std::nullopt, {});
      return;
    }
    reader.into.add(*name, set, trimmed(textOf(row, 2, reader.ownedText)));
  });
  labels.index();
}

void openSpan() { ++kept().openSpans; }

void closeSpan() {
  Kept& state = kept();
  if (--state.openSpans == 0) state.forget();
}

}  // namespace

ReadSpan::ReadSpan() { openSpan(); }

ReadSpan::~ReadSpan() { closeSpan(); }

bool readSpanOpen() { return kept().openSpans > 0; }

std::uint64_t keptGeneration() {
  const Kept* state = openKeeping();
  return state == nullptr ? 0 : state->generation;
}

void NamedTexts::add(std::string_view name, std::optional<std::int32_t> set,
                     std::string_view text) {
  if (rows_.capacity() == 0) {
    rows_.reserve(kRowsAtFirst);
    chars_.reserve(kCharsAtFirst);
  }
  Row row{};
  row.nameAt = static_cast<std::uint32_t>(chars_.size());
  // ASCII names, nearly all, are folded in place as they are copied.
  chars_ += name;
  bool ascii = true;
  row.hash = lowerAndHash(name.data(), chars_.data() + row.nameAt, name.size(), ascii);
  if (!ascii) {
    chars_.resize(row.nameAt);
    chars_ += text::foldCase(name);
    row.hash = lowerAndHash(chars_.data() + row.nameAt, chars_.data() + row.nameAt,
                            chars_.size() - row.nameAt, ascii);
  }
  row.nameSize = static_cast<std::uint32_t>(chars_.size() - row.nameAt);
  row.textAt = static_cast<std::uint32_t>(chars_.size());
  chars_ += text;
  row.textSize = static_cast<std::uint32_t>(text.size());
  row.hasSet = set.has_value();
  row.set = set.value_or(0);
  rows_.push_back(row);
}

void NamedTexts::index() {
  std::size_t size = 8;
  while (size < 2 * rows_.size()) size *= 2;
  slots_.assign(size, 0);
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    std::uint32_t& slot = slots_[rows_[i].hash & (size - 1)];
    rows_[i].earlier = slot;
    slot = static_cast<std::uint32_t>(i + 1);
  }
}

template <class Visit>
void NamedTexts::eachRowNamed(std::string_view name, Visit&& visit) const {
  if (slots_.empty()) return;
  // A short ASCII name, nearly every one, is folded on the stack.
  constexpr std::size_t kShort = 64;
  char onStack[kShort];
  std::string folded;
  std::string_view key;
  std::uint32_t hash = 0;
  bool ascii = false;
  if (name.size() <= kShort) {
    hash = lowerAndHash(name.data(), onStack, name.size(), ascii);
    key = std::string_view(onStack, name.size());
  }
  if (!ascii) {
    folded = keyOf(name);
    hash = lowerAndHash(folded.data(), folded.data(), folded.size(), ascii);
    key = folded;
  }
  for (std::uint32_t at = slots_[hash & (slots_.size() - 1)]; at != 0; at = rows_[at - 1].earlier) {
    const Row& row = rows_[at - 1];
    if (row.hash == hash && nameOf(row) == key) visit(row);
  }
}

bool NamedTexts::knows(std::string_view name) const {
  bool known = false;
  eachRowNamed(name, [&known](const Row&) { known = true; });
  return known;
}

std::optional<std::string_view> NamedTexts::text(std::string_view name, std::int32_t set) const {
  // The rows come last added first, so the first row added is the last one met.
  const Row* first = nullptr;
  eachRowNamed(name, [&first, set](const Row& row) {
    if (row.hasSet && row.set == set) first = &row;
  });
  if (first == nullptr) return std::nullopt;
  return std::string_view(chars_.data() + first->textAt, first->textSize);
}

void NamedTexts::clear() {
  chars_.clear();
  rows_.clear();
  slots_.clear();
}

void NamedTexts::addKnown(std::string_view name) {
  add(name, std::nullopt, {});
  index();
}

void KeptList::add(const db::Rows& row) {
  const int columns = row.fieldCount();
  columns_ = static_cast<std::size_t>(columns);
  for (int i = 0; i < columns; ++i) {
    if (const std::optional<std::string_view> held = row.heldText(i)) {
      cells_.push_back({Cell::Kind::Text, static_cast<std::uint32_t>(chars_.size()),
                        static_cast<std::uint32_t>(held->size()), 0});
      chars_ += *held;
      continue;
    }
    if (const std::optional<std::int32_t> number = row.heldLong(i)) {
      cells_.push_back({Cell::Kind::Long, 0, 0, *number});
      continue;
    }
    Variant value = row.field(i);
    if (const std::int32_t* number = value.getIf<std::int32_t>()) {
      cells_.push_back({Cell::Kind::Long, 0, 0, *number});
      continue;
    }
    cells_.push_back({Cell::Kind::Other, static_cast<std::uint32_t>(others_.size()), 0, 0});
    others_.push_back(std::move(value));
  }
}

Variant KeptList::value(std::size_t row, std::size_t column) const {
  const Cell& kept = cell(row, column);
  switch (kept.kind) {
    case Cell::Kind::Text:
      return Variant(std::string_view(chars_.data() + kept.at, kept.size));
    case Cell::Kind::Long:
      return Variant(kept.number);
    case Cell::Kind::Other:
      break;
  }
  return others_[kept.at];
}

std::int32_t KeptList::toLong(std::size_t row, std::size_t column) const {
  const Cell& kept = cell(row, column);
  return kept.kind == Cell::Kind::Long ? kept.number : value(row, column).toLong();
}

void KeptList::clear() {
  columns_ = 0;
  cells_.clear();
  chars_.clear();
  others_.clear();
}

std::optional<std::string_view> KeptList::text(std::size_t row, std::size_t column) const {
  const Cell& kept = cell(row, column);
  if (kept.kind != Cell::Kind::Text) return std::nullopt;
  return std::string_view(chars_.data() + kept.at, kept.size);
}

Variant keptSetting(const std::string& name) {
  Kept* state = openKeeping();
  if (state == nullptr) {
    return LookupValue("SELECT setting FROM web_config WHERE global_config = " + SqlLiteral(name),
                       "");
  }
  if (!state->settingsRead) readSettings(*state);
  // The first row of a name answers, as a look-up of that name would; a blank one reads as false.
  const std::optional<std::string_view> value = state->settings.text(name, 0);
  if (!value || value->empty()) return Variant(false);
  return Variant(*value);
}

AreaLabels* keptArea(std::string_view area) {
  Kept* state = openKeeping();
  if (state == nullptr) return nullptr;
  if (state->lastArea != nullptr && state->lastAreaName == area) return state->lastArea;
  const std::string key = keyOf(area);
  KeptArea* found = nullptr;
  for (std::size_t i = 0; i < state->areasInUse && found == nullptr; ++i) {
    if (state->areas[i]->key == key) found = state->areas[i].get();
  }
  if (found == nullptr) {
    if (state->areasInUse == state->areas.size()) {
      state->areas.push_back(std::make_unique<KeptArea>());
    }
    found = state->areas[state->areasInUse].get();
    found->key = key;
    found->labels.clear();
    // Counted as in use only once read whole: a read that fails leaves no half-read area behind.
    readArea(area, found->labels);
    ++state->areasInUse;
  }
  state->lastAreaName = area;
  state->lastArea = &found->labels;
  return state->lastArea;
}

std::shared_ptr<const KeptList> keptList(const std::string& statement) {
  Kept* state = openKeeping();
  if (state == nullptr) return readList(statement, nullptr);
  auto found = state->lists.find(statement);
  if (found == state->lists.end()) {
    std::shared_ptr<const KeptList> list = readList(statement, &state->spareLists);
    if (state->spareEntries.empty()) {
      found = state->lists.emplace(statement, std::move(list)).first;
    } else {
      Kept::Lists::node_type entry = std::move(state->spareEntries.back());
      state->spareEntries.pop_back();
      entry.key() = statement;
      entry.mapped() = std::move(list);
      found = state->lists.insert(std::move(entry)).position;
    }
  }
  return found->second;
}

}  // namespace orvane::general

namespace orvane {

// A request scope is a read span that the host holds.
RequestScope::RequestScope() { general::openSpan(); }

RequestScope::~RequestScope() { general::closeSpan(); }

}  // namespace orvane
