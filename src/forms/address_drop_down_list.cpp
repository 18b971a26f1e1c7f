#include <charconv>
#include <cstddef>
#include <cstdint>
#include <memory>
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

struct LookupRow {
  std::int32_t ref;
  Variant description;  // converted where it is written, as a Null description fails there
};

// The list's rows, read to the end before any label is looked up.
std::vector<LookupRow> readLookupRows(const std::string& statement) {
  const std::shared_ptr<const general::KeptList> list = general::keptList(statement);
  std::vector<LookupRow> found;
  found.reserve(list->rows());
  for (std::size_t i = 0; i < list->rows(); ++i) {
    found.push_back({list->toLong(i, 0), list->value(i, 1)});
  }
  return found;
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
        std::string filter;
        if (!ContainsLookupType.empty()) {
          filter = std::string(" AND lookup_code ") + (ContainsBoolean ? "" : "NOT ") + "LIKE '" +
                   general::SqlEscape(ContainsLookupType) + "%'";
        }
        statement = "SELECT lookup_ref, lookup_full_desc FROM lookup WHERE lookup_ref IN (" +
                    lookupReferences(AddressTypes) + ")" + filter + " ORDER BY lookup_full_desc";
        const std::vector<LookupRow> rows = readLookupRows(statement);
        if (!rows.empty()) {
          started = true;
          markup << "<select class=\"AnswerText\" id=\"" << listName << "\" name=\"" << listName;
          markup.line("\">");
          for (const LookupRow& row : rows) {
            // The text is read first: an option whose text fails is left out of what the trap
            // returns.
            const std::string text = forms::lookupCaption(row.ref, row.description.toString());
            markup << "\t<option value=\"" << std::to_string(row.ref) << "\""
                   << (row.ref == DefaultID ? " selected" : "") << ">" << text;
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
