#pragma once

#include <span>

namespace orvane::tool {

// `orvane init-db --db CONN [--sample | --upgrade]`: creates the schema (and the sample data) on a
// database that does not hold it yet, or with --upgrade adds the upgrade steps an existing one
// lacks. Exit status 0 on success, 1 when the database refuses or already holds the schema;
// wrong usage is a UsageError.
int initDbCommand(std::span<char* const> arguments);

}  // namespace orvane::tool
