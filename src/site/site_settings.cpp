#include "site/site_settings.hpp"

#include <string>
#include <utility>
#include <vector>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "text/letter_case.hpp"

namespace orvane::general {
namespace {

bool isFalse(const Variant& lookup) {
  const bool* flag = lookup.getIf<bool>();
  return flag != nullptr && !*flag;
}

// Label display mode shows every label's name beside its text, for site administrators; it may be
// restricted to the administrator's own client address. Settings are read only as far as needed.
bool labelDisplayMode() {
  if (!GetGlobalSetting("globalShowLabel", 4).toBoolean()) return false;
  if (!GetGlobalSetting("globalLabelsMyIPOnly", 4).toBoolean()) return true;
  // Restricted to one client but no client address configured: nobody sees the label names, not
  // even a page that never told its client's address.
  const std::string allowed = text::trim(GetGlobalSetting("globalLablesIPAddress", 3).toString());
  return !allowed.empty() && text::trim(frame::state().CurrentRemoteHostIP) == allowed;
}

void insertLabel(const std::string& area, const std::string& label) {
  ExecuteSql("INSERT INTO web_text (web_text_label, web_text_area, text_id) VALUES (" +
                 SqlLiteral(label) + ", " + SqlLiteral(area) + ", 1)",
             "");
}

void registerMissingLabel(const std::string& area, const std::string& label) {
  const Variant stored =
      LookupValue("SELECT web_text_label FROM web_text WHERE web_text_area = " + SqlLiteral(area) +
                      " AND web_text_label = " + SqlLiteral(label),
                  "");
  if (!isFalse(stored) && text::lower(stored.toString()) == text::lower(label)) return;
  insertLabel(area, label);
}

// The label's trimmed text in the thread's text set, false when it has none or a blank one; in
// label display mode a label the area lacks in every text set is registered, once.
Variant storedLabel(const std::string& area, const std::string& label, bool registerMissing) {
  AreaLabels* labels = keptArea(area);
  if (labels == nullptr) {
    Variant found =
        LookupValue("SELECT web_text FROM web_text WHERE web_text_area = " + SqlLiteral(area) +
                        " AND web_text_label = " + SqlLiteral(label) +
                        " AND text_id = " + std::to_string(frame::state().CurrentTextID),
                    "");
    if (registerMissing) registerMissingLabel(area, label);
    return found;
  }
  const std::string key = labelKey(label);
  const auto found = labels->labels.find(key);
  if (found == labels->labels.end()) {
    if (registerMissing) {
      insertLabel(area, label);
      labels->labels.emplace(key, AreaLabels::Label{});
    }
    return Variant(false);
  }
  for (const auto& [textId, text] : found->second.texts) {
    if (textId != frame::state().CurrentTextID) continue;
    if (text.empty()) return Variant(false);
    return Variant(text);
  }
  return Variant(false);
}

}  // namespace

Variant GetGlobalSetting(const std::string& name, std::int16_t typeCode) {
  Variant value = keptSetting(name);
  switch (typeCode) {
    case 1:
      return value.toInteger();
    case 2:
      return value.toDate();
    case 3:
      // An absent or blank text setting reads as empty text, not as the word "False".
      return isFalse(value) ? std::string() : value.toString();
    case 4:
      return value.toBoolean();
    default:
      return value;
  }
}

Variant GetWebText(const std::string& area, const std::string& label,
                   const std::string& defaultText) {
  const bool showNames = labelDisplayMode();
  const Variant found = storedLabel(area, label, showNames);
  std::string result;
  if (!isFalse(found)) {
    result = found.toString();
    if (result == "[/BLANK]") result.clear();
  } else {
    result = defaultText;
  }
  if (!showNames) return result;

  result = "(" + area + "/" + label + ")" + result;
  struct Marker {
    std::string_view text, note, shown;
  };
  static constexpr Marker markers[] = {
      {"[/VAR]", "<br><b><i> VAR available</i></b>", "<i>(var)</i><u>[/VAR]</u>"},
      {"[/VAR1]", "<br><b><i> VAR1 available</i></b>", "<i>(var1)</i><u>[/VAR1]</u>"},
      {"[/VAR2]", "<br><b><i> VAR2 available</i></b>", "<i>(var2)</i><u>[/VAR2]</u>"},
  };
  for (const Marker& m : markers) {
    if (result.find(m.text) != std::string::npos) result += m.note;
  }
  for (const Marker& m : markers) result = text::replaceAll(std::move(result), m.text, m.shown);
  return result;
}

}  // namespace orvane::general
