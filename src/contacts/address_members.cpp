#include "frame/address_members.hpp"

namespace orvane::contacts {

void addAddressMembers(frame::ClassBuilder<address>&) {}

}  // namespace orvane::contacts
