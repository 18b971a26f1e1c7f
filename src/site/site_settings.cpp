#include "site/site_settings.hpp"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
bool labelDisplayModeRead() {
  if (!GetGlobalSetting("globalShowLabel", 4).toBoolean()) return false;
  if (!GetGlobalSetting("globalLabelsMyIPOnly", 4).toBoolean()) return true;
  // Restricted to one client but no client address configured: nobody sees the label names, not
  // even a page that never told its client's address.
  const std::string allowed = text::trim(GetGlobalSetting("globalLablesIPAddress", 3).toString());
  return !allowed.empty() && text::trim(frame::state().CurrentRemoteHostIP) == allowed;
}

// labelDisplayMode, asked before every label. While a span keeps the settings, a mode that is off
// stays off until they are read again, so the settings are not looked up for every label of a
// page (a country list has hundreds); when it is on, it is worked out each time, as it depends on
// the client's address too.
bool labelDisplayMode() {
  thread_local std::uint64_t offDuring = 0;
  const std::uint64_t generation = keptGeneration();
  if (generation != 0 && generation == offDuring) return false;
  const bool on = labelDisplayModeRead();
  if (!on && generation != 0) offDuring = generation;
  return on;
}

void insertLabel(std::string_view area, std::string_view label) {
  ExecuteSql("INSERT INTO web_text (web_text_label, web_text_area, text_id) VALUES (" +
                 SqlLiteral(label) + ", " + SqlLiteral(area) + ", 1)",
             "");
}

void registerMissingLabel(std::string_view area, std::string_view label) {
  const Variant stored =
      LookupValue("SELECT web_text_label FROM web_text WHERE web_text_area = " + SqlLiteral(area) +
                      " AND web_text_label = " + SqlLiteral(label),
                  "");
  if (!isFalse(stored) && text::lower(stored.toString()) == text::lower(label)) return;
  insertLabel(area, label);
}

// The label's trimmed text in the thread's text set among the labels a span keeps, nullopt when it
// has none or a blank one.
std::optional<std::string_view> keptText(const AreaLabels& labels, std::string_view label) {
  const std::optional<std::string_view> text = labels.text(label, frame::state().CurrentTextID);
  if (!text || text->empty()) return std::nullopt;
  return text;
}

// The label's trimmed text in the thread's text set, nullopt when it has none or a blank one; in
// label display mode a label the area lacks in every text set is registered, once. The text is
// viewed where the span keeps it, else held in `owned`.
std::optional<std::string_view> storedLabel(std::string_view area, std::string_view label,
                                            bool registerMissing, std::string& owned) {
  AreaLabels* labels = keptArea(area);
  if (labels == nullptr) {
    const Variant found =
        LookupValue("SELECT web_text FROM web_text WHERE web_text_area = " + SqlLiteral(area) +
                        " AND web_text_label = " + SqlLiteral(label) +
                        " AND text_id = " + std::to_string(frame::state().CurrentTextID),
                    "");
    if (registerMissing) registerMissingLabel(area, label);
    if (isFalse(found)) return std::nullopt;
    owned = found.toString();
    return std::string_view(owned);
  }
  const std::optional<std::string_view> text = keptText(*labels, label);
  if (!text && registerMissing && !labels->knows(label)) {
    insertLabel(area, label);
    labels->addKnown(label);
  }
  return text;
}

// The text shown for a label: its stored text, "[/BLANK]" as empty text, or defaultText when it
// has none.
std::string_view shownText(std::optional<std::string_view> stored, std::string_view defaultText) {
  if (!stored) return defaultText;
  return *stored == "[/BLANK]" ? std::string_view() : *stored;
}

// The label as label display mode shows it: its area and name first, and a note of each marker
// it holds.
std::string withLabelName(std::string_view area, std::string_view label, std::string_view text) {
  std::string result = "(";
  result.append(area).append("/").append(label).append(")").append(text);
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

void appendWebText(std::string& out, std::string_view area, std::string_view label,
                   std::string_view defaultText) {
  const bool showNames = labelDisplayMode();
  std::string owned;
  const std::string_view text = shownText(storedLabel(area, label, showNames, owned), defaultText);
  if (!showNames) {
    out += text;
    return;
  }
  out += withLabelName(area, label, text);
}

std::string webText(std::string_view area, std::string_view label, std::string_view defaultText) {
  std::string text;
  appendWebText(text, area, label, defaultText);
  return text;
}

LabelsOfArea::LabelsOfArea(std::string_view area) : area_(area) {
  if (!labelDisplayMode()) kept_ = keptArea(area);
}

void LabelsOfArea::append(std::string& out, std::string_view label, std::string_view defaultText) {
  if (kept_ == nullptr) {
    appendWebText(out, area_, label, defaultText);
    return;
  }
  out += shownText(keptText(*kept_, label), defaultText);
}

Variant GetWebText(const std::string& area, const std::string& label,
                   const std::string& defaultText) {
  return webText(area, label, defaultText);
}

}  // namespace orvane::general
