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

bool isAscii(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// The key a name is kept under: texts that differ only in letter case share it. Most names are
// ASCII, which folds by byte.
std::string keyOf(std::string_view name) {
  return isAscii(name) ? text::asciiLower(name) : text::foldCase(name);
}

// The names of NamedTexts are found through a hash of their folded form, eight bytes at a step:
// the index only needs them spread over its slots.
std::uint32_t hashOf(std::string_view key) {
  constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
  std::uint64_t hash = key.size() * kMultiplier;
  for (std::size_t at = 0; at < key.size(); at += 8) {
    std::uint64_t word = 0;
    std::memcpy(&word, key.data() + at, std::min<std::size_t>(8, key.size() - at));
    hash = (hash ^ word) * kMultiplier;
    hash ^= hash >> 29;
  }
  return static_cast<std::uint32_t>(hash ^ (hash >> 32));
}

char lowered(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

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

struct Kept {
  int openSpans = 0;
  std::string connectionString;
  std::uint64_t generation = 1;
  bool settingsRead = false;
  // Each setting's trimmed value in set 0, by name without regard to letter case, as the
  // databases compare setting names.
  NamedTexts settings;
  std::unordered_map<std::string, AreaLabels> areas;
  std::unordered_map<std::string, std::shared_ptr<const KeptList>> lists;
  // The area asked for last, by its name as asked: a form asks for one area label after label.
  std::string lastAreaName;
  AreaLabels* lastArea = nullptr;

  void forget() {
    ++generation;
    lastArea = nullptr;
    settingsRead = false;
    settings = NamedTexts();
    areas.clear();
    lists.clear();
  }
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

std::shared_ptr<const KeptList> readList(const std::string& statement) {
  auto list = std::make_shared<KeptList>();
  db::forEachRow(statement, [&list](const db::Rows& row) { list->add(row); });
  return list;
}

void readSettings(Kept& state) {
  NamedTexts settings;
  std::string ownedName, ownedValue;
  db::forEachRow("SELECT global_config, setting FROM web_config", [&](const db::Rows& row) {
    const std::optional<std::string_view> name = textOf(row, 0, ownedName);
    // A setting without a name fails as reading the Null as text fails.
    if (!name) ownedName = row.field(0).toString();
    settings.add(name ? *name : ownedName, 0, trimmed(textOf(row, 1, ownedValue)));
  });
  settings.index();
  state.settings = std::move(settings);
  state.settingsRead = true;
}

AreaLabels readArea(std::string_view area) {
  AreaLabels labels;
  std::string ownedName, ownedText;
  db::forEachRow("SELECT web_text_label, text_id, web_text FROM web_text WHERE web_text_area = " +
                     SqlLiteral(area),
                 [&](const db::Rows& row) {
                   const std::optional<std::string_view> name = textOf(row, 0, ownedName);
                   if (!name) return;
                   const Variant textId = row.field(1);
                   if (textId.isNull()) {
                     labels.add(*name, std::nullopt, {});
                     return;
                   }
                   labels.add(*name, textId.toLong(), trimmed(textOf(row, 2, ownedText)));
                 });
  labels.index();
  return labels;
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
  if (rows_.empty()) {
    rows_.reserve(kRowsAtFirst);
    chars_.reserve(kCharsAtFirst);
  }
  Row row{};
  row.nameAt = static_cast<std::uint32_t>(chars_.size());
  if (isAscii(name)) {
    // ASCII names, nearly all, are folded in place.
    chars_ += name;
    char* const folded = chars_.data() + row.nameAt;
    for (std::size_t i = 0; i < name.size(); ++i) folded[i] = lowered(folded[i]);
  } else {
    chars_ += text::foldCase(name);
  }
  row.nameSize = static_cast<std::uint32_t>(chars_.size() - row.nameAt);
  row.hash = hashOf(nameOf(row));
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
  if (name.size() <= kShort && isAscii(name)) {
    for (std::size_t i = 0; i < name.size(); ++i) onStack[i] = lowered(name[i]);
    key = std::string_view(onStack, name.size());
  } else {
    folded = keyOf(name);
    key = folded;
  }
  const std::uint32_t hash = hashOf(key);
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
  auto found = state->areas.find(keyOf(area));
  if (found == state->areas.end()) found = state->areas.emplace(keyOf(area), readArea(area)).first;
  state->lastAreaName = area;
  state->lastArea = &found->second;
  return state->lastArea;
}

std::shared_ptr<const KeptList> keptList(const std::string& statement) {
  Kept* state = openKeeping();
  if (state == nullptr) return readList(statement);
  auto found = state->lists.find(statement);
  if (found == state->lists.end())
    found = state->lists.emplace(statement, readList(statement)).first;
  return found->second;
}

}  // namespace orvane::general

namespace orvane {

// A request scope is a read span that the host holds.
RequestScope::RequestScope() { general::openSpan(); }

RequestScope::~RequestScope() { general::closeSpan(); }

}  // namespace orvane
