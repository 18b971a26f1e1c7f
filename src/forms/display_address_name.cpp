#include "core/string_helpers.hpp"
#include "frame/trap.hpp"
#include "orvane/address.hpp"
#include "text/letter_case.hpp"

namespace orvane {

std::string address::displayAddressNameWork(std::string& Address1, std::string& Town,
                                            std::string& County) {
  std::string name;
  frame::trapped(
      [&] {
        for (const std::string* part : {&Address1, &Town, &County}) {
          const std::string trimmed = text::trim(*part);
          if (trimmed.empty()) continue;
          name += part == &County ? text::upper(trimmed) : trimmed;
          name += ", ";
        }
        if (!name.empty()) name.resize(name.size() - 2);
      },
      [&](const Error& failure) {
        LastError = "DisplayAddressName:- " + frame::numberAndDescription(failure);
      });
  return name;
}

}  // namespace orvane
