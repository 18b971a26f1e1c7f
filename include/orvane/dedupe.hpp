#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"
#include "orvane/ordered_map.hpp"

namespace orvane {

// The search for existing members whose records hold given values, before a page creates a new
// person. Created by "Orvane.dedupe".
class ORVANE_EXPORT dedupe : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  void addColumnsWork(std::string& key, std::string& item);
  std::string searchWork();
  std::string searchSQLWork();

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "dedupe";

  // Adds a compared column: key "table.column" (stored in lower case) and the value it must equal.
  // A key already added, in any letter case, fails with 457 and keeps the first value.
  Checked<&dedupe::addColumnsWork> addColumns{this};
  // "0" when no member matches every column, the member_ref of the one member that does, "-1"
  // when several do. A key that is no table and column of the database fails with 5 before the
  // search runs; a value that does not fit its numeric column fails with 13.
  Checked<&dedupe::searchWork> search{this};
  // The statement search would run (reading each column's type from the database catalogue).
  Checked<&dedupe::searchSQLWork> SearchSQL{this};

  // The connection string of everything this object does.
  std::string DNSConnectionString;

 private:
  // The statement over every column added so far, the tables joined onto member.
  std::string BuildSearchSQL();
  // The value in its SQL form for the column's data type ("NULL" for an empty number).
  std::string FormatColumnValue(const std::string& table, const std::string& column,
                                const std::string& value);

  OrderedMap<std::string, std::string> columns_;
};

}  // namespace orvane
