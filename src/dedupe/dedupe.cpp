#include "orvane/dedupe.hpp"

#include <charconv>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/ascii_case.hpp"
#include "db/gateway.hpp"
#include "db/sql_text.hpp"
#include "frame/thread_state.hpp"
#include "text/letter_case.hpp"

namespace orvane {

namespace {

// The table and column a key names: its first two parts between full stops.
struct ColumnKey {
  std::string table;
  std::string column;
};

// The key's table and column. The key is the caller's text and becomes identifiers of the
// statement, so a part that is no plain identifier fails with 5 before anything runs; every table
// and column the search can compare has a plain name.
ColumnKey splitKey(const std::string& key) {
  const std::size_t dot = key.find('.');
  if (dot == std::string::npos) {
    throw Error(err::InvalidProcedureCall,
                "the column key \"" + key + "\" is not of the form table.column");
  }
  const std::size_t end = key.find('.', dot + 1);
  ColumnKey parts{key.substr(0, dot), key.substr(dot + 1, end - dot - 1)};
  if (!db::plainIdentifier(parts.table) || !db::plainIdentifier(parts.column)) {
    throw Error(err::InvalidProcedureCall,
                "the column key \"" + key + "\" holds characters that no table or column name has");
  }
  return parts;
}

// The tables joined straight onto the member through the owner's key.
struct OwnerJoin {
  std::string_view table;
  std::string_view ownerColumn;
};
constexpr OwnerJoin kOwnerJoins[] = {
    {"organisation", "organisation_ref"},
    {"organisation_loc", "organisation_ref"},
    {"individual", "individual_ref"},
    {"individual_loc", "individual_ref"},
};

const OwnerJoin* ownerJoin(std::string_view table) {
  for (const OwnerJoin& join : kOwnerJoins) {
    if (join.table == table) return &join;
  }
  return nullptr;
}

// " INNER JOIN table alias ON alias.column = other.column".
std::string innerJoin(std::string_view table, const std::string& alias, std::string_view column,
                      std::string_view other) {
  const std::string on(column);
  return " INNER JOIN " + std::string(table) + " " + alias + " ON " + alias + "." + on + " = " +
         std::string(other) + "." + on;
}

// "qualifier.column = value"; an empty value leaves the condition open, for the server to refuse.
std::string equality(const std::string& qualifier, const std::string& column,
                     const std::string& value) {
  return qualifier + "." + column + " = " + value;
}

// The catalogue's SQL Server type names whose values are written as numbers, and as texts.
constexpr std::string_view kNumberTypes[] = {"int",     "smallint", "decimal", "float", "numeric",
                                             "tinyint", "bit",      "image",   "real"};
constexpr std::string_view kTextTypes[] = {"varchar", "char", "datetime", "nvarchar", "text"};

template <std::size_t N>
bool isOneOf(std::string_view name, const std::string_view (&names)[N]) {
  for (std::string_view each : names) {
    if (each == name) return true;
  }
  return false;
}

// The shortest decimal text that reads back as the same number.
std::string plainNumber(double value) {
  char text[32];
  const auto written = std::to_chars(text, text + sizeof text, value);
  return std::string(text, written.ptr);
}

}  // namespace

void dedupe::addColumnsWork(std::string& key, std::string& item) {
  columns_.add(text::lower(key), item);
}

std::string dedupe::searchWork() {
  const std::string statement = BuildSearchSQL();
  db::PooledConnection connection = db::borrow(DNSConnectionString);
  const std::unique_ptr<db::Rows> rows = connection->query(statement);
  if (rows->eof()) return "0";
  std::string member = rows->field(0).toString();
  // Whether a second member matches is all that is left to know.
  rows->next();
  return rows->eof() ? member : "-1";
}

std::string dedupe::searchSQLWork() { return BuildSearchSQL(); }

std::string dedupe::BuildSearchSQL() {
  std::vector<ColumnKey> keys;
  keys.reserve(columns_.size());
  for (const auto& entry : columns_) keys.push_back(splitKey(entry.key));

  // Each table under the alias "a" and the position of its first column.
  OrderedMap<std::string, std::string> tables;
  for (std::size_t i = 0; i < keys.size(); ++i) {
    if (!tables.contains(keys[i].table)) tables.add(keys[i].table, "a" + std::to_string(i));
  }
  // A location belongs to its owner through a link table, which must be joined before it.
  if (tables.contains("location")) {
    const char* link = tables.contains("individual")     ? "individual_loc"
                       : tables.contains("organisation") ? "organisation_loc"
                                                         : nullptr;
    if (link != nullptr && !tables.contains(link)) {
      tables.remove("location");
      tables.add(link, "a" + std::to_string(keys.size()));
      tables.add("location", "a" + std::to_string(keys.size() + 1));
    }
  }

  std::string joins;
  for (const auto& [table, alias] : tables) {
    if (const OwnerJoin* join = ownerJoin(table)) {
      joins += innerJoin(table, alias, join->ownerColumn, "member");
    } else if (table == "location") {
      for (const char* link : {"organisation_loc", "individual_loc"}) {
        if (const std::string* linkAlias = tables.find(link)) {
          joins += innerJoin("location", alias, "location_ref", *linkAlias);
        }
      }
    } else if (table == "email") {
      joins += innerJoin("email", alias, "individual_ref", "member");
      // Web addresses are kept among the e-mail records; they identify nobody.
      joins += " INNER JOIN lookup e ON e.lookup_ref = ";
      joins += alias;
      joins += ".type AND e.lookup_code NOT LIKE 'WWW%'";
    }
  }

  std::string conditions;
  std::size_t position = 0;
  for (const auto& entry : columns_) {
    const ColumnKey& key = keys[position++];
    const std::string qualifier = key.table == "member" ? "member" : *tables.find(key.table);
    conditions += conditions.empty() ? " WHERE " : " AND ";
    conditions +=
        equality(qualifier, key.column, FormatColumnValue(key.table, key.column, entry.value));
  }
  return "SELECT member_ref, member.individual_ref FROM member" + joins + conditions;
}

std::string dedupe::FormatColumnValue(const std::string& table, const std::string& column,
                                      const std::string& value) {
  frame::state().CurrentConnectionString = DNSConnectionString;
  const Variant type = general::LookupValue(
      db::currentDialect().columnTypeQuery(general::SqlEscape(table), general::SqlEscape(column)),
      "");
  if (const bool* found = type.getIf<bool>(); found != nullptr && !*found) {
    throw Error(err::InvalidProcedureCall,
                "the column " + table + "." + column + " is not in the database catalogue");
  }
  const std::string name = text::asciiLower(type.toString());
  if (isOneOf(name, kNumberTypes)) return value.empty() ? "NULL" : plainNumber(parseNumber(value));
  if (isOneOf(name, kTextTypes)) return general::SqlLiteral(value);
  // No SQL form: the server rejects the statement when the search runs it.
  return {};
}

}  // namespace orvane
