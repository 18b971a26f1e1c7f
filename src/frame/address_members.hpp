#pragma once

#include "frame/member_binding.hpp"
#include "orvane/address.hpp"

namespace orvane {

namespace forms {
// Registers the form, list and name-display members of `address`.
void addAddressMembers(frame::ClassBuilder<address>& builder);
}  // namespace forms

namespace contacts {
// Registers the members of `address` that save addresses, links, people and telephone numbers.
void addAddressMembers(frame::ClassBuilder<address>& builder);
}  // namespace contacts

}  // namespace orvane
