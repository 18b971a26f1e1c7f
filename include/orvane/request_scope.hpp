#pragma once

#include "orvane/export.hpp"

namespace orvane {

// While one lives on the calling thread, the labels, settings and lookup lists that the library
// reads are kept and answered again until the outermost one ends, so that one page asks for each
// once. A host opens one around each request; without one nothing read outlives a call, so an
// edit made between two calls is seen by the second. Edits made inside the scope to what it keeps
// are seen once it ends. Not copyable; ends on the thread that opened it.
class ORVANE_EXPORT RequestScope {
 public:
  RequestScope();
  ~RequestScope();
  RequestScope(const RequestScope&) = delete;
  RequestScope& operator=(const RequestScope&) = delete;
};

}  // namespace orvane
