#pragma once

#include <cstdint>
#include <string>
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

// The labels of one area in every text set, keyed by the label's case-folded name.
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

// The rows of a list (every column of every row), read once per span.
std::vector<std::vector<Variant>> keptRows(const std::string& statement);

}  // namespace orvane::general
