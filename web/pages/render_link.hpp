#pragma once

#include <string>
#include <vector>

#include "web/page.hpp"

// A render link as the report page reads it back and verifies it.
namespace orvane::web::pages {

// One parameter of a render link: its pass name and value decoded, its checksum, and whether the
// checksum is that of the value under the site's key.
struct LinkParameter {
  std::string passName;
  std::string value;
  std::string checksum;
  bool hasChecksum = false;
  bool valid = false;
};

// The render link of a request, checked: its parameters in link order, whether every check
// passes, and the fault that refuses it in words (empty when only a checksum fails).
struct CheckedLink {
  std::vector<LinkParameter> parameters;
  bool valid = false;
  std::string fault;
};

// Checks the request's query as a render link: the signature and expiry when links are signed,
// the form of every pair and checksum, ParamCount, pass names that are exactly one report's
// definitions, and each checksum under `key`.
CheckedLink checkRenderLink(const Page& link, const std::string& key);

}  // namespace orvane::web::pages
