/*
 * Runs one of two built-in reports against the database and turns a report's rows into CSV text.
 * runReport picks the report by comparing the set of parameter names it is given with the set each
 * report declares, then hands the connection string and the values to that report's function. The
 * report functions read their parameters through the checking helpers, build and run their SQL,
 * and return a caption, column headings and rows of text. A badly formed parameter ends the run
 * with a PageError of status 422 before the query is run, while an unknown set of names yields an
 * empty optional. reportCsv works on a finished result alone and needs no database.
 */
#include "web/pages/report_view.hpp"

#include <functional>

#include "web/database.hpp"
#include "web/late_bound.hpp"
#include "web/page.hpp"

namespace orvane::web::pages {
namespace {

using Values = std::map<std::string, std::string>;

// A missing name and an empty value look the same to callers. The reference points into the map or
// at the static empty string, so it must not outlive the map.
const std::string& valueOf(const Values& values, const std::string& passName) {
  static const std::string kNone;
  const auto found = values.find(passName);
  return found == values.end() ? kNone : found->second;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A date as stored for report parameters, yyyy-mm-dd, checked before it enters a statement.
std::string dateValue(const Values& values, const std::string& passName) {
  const std::string& text = valueOf(values, passName);
  bool valid = text.size() == 10 && text[4] == '-' && text[7] == '-';
  // The && stops before text[i] once valid is false, so a text shorter than ten characters is
  // never indexed past its end.
  for (std::size_t i : {0, 1, 2, 3, 5, 6, 8, 9}) valid = valid && isDigit(text[i]);
  if (valid) {
    // Only reached when these positions are known to be digits, so stoi cannot throw here.
    const int month = std::stoi(text.substr(5, 2));
    const int day = std::stoi(text.substr(8, 2));
    valid = month >= 1 && month <= 12 && day >= 1 && day <= 31;
  }
  if (!valid) {
    throw PageError(422, "The report cannot run: \"" + passName + "\" is no date (yyyy-mm-dd).");
  }
  return text;
}

std::int32_t numberValue(const Values& values, const std::string& passName) {
  const std::string& text = valueOf(values, passName);
  // Nine digits at most keep the result within 32 bits: 999999999 fits, while ten digits could
  // overflow. Signs and spaces fail the digit test, so the result is never negative.
  bool valid = !text.empty() && text.size() <= 9;
  for (char c : text) valid = valid && isDigit(c);
  if (!valid) {
    throw PageError(422, "The report cannot run: \"" + passName + "\" is no whole number.");
  }
  return std::stoi(text);
}

// An absent or empty flag counts as False, unlike dates and numbers, where empty text is refused.
// The match is case-sensitive, so "true" is refused.
bool booleanValue(const Values& values, const std::string& passName) {
  const std::string& text = valueOf(values, passName);
  if (text == "True") return true;
  if (text == "False" || text.empty()) return false;
  throw PageError(422, "The report cannot run: \"" + passName + "\" is neither True nor False.");
}

// Cells are fetched by position under the aliases c0, c1 and so on, so the query must name its
// columns that way, in the order of the headings. Five headings read c0 to c4.
ReportResult resultOf(std::string caption, std::vector<std::string> columns,
                      const std::vector<Record>& records) {
  ReportResult result{std::move(caption), std::move(columns), {}};
  for (const Record& record : records) {
    std::vector<std::string> row;
    // The headings were moved into result above, so the count has to come from there and not from
    // the parameter.
    for (std::size_t i = 0; i < result.columns.size(); ++i) {
      row.push_back(record["c" + std::to_string(i)]);
    }
    result.rows.push_back(std::move(row));
  }
  return result;
}

// Members with their main current address in the town (every town when it is empty), of the
// status asked for (and the lapsed ones when asked), on the books since the date: the sample
// holds no joining date, so a member's first address link stands for it.
ReportResult membershipListByTown(const std::string& connection, const Values& values) {
  const std::string& town = valueOf(values, "town");
  const std::string since = dateValue(values, "joinedFrom");
  const std::int32_t status = numberValue(values, "status");
  const bool lapsed = booleanValue(values, "includeLapsed");
  const SqlPieces pieces(connection);
  // The inner select gives joined and town names that the outer WHERE can use. The main-address
  // conditions sit in the LEFT JOIN's ON clause, so a member without such an address stays, with
  // an empty town. A member with no address link at all has a null joined date, which fails the >=
  // test and drops out. The status is put straight into the text, which works because numberValue
  // lets only digits through; the brackets around the OR keep the date and town conditions
  // applying to lapsed members too.
  std::string sql =
      "SELECT r.number AS c0, r.name AS c1, r.town AS c2, r.status AS c3, " +
      pieces.date("r.joined") +
      " AS c4 FROM (SELECT m.member_ref AS number, COALESCE(i.label_name, '') AS name, "
      "COALESCE(l.town, '') AS town, COALESCE(s.lookup_full_desc, '') AS status, "
      "i.individual_status AS status_ref, s.lookup_code AS status_code, (SELECT MIN(f.valid_from) "
      "FROM individual_loc f WHERE f.individual_ref = i.individual_ref) AS joined FROM member m "
      "JOIN individual i ON i.individual_ref = m.individual_ref LEFT JOIN individual_loc il ON "
      "il.individual_ref = i.individual_ref AND il.main_location = 'Y' AND il.valid_to IS NULL "
      "LEFT JOIN location l ON l.location_ref = il.location_ref LEFT JOIN lookup s ON "
      "s.lookup_ref = i.individual_status) r WHERE r.joined >= ? AND (r.status_ref = " +
      std::to_string(status) + (lapsed ? " OR r.status_code = 'LAPS')" : ")");
  // Bound values follow the order of the question marks: the date first, then the town if its
  // condition is added.
  std::vector<Variant> bound{since};
  if (!town.empty()) {
    sql += " AND r.town = ?";
    bound.emplace_back(town);
  }
  sql += " ORDER BY r.town, r.name, r.number";
  std::string caption =
      "Members " + (town.empty() ? "in every town" : "in " + town) + " on the books since " + since;
  // The requester's name appears only in the caption and has no effect on which rows are selected.
  if (!valueOf(values, "requestedBy").empty()) {
    caption += ", requested by " + valueOf(values, "requestedBy");
  }
  return resultOf(caption, {"Member number", "Name", "Town", "Status", "Since"},
                  selectRows(connection, sql, bound));
}

// Every current telephone number of each organisation of the type (every type for 0).
ReportResult organisationTelephoneList(const std::string& connection, const Values& values) {
  const std::int32_t type = numberValue(values, "orgType");
  // The conditions on telephone belong to the ON clause: an organisation with no current number
  // still gives one row with empty number fields, which a WHERE condition would remove.
  std::string sql =
      "SELECT COALESCE(o.company_name, '') AS name, COALESCE(ot.lookup_full_desc, '') AS type, "
      "COALESCE(nt.lookup_full_desc, '') AS kind, COALESCE(t.std_code, '') AS code, "
      "COALESCE(t.number, '') AS number, COALESCE(t.extension, '') AS extension, "
      "COALESCE(t.main_number, '') AS main FROM organisation o LEFT JOIN lookup ot ON "
      "ot.lookup_ref = o.type LEFT JOIN telephone t ON t.organisation_ref = o.organisation_ref AND "
      "t.Contact_Ref IS NULL AND t.valid_to IS NULL LEFT JOIN lookup nt ON nt.lookup_ref = t.type";
  if (type != 0) sql += " WHERE o.type = " + std::to_string(type);
  // The reference after the name keeps the numbers of two organisations with the same name from
  // mixing.
  sql += " ORDER BY o.company_name, o.organisation_ref, t.telephone_ref";
  ReportResult result{type == 0 ? "Organisations of every type" : "Organisations of one type",
                      {"Organisation", "Type", "Number type", "Number", "Main"},
                      {}};
  for (const Record& row : selectRows(connection, sql)) {
    // Joins the parts that are filled: code "0123", number "4567" and extension "89" give "0123
    // 4567 ext. 89", and without a code the number starts the text with no leading space.
    std::string number = row["code"];
    if (!row["number"].empty()) number += (number.empty() ? "" : " ") + row["number"];
    if (!row["extension"].empty()) number += " ext. " + row["extension"];
    result.rows.push_back(
        {row["name"], row["type"], row["kind"], number, row["main"] == "Y" ? "Yes" : ""});
  }
  return result;
}

// Pairs a report with the exact set of parameter names that identifies it. Two entries with equal
// sets would leave the later one unreachable, as the search stops at the first match.
struct KnownReport {
  std::set<std::string> passNames;
  std::function<ReportResult(const std::string&, const Values&)> run;
};

}  // namespace

std::optional<ReportResult> runReport(const std::string& connectionString,
                                      const std::set<std::string>& passNames,
                                      const std::map<std::string, std::string>& values) {
  static const KnownReport kReports[] = {
      {{"town", "joinedFrom", "status", "includeLapsed", "requestedBy"}, membershipListByTown},
      {{"orgType"}, organisationTelephoneList},
  };
  for (const KnownReport& report : kReports) {
    // Sets compare without regard to the order in which names were added, but one extra or absent
    // name prevents a match. Only the names are compared; a name without an entry in values
    // reaches the report as empty text.
    if (report.passNames == passNames) return report.run(connectionString, values);
  }
  return std::nullopt;
}

// Writes the headings as the first line, then the rows, each ended by CR LF, the last one
// included. The caption is not written.
std::string reportCsv(const ReportResult& result) {
  const auto field = [](const std::string& text) {
    // Only text holding a comma, a quote or a line break is quoted, with inner quotes doubled:
    // a,"b" becomes "a,""b""".
    if (text.find_first_of(",\"\r\n") == std::string::npos) return text;
    std::string quoted = "\"";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
  };
  const auto line = [&](const std::vector<std::string>& cells) {
    std::string text;
    for (std::size_t i = 0; i < cells.size(); ++i) text += (i == 0 ? "" : ",") + field(cells[i]);
    return text + "\r\n";
  };
  std::string csv = line(result.columns);
  for (const std::vector<std::string>& row : result.rows) csv += line(row);
  return csv;
}

}  // namespace orvane::web::pages
