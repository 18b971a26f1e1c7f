#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "db/pool.hpp"
#include "orvane/variant.hpp"
#include "site/read_cache.hpp"

// Site settings and label texts of the module `general`, read from the site's own tables.
namespace orvane::general {

// The span of one call of a builder (a form, a list of options): its look-ups share one
// connection, and the settings and each area's labels are read once, in one statement each.
struct BuilderCall {
  db::CallConnection connection;
  ReadSpan reads;
};

// The setting of that name converted by type code: 1 a 16-bit integer, 2 a date, 3 text, 4 a
// Boolean, any other code the raw look-up (trimmed text, or false when absent or blank).
Variant GetGlobalSetting(const std::string& name, std::int16_t typeCode);

// The label's text in the thread's text set, or `defaultText` when it has none ("[/BLANK]" shows
// as empty text); in label display mode prefixed with its name, and registered when missing.
Variant GetWebText(const std::string& area, const std::string& label,
                   const std::string& defaultText);

// GetWebText's text appended to `out`, for builders that write many labels into one form.
void appendWebText(std::string& out, std::string_view area, std::string_view label,
                   std::string_view defaultText);

// The labels of one area for a builder that writes many in a row (the options of a list), each as
// appendWebText writes it. Where a span keeps the area and label display mode is off, the area is
// found once, not for every label; the span, and the text naming the area, must outlive it.
class LabelsOfArea {
 public:
  explicit LabelsOfArea(std::string_view area);
  // appendWebText of a label of the area.
  void append(std::string& out, std::string_view label, std::string_view defaultText);

 private:
  std::string_view area_;
  const AreaLabels* kept_ = nullptr;
};

// GetWebText's text as text.
std::string webText(std::string_view area, std::string_view label, std::string_view defaultText);

}  // namespace orvane::general
