#include "frame/class_registration.hpp"
#include "frame/member_binding.hpp"
#include "orvane/dedupe.hpp"

namespace orvane {
namespace {

ClassInfo buildDedupeInfo() {
  frame::ClassBuilder<dedupe> builder("dedupe");
  builder.property("DNSConnectionString", &dedupe::DNSConnectionString)
      .method("addColumns", &dedupe::addColumns, {"key", "item"}, 2)
      .method("search", &dedupe::search, {})
      .readOnlyProperty("SearchSQL", &dedupe::SearchSQL);
  return builder.build();
}

const frame::RegisterClass<dedupe> registration("dedupe");

}  // namespace

const ClassInfo& dedupe::classInfo() const {
  static const ClassInfo info = buildDedupeInfo();
  return info;
}

}  // namespace orvane
