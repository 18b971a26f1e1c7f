#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"

// How the report classes call their stored procedures: input parameters of three kinds, rows read
// by column name, and the 16-bit references those procedures deal in.
namespace orvane::reports {

// A 32-bit integer input parameter.
db::ProcedureParameter integerParam(std::string name, std::int32_t value);
// A text input parameter (declared with 255 characters; the whole text is sent).
db::ProcedureParameter textParam(std::string name, std::string value);
// A Boolean input parameter.
db::ProcedureParameter booleanParam(std::string name, bool value);

// The values of the named columns of one row, in the order the columns were named.
using Row = std::vector<Variant>;

// Every row of a row-returning procedure, read to the end before the caller works on any of them,
// so that the caller may call further procedures on the same connection (a SQL Server connection
// takes no new call while a result is pending). A missing column fails with 3265.
std::vector<Row> procedureRows(db::Connection& connection, const db::ProcedureCall& call,
                               std::initializer_list<std::string_view> columns);

// The first row of a procedure that must give one; 3021 when it gives none.
Row firstProcedureRow(db::Connection& connection, const db::ProcedureCall& call,
                      std::initializer_list<std::string_view> columns);

// Runs an insert procedure and gives the reference its return value holds: 94 when it is Null, 6
// when it does not fit 16 bits.
std::int16_t insertedReference(db::Connection& connection, const db::ProcedureCall& call);

// A reference in decimal, the key of its record in a report list.
std::string keyOf(std::int16_t reference);

// A list's number of entries as the 16-bit count the report classes give; 6 past 32767.
std::int16_t countOf(std::size_t entries);

}  // namespace orvane::reports
