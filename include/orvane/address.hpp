#pragma once

#include <cstdint>
#include <string>

#include "orvane/framed_object.hpp"

namespace orvane {

// Contact details of people, organisations and contacts: the HTML forms, name and address
// display, and the saving of addresses and their links. Created by "Orvane.address".
class address : public FramedObject {
 public:
  const ClassInfo& classInfo() const override;

 private:
  // The first address form an object builds carries the postcode-finder script; later ones don't.
  bool PafScriptPending = true;
};

}  // namespace orvane
