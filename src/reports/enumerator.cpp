/*
 * Gives page scripts a count and lookup over a fixed list of entries, turning the script's index
 * into a vector offset with the list size as its bound.
 */
#include "reports/enumerator.hpp"

#include "frame/class_definition.hpp"
#include "orvane/keyed_list.hpp"

namespace orvane::reports {

const ClassInfo& Enumerator::classInfo() const {
  return frame::defineClass<Enumerator>([](frame::ClassBuilder<Enumerator>& members) {
    members.readOnlyProperty("Count", &Enumerator::Count)
        .method("Item", &Enumerator::Item, frame::required("index"));
  });
}

ObjectRef Enumerator::Item(Variant& index) { return items_[keyed::position(items_.size(), index)]; }

}  // namespace orvane::reports
