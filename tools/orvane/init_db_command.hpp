#pragma once

#include <span>

namespace orvane::tool {

// `orvane init-db --db CONN [--sample]`: creates the schema (and the sample data) on that
// database. Exit status 0 on success, 1 when the database refuses, 2 on wrong usage.
int initDbCommand(std::span<char* const> arguments);

}  // namespace orvane::tool
