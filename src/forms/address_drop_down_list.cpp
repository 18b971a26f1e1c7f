#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/string_helpers.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "forms/form_markup.hpp"
#include "frame/thread_state.hpp"
#include "frame/trap.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"
#include "site/read_cache.hpp"
#include "site/site_settings.hpp"

namespace orvane {
namespace {

// The references of a comma-separated list, rewritten as plain numbers so that nothing but
// numbers reaches the statement; an item that is not a whole number fails with 13 before any
// statement runs.
std::string lookupReferences(std::string_view list) {
  std::string numbers;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = list.find(',', start);
    const std::string item = text::trim(list.substr(start, comma - start));
    std::int32_t value = 0;
    const char* const end = item.data() + item.size();
    const auto [stop, failure] = std::from_chars(item.data(), end, value);
    if (item.empty() || failure == std::errc::invalid_argument || stop != end) {
      throw err::standard(err::TypeMismatch);
    }
    if (failure == std::errc::result_out_of_range) throw err::standard(err::Overflow);
    if (!numbers.empty()) numbers += ',';
    numbers += std::to_string(value);
    if (comma == std::string_view::npos) return numbers;
    start = comma + 1;
  }
}

// The reference of each row, all read before any option is written: a row whose reference does
// not read as a number fails the list before any of it is built.
void checkReferences(const general::KeptList& list) {
  for (std::size_t i = 0; i < list.rows(); ++i) list.toLong(i, 0);
}

// The description of a row as text; a Null description fails here, where the option is written.
std::string_view descriptionOf(const general::KeptList& list, std::size_t row,
                               std::string& converted) {
  if (const std::optional<std::string_view> held = list.text(row, 1)) return *held;
  converted = list.value(row, 1).toString();
  return converted;
}

}  // namespace

Variant address::addressDropDownListWork(std::string& AddressTypes, std::int32_t& DefaultID,
                                         Optional<std::string>& SelectID, bool& ContainsBoolean,
                                         std::string& ContainsLookupType,
                                         std::string& /*connectionString*/) {
  const general::BuilderCall builderCall;
  const std::string listName = SelectID.valueOr("LocType");
  std::string statement;
  forms::Markup markup(forms::Markup::kListReserve);
  bool started = false;
  const auto trace = [&] {
    return "Query:" + statement + "<br>Contains:" + ContainsLookupType +
           "<br>Contains Bool:" + (ContainsBoolean ? "True" : "False");
  };
  frame::trapped(
      [&] {
        // Built in one buffer, as every list of a form builds its statement; the trace names it
        // only once it is whole.
        const std::string references = lookupReferences(AddressTypes);
        std::string built;
        built.reserve(128 + references.size() + ContainsLookupType.size());
        built += "SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (";
        built += references;
        built += ')';
        if (!ContainsLookupType.empty()) {
          built += " AND lookup_code ";
          built += ContainsBoolean ? "" : "NOT ";
          built += "LIKE '";
          built += general::SqlEscape(ContainsLookupType);
          built += "%'";
        }
        built += " ORDER BY lookup_full_desc";
        statement = std::move(built);
        const std::shared_ptr<const general::KeptList> list = general::keptList(statement);
        checkReferences(*list);
        if (list->rows() > 0) {
          started = true;
          markup << "<select class=\"AnswerText\" id=\"" << listName << "\" name=\"" << listName;
          markup.line("\">");
          std::string text, converted;
          for (std::size_t i = 0; i < list->rows(); ++i) {
            const std::int32_t ref = list->toLong(i, 0);
            const std::string reference = std::to_string(ref);
            // The text is read first: an option whose text fails is left out of what the trap
            // returns.
            text.clear();
            general::appendWebText(text, "Lookup", reference, descriptionOf(*list, i, converted));
            markup << "\t<option value=\"" << reference << "\""
                   << (ref == DefaultID ? " selected" : "") << ">" << text;
            markup.line("</option>");
          }
          markup << "</select>";
        }
        if (frame::successReportWanted()) LastError = trace();
      },
      [&](const Error& failure) {
        LastError = frame::numberAndDescription(failure) + std::string(forms::kCrLf) + trace();
      });
  return started ? Variant(markup.take()) : Variant();
}

}  // namespace orvane
