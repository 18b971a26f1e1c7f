#include "web/queries/rows.hpp"

namespace orvane::web::queries {

std::string text(const records::Rows& rows, std::size_t row, std::string_view column) {
  const Variant& value = rows.at(row, column);
  return value.isNull() || value.isEmpty() ? std::string() : value.toString();
}

std::int32_t whole(const records::Rows& rows, std::size_t row, std::string_view column) {
  const Variant& value = rows.at(row, column);
  return value.isNull() || value.isEmpty() ? 0 : value.toLong();
}

bool flag(const records::Rows& rows, std::size_t row, std::string_view column) {
  return text(rows, row, column) == "Y";
}

}  // namespace orvane::web::queries
