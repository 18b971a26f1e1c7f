#include "site/read_cache.hpp"

#include <unordered_map>

#include "core/ascii_case.hpp"
#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "orvane/request_scope.hpp"
#include "text/letter_case.hpp"

namespace orvane::general {
namespace {

// A value as the gateway's look-up gives it: trimmed text, or false for no value or a blank one.
Variant lookedUp(const Variant& value) {
  std::string text = value.isNull() ? std::string() : text::trim(value.toString());
  if (text.empty()) return Variant(false);
  return Variant(std::move(text));
}

// The key a name is kept under: texts that differ only in letter case share it. Most names are
// ASCII, which folds by byte.
std::string keyOf(std::string_view name) {
  for (const char c : name) {
    if (static_cast<unsigned char>(c) >= 0x80) return text::foldCase(name);
  }
  return text::asciiLower(name);
}

struct Kept {
  int openSpans = 0;
  std::string connectionString;
  bool settingsRead = false;
  // By case-folded name, as the databases compare setting names.
  std::unordered_map<std::string, Variant> settings;
  std::unordered_map<std::string, AreaLabels> areas;
  std::unordered_map<std::string, std::vector<std::vector<Variant>>> lists;

  void forget() {
    settingsRead = false;
    settings.clear();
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

std::vector<std::vector<Variant>> readRows(const std::string& statement) {
  std::vector<std::vector<Variant>> rows;
  db::forEachRow(statement, [&rows](const db::Rows& row) {
    std::vector<Variant>& values = rows.emplace_back();
    values.reserve(static_cast<std::size_t>(row.fieldCount()));
    for (int i = 0; i < row.fieldCount(); ++i) values.push_back(row.field(i));
  });
  return rows;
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

Variant keptSetting(const std::string& name) {
  Kept* state = openKeeping();
  if (state == nullptr) {
    return LookupValue("SELECT setting FROM web_config WHERE global_config = " + SqlLiteral(name),
                       "");
  }
  if (!state->settingsRead) {
    for (const std::vector<Variant>& row :
         readRows("SELECT global_config, setting FROM web_config")) {
      // The first row of a name answers, as a look-up of that name would.
      state->settings.try_emplace(keyOf(row[0].toString()), lookedUp(row[1]));
    }
    state->settingsRead = true;
  }
  const auto found = state->settings.find(keyOf(name));
  return found == state->settings.end() ? Variant(false) : found->second;
}

AreaLabels* keptArea(const std::string& area) {
  Kept* state = openKeeping();
  if (state == nullptr) return nullptr;
  const std::string key = keyOf(area);
  if (const auto found = state->areas.find(key); found != state->areas.end()) {
    return &found->second;
  }
  AreaLabels labels;
  for (const std::vector<Variant>& row :
       readRows("SELECT web_text_label, text_id, web_text FROM web_text WHERE web_text_area = " +
                SqlLiteral(area))) {
    if (row[0].isNull()) continue;
    AreaLabels::Label& label = labels.labels[keyOf(row[0].toString())];
    if (row[1].isNull()) continue;
    const Variant text = lookedUp(row[2]);
    label.texts.emplace_back(row[1].toLong(),
                             text.getIf<bool>() != nullptr ? std::string() : text.toString());
  }
  return &state->areas.emplace(key, std::move(labels)).first->second;
}

void forKeptRows(const std::string& statement,
                 const std::function<void(const std::vector<Variant>&)>& visit) {
  Kept* state = openKeeping();
  if (state == nullptr) {
    for (const std::vector<Variant>& row : readRows(statement)) visit(row);
    return;
  }
  auto found = state->lists.find(statement);
  if (found == state->lists.end())
    found = state->lists.emplace(statement, readRows(statement)).first;
  for (const std::vector<Variant>& row : found->second) visit(row);
}

std::string labelKey(std::string_view name) { return keyOf(name); }

}  // namespace orvane::general

namespace orvane {

// A request scope is a read span that the host holds.
RequestScope::RequestScope() { general::openSpan(); }

RequestScope::~RequestScope() { general::closeSpan(); }

}  // namespace orvane
