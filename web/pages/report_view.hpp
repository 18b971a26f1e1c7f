#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

// The reports the reference site can show itself, run from the values of a verified render link.
namespace orvane::web::pages {

// A report's result: a caption, the column names and the rows, each cell as text.
struct ReportResult {
  std::string caption;
  std::vector<std::string> columns;
  std::vector<std::vector<std::string>> rows;
};

// The report whose definitions have exactly these pass names, run on the site's database with the
// link's values by pass name; nothing when the site has no such report of its own. A value of the
// wrong kind (a date, a number or "True"/"False" expected) is a PageError 422 naming it.
std::optional<ReportResult> runReport(const std::string& connectionString,
                                      const std::set<std::string>& passNames,
                                      const std::map<std::string, std::string>& values);

// The result as CSV (RFC 4180): a head row, then the rows, fields quoted where they hold a comma,
// a quote or a line end, lines ended by CRLF.
std::string reportCsv(const ReportResult& result);

}  // namespace orvane::web::pages
