#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string_view>
#include <vector>

#include "orvane/object.hpp"

namespace orvane::reports {

// What NewEnum gives a page script: the entries of a report list as they stood when it was made,
// reached with `Count` and `Item(position)` from 1. It is not created by name.
class Enumerator : public Object {
 public:
  explicit Enumerator(std::vector<ObjectRef> items) : items_(std::move(items)) {}
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "Enumerator";

  // The number of entries.
  std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }
  // The entry at a 1-based position; 9 when there is none.
  ObjectRef Item(Variant& index);

 private:
  std::vector<ObjectRef> items_;
};

// An enumerator over the entries.
template <class T>
ObjectRef enumerate(std::span<const std::shared_ptr<T>> entries) {
  return std::make_shared<Enumerator>(std::vector<ObjectRef>(entries.begin(), entries.end()));
}

}  // namespace orvane::reports
