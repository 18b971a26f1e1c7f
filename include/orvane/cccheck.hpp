#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// The payment card check a payment page runs before a payment goes anywhere. Created by
// "Orvane.cccheck"; no state.
class ORVANE_EXPORT cccheck : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string fCheckCCWork(const std::string& ccnumber, const std::string& cctype,
                           std::string& Exp_Month, std::string& Exp_Year);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "cccheck";

  // "True" when the number passes the prefix, length, check digit, type and expiry tests of its
  // card type (type "O" always passes), otherwise the names of the failed tests joined by ";", for
  // example "Wrong length;Wrong checksum". Characters other than 0-9 in ccnumber are ignored. An
  // expiry year (or, in the current year, a month) that is no 16-bit number fails with 13 or 6.
  Checked<&cccheck::fCheckCCWork> fCheckCC{this};
};

}  // namespace orvane
