/*
 * Describes `address` to the frame: the shared frame members go into the builder first, then those
 * from the forms and contacts registrars, and classInfo keeps the finished description after its
 * first call.
 */
#include "frame/address_members.hpp"
#include "frame/class_registration.hpp"
#include "frame/framed_members.hpp"
#include "orvane/address.hpp"

namespace orvane {
namespace {

ClassInfo buildAddressInfo() {
  frame::ClassBuilder<address> builder("address");
  frame::addFrameMembers(builder);
  forms::addAddressMembers(builder);
  contacts::addAddressMembers(builder);
  return builder.build();
}

const frame::RegisterClass<address> registration("address");

}  // namespace

const ClassInfo& address::classInfo() const {
  static const ClassInfo info = buildAddressInfo();
  return info;
}

}  // namespace orvane
