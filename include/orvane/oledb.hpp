#pragma once

#include <string>
#include <string_view>

#include "orvane/checked.hpp"
#include "orvane/export.hpp"
#include "orvane/object.hpp"

namespace orvane {

// Assembles the ODBC connection string of a SQL Server database. Created by "Orvane.OleDB".
class ORVANE_EXPORT OleDB : public Object {
 private:
  // The work of each checked member below, which runs it once the arguments pass the boundary.
  Variant fAssembleStringWork(std::string& sServerName, std::string& sUserID,
                              std::string& sPassword, std::string& sDatabase, bool& bEncrypt);

 public:
  const ClassInfo& classInfo() const override;
  // The name it is created by, after "Orvane.", and that its progId gives.
  static constexpr std::string_view className = "OleDB";

  // "Driver=SQL Server;server=S;uid=U;pwd=P;database=D;". A value holding ";", starting with "{"
  // or with spaces at either end is written in braces ("}" doubled), so that no value can add
  // attributes. With bEncrypt true, sPassword is first deciphered with the library cipher key and
  // comes back deciphered; an empty password stays empty.
  Checked<&OleDB::fAssembleStringWork> fAssembleString{this};
};

}  // namespace orvane
