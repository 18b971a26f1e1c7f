#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// MD5 digests of texts. Created by "Orvane.cMD5"; keeps no state between calls.
class ORVANE_EXPORT cMD5 : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  std::string md5Work(std::string& sMessage);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "cMD5";

  // The MD5 digest of the text as 32 lower-case hexadecimal digits; each character contributes
  // the low byte of its UTF-16 code unit. sMessage is not changed.
  Checked<&cMD5::md5Work> md5{this};
};

}  // namespace orvane
