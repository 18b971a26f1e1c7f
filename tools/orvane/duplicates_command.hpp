#pragma once

#include <span>

namespace orvane::tool {

// `orvane duplicates --db CONN [--threshold N] [--format csv|json]`: every likely pair of people
// of the database on standard output, highest score first, as CSV (header
// "individual_ref_a,individual_ref_b,score,reasons") or a JSON array of objects with those keys;
// a progress line on standard error when that is a terminal. Exit status 0 on success, 1 when the
// database refuses; a wrong command line throws UsageError.
int duplicatesCommand(std::span<char* const> arguments);

}  // namespace orvane::tool
