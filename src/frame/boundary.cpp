#include "frame/boundary.hpp"

#include <new>
#include <stdexcept>

#include "frame/thread_state.hpp"
#include "text/unicode.hpp"

namespace orvane::frame {

Error standardFailure(const std::exception& failure) {
  // The casts also match derived exceptions, so std::bad_array_new_length counts as out of memory
  // too.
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

}  // namespace orvane::frame

namespace orvane::boundary {

void requireText(const std::string& text) {
  if (!text::isUtf8(text) || text.find('\0') != std::string::npos) {
    throw err::standard(err::InvalidProcedureCall);
  }
}

void requireText(const Optional<std::string>& text) {
  // An omitted argument is skipped, whatever its value member holds.
  if (text.given) requireText(text.value);
}

void requireText(const Variant& value) {
  if (const std::string* text = value.getIf<std::string>()) requireText(*text);
}

void rethrowAsError() {
  try {
    throw;
  } catch (const Error&) {
    throw;
  } catch (const std::exception& failure) {
    throw frame::standardFailure(failure);
  }
}

void applyConnectionString(const std::string& connectionString) {
  if (!connectionString.empty()) frame::state().CurrentConnectionString = connectionString;
}

std::size_t connectionParameter(const Object& owner, const void* member) {
  for (const MemberInfo* info : owner.classInfo().members()) {
    if (info->checkedMember && info->checkedMember(owner) == member) {
      return info->connectionParameter;
    }
  }
  return std::string::npos;
}

}  // namespace orvane::boundary
