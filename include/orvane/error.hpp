#pragma once

#include <exception>
#include <string>

#include "orvane/export.hpp"

namespace orvane {

// The one exception type that crosses the library's interface: number, description and source as
// callers see them. Database failures also carry the driver's SQLSTATE and native code.
struct ORVANE_EXPORT Error : std::exception {
  long number = 0;
  std::string description;
  // Who raised it: "Orvane" for the library itself; an engine or host that raises its own names it.
  std::string source;
  // Empty unless a database driver reported the failure.
  std::string sqlState;
  long nativeError = 0;
  // The text a developer reads: the description with what it concerns, where the library knows
  // more than the description says ("... method: Orvane.Report has no member 'Frobnicate'").
  // Empty means the description alone; callers that compare texts compare the description.
  std::string message;

  // A failure without SQLSTATE or native code.
  Error(long number, std::string description, std::string source = "Orvane");
  // The message, or the description when there is none, so that a failure reads well when logged
  // by a caller.
  const char* what() const noexcept override;
};

// The numbers callers test for; each factory below gives the matching standard description.
namespace err {
inline constexpr long InvalidProcedureCall = 5;
inline constexpr long Overflow = 6;
inline constexpr long OutOfMemory = 7;
inline constexpr long SubscriptOutOfRange = 9;
inline constexpr long TypeMismatch = 13;
inline constexpr long ObjectNotSet = 91;
inline constexpr long InvalidUseOfNull = 94;
inline constexpr long NoSuchMember = 438;
inline constexpr long NamedArgumentNotFound = 448;
inline constexpr long ArgumentNotOptional = 449;
inline constexpr long WrongArguments = 450;
inline constexpr long DuplicateKey = 457;
inline constexpr long NoCurrentRecord = 3021;
inline constexpr long ItemNotFound = 3265;
inline constexpr long ConnectionFailed = -2147467259;
inline constexpr long StatementRejected = -2147217900;
inline constexpr long InvalidClassString = -2147221005;
inline constexpr long WrongThread = -2147417842;

// An error of one of the numbers above with its standard description.
ORVANE_EXPORT Error standard(long number);

// Error 5 whose description says which argument or setting was wrong, and how (never its value
// when that may be a secret).
ORVANE_EXPORT Error invalidArgument(std::string description);

// -2147467259 from the library itself (source "Orvane"): no connection string, or one of no form
// the library accepts; the description never holds the caller's text.
ORVANE_EXPORT Error connectionFailed(std::string description);
}  // namespace err

}  // namespace orvane
