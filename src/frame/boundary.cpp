#include "frame/boundary.hpp"

#include <new>
#include <stdexcept>

#include "text/unicode.hpp"

namespace orvane::frame {

Error standardFailure(const std::exception& failure) {
  if (dynamic_cast<const std::bad_alloc*>(&failure) != nullptr ||
      dynamic_cast<const std::length_error*>(&failure) != nullptr) {
    return err::standard(err::OutOfMemory);
  }
  if (dynamic_cast<const std::out_of_range*>(&failure) != nullptr) {
    return err::standard(err::SubscriptOutOfRange);
  }
  if (dynamic_cast<const std::overflow_error*>(&failure) != nullptr ||
      dynamic_cast<const std::range_error*>(&failure) != nullptr) {
    return err::standard(err::Overflow);
  }
  return err::standard(err::InvalidProcedureCall);
}

void requireUtf8(const std::string& text) {
  if (!text::isUtf8(text)) throw err::standard(err::InvalidProcedureCall);
}

void requireUtf8(const Optional<std::string>& text) {
  if (text.given) requireUtf8(text.value);
}

void requireUtf8(const Variant& value) {
  if (const std::string* text = value.getIf<std::string>()) requireUtf8(*text);
}

}  // namespace orvane::frame
