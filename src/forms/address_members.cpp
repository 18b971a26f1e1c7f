#include "frame/address_members.hpp"

namespace orvane::forms {

void addAddressMembers(frame::ClassBuilder<address>&) {}

}  // namespace orvane::forms
