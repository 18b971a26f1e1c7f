#include "orvane/error.hpp"

#include <utility>

namespace orvane {

Error::Error(long n, std::string d, std::string s)
    : number(n), description(std::move(d)), source(std::move(s)) {}

// The pointer refers into description, so it is valid only while this Error lives and its
// description is unchanged.
const char* Error::what() const noexcept { return description.c_str(); }

}  // namespace orvane
