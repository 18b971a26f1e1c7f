#include "orvane/oledb.hpp"

#include "db/backends/odbc/connection_string.hpp"
#include "utilities/cipher_text.hpp"

namespace orvane {

Variant OleDB::fAssembleStringWork(std::string& sServerName, std::string& sUserID,
                                   std::string& sPassword, std::string& sDatabase, bool& bEncrypt) {
  if (bEncrypt) sPassword = utilities::decipherWithLibraryKey(sPassword);
  return Variant(db::odbc::formatAttributes({{"Driver", "SQL Server"},
                                             {"server", sServerName},
                                             {"uid", sUserID},
                                             {"pwd", sPassword},
                                             {"database", sDatabase}},
                                            db::odbc::Bracing::AnyBrace));
}

}  // namespace orvane
