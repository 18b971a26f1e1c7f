/*
 * Ties dedupe's members to the text names they are registered under.
 */
#include "frame/class_definition.hpp"
#include "orvane/dedupe.hpp"

namespace orvane {

const ClassInfo& dedupe::classInfo() const {
  return frame::defineClass<dedupe>([](frame::ClassBuilder<dedupe>& members) {
    members.property("DNSConnectionString", &dedupe::DNSConnectionString)
        .method("addColumns", &dedupe::addColumns, frame::required("key", "item"))
        .method("search", &dedupe::search)
        .readOnlyProperty("SearchSQL", &dedupe::SearchSQL);
  });
}

}  // namespace orvane
