/*
 * Builds the Error objects that carry a number and a description to whoever catches them. standard
 * picks a fixed text by number, while the other two factories pair a fixed number with the
 * caller's text. The factories only return the object; the caller has to throw it, as the date
 * parser does on a type mismatch.
 */
#include "orvane/error.hpp"

#include <utility>

namespace orvane {

Error::Error(long number, std::string description, std::string source)
    : number(number), description(std::move(description)), source(std::move(source)) {}

// A filled message takes precedence over the description. The pointer refers to the object's own
// string, so it must not be used after the object is gone or that string has changed.
const char* Error::what() const noexcept {
  return message.empty() ? description.c_str() : message.c_str();
}

namespace err {

Error standard(long number) {
  switch (number) {
    case InvalidProcedureCall:
      return Error(number, "Invalid procedure call or argument");
    case Overflow:
      return Error(number, "Overflow");
    case OutOfMemory:
      return Error(number, "Out of memory");
    case SubscriptOutOfRange:
      return Error(number, "Subscript out of range");
    case TypeMismatch:
      return Error(number, "Type mismatch");
    case ObjectNotSet:
      return Error(number, "Object variable or With block variable not set");
    case InvalidUseOfNull:
      return Error(number, "Invalid use of Null");
    case NoSuchMember:
      return Error(number, "Object doesn't support this property or method");
    case NamedArgumentNotFound:
      return Error(number, "Named argument not found");
    case ArgumentNotOptional:
      return Error(number, "Argument not optional");
    case WrongArguments:
      return Error(number, "Wrong number of arguments or invalid property assignment");
    case DuplicateKey:
      return Error(number, "This key is already associated with an element of this collection");
    case NoCurrentRecord:
      return Error(number,
                   "Either BOF or EOF is True, or the current record has been deleted. Requested "
                   "operation requires a current record.");
    case ItemNotFound:
      return Error(number,
                   "Item cannot be found in the collection corresponding to the requested name or "
                   "ordinal.");
    case InvalidClassString:
      return Error(number, "Invalid class string");
    case WrongThread:
      return Error(number,
                   "The application called an interface that was marshalled for a different "
                   "thread.");
    // A number without a case keeps its value and gets only this general text, so handlers can
    // still tell it apart by number.
    default:
      return Error(number, "Application-defined or object-defined error");
  }
}

// Carries the same number as standard(InvalidProcedureCall), so code that tests the number treats
// both alike.
Error invalidArgument(std::string description) {
  return Error(InvalidProcedureCall, std::move(description));
}

Error connectionFailed(std::string description) {
  return Error(ConnectionFailed, std::move(description));
}

}  // namespace err
}  // namespace orvane
