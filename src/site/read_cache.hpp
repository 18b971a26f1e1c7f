#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "orvane/variant.hpp"

// What the thread keeps of labels, settings and lookup lists while a read span is open (a
// builder call or a request scope), so that a page reads each once. The values are those of the
// thread's current connection string; a span that meets another string starts afresh.
namespace orvane::general {

// One open span of keeping; when the outermost ends everything kept is forgotten.
class ReadSpan {
 public:
  ReadSpan();
  ~ReadSpan();
  ReadSpan(const ReadSpan&) = delete;
  ReadSpan& operator=(const ReadSpan&) = delete;
};

// Whether a span is open on the calling thread.
bool readSpanOpen();

// The labels of one area in every text set, keyed by labelKey of the label's name.
struct AreaLabels {
  struct Label {
    // The label's trimmed text per text set, in the order the rows came.
    std::vector<std::pair<std::int32_t, std::string>> texts;
  };
  std::unordered_map<std::string, Label> labels;
};

// The stored value of a setting as a look-up gives it (trimmed text, or false when absent or
// blank). Within a span every setting is read in one statement, once; outside one each call reads
// its own.
Variant keptSetting(const std::string& name);

// The labels of an area, read in one statement once per span; nullptr outside a span.
AreaLabels* keptArea(const std::string& area);

// Hands every row of a list (each column's value) to `visit`, in order; the rows are read once
// per span, and to the end before the first visit, so a visit may look up more.
void forKeptRows(const std::string& statement,
                 const std::function<void(const std::vector<Variant>&)>& visit);

// The key of a label's or area's name in AreaLabels: names that differ only in letter case share
// it.
std::string labelKey(std::string_view name);

}  // namespace orvane::general
