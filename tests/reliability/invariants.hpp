#pragma once

#include <string>
#include <utility>
#include <vector>

#include "reliability/call_mix.hpp"

namespace orvane::test {

// The rows of the tables that load calls add to.
struct RowCounts {
  long individuals = 0;
  long organisations = 0;
  long members = 0;
  long contacts = 0;
  long telephones = 0;
  long addressLinks = 0;
  long pages = 0;
};

// What must hold of a database after any number of calls, however they overlapped: an owner has
// at most one current main address, one main number of each family (telephone, fax), an
// organisation one current main contact and a person one current main organisation, and a report
// never numbers two of its pages alike.
class Invariants {
 public:
  explicit Invariants(std::string connectionString)
      : connectionString_(std::move(connectionString)) {}

  // The invariants that do not hold, with how many owners break each; empty when all hold.
  std::string broken() const;

  RowCounts rows() const;

  // How many rows the calls reported written are not in the database (or are there unreported),
  // counted against the rows before the calls, and how many pages hold another value than the one
  // last saved on them.
  long rowsLost(const RowCounts& before, const Written& written) const;

  // How many rows the calls reported written are not in the database.
  long rowsMissing(const RowCounts& before, const Written& written) const;

  // Each table's rows before, reported written and found, for a failure message.
  std::string rowsReport(const RowCounts& before, const Written& written) const;

 private:
  long number(const std::string& query) const;
  // Each table's rows expected (before and reported written) and found.
  std::vector<std::pair<long, long>> expectedAndFound(const RowCounts& before,
                                                      const Written& written) const;
  // The pages whose stored value is not the one saved last.
  long valuesLost(const Written& written) const;

  std::string connectionString_;
};

}  // namespace orvane::test
