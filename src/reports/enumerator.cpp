#include "reports/enumerator.hpp"

#include "frame/member_binding.hpp"
#include "orvane/keyed_list.hpp"

namespace orvane::reports {

const ClassInfo& Enumerator::classInfo() const {
  static const ClassInfo info = [] {
    frame::ClassBuilder<Enumerator> builder("Enumerator");
    builder.readOnlyProperty("Count", &Enumerator::Count)
        .method("Item", &Enumerator::Item, {"index"}, 1);
    return builder.build();
  }();
  return info;
}

ObjectRef Enumerator::Item(Variant& index) { return items_[keyed::position(items_.size(), index)]; }

}  // namespace orvane::reports
