#include "db/schema_loader.hpp"

#include <set>
#include <utility>

#include "orvane/error.hpp"

namespace orvane::db {

namespace {

// The statements of one schema file or upgrade step, with the name a failure reports.
struct Piece {
  std::string label;
  std::vector<std::string> statements;
};

// Where a database records the upgrade steps it holds. Spelt so that every dialect reads it.
constexpr std::string_view kStepTable = "orvane_schema_step";
constexpr std::string_view kStepLinePrefix = "-- step ";

Piece filePiece(const Dialect& dialect, const std::pair<const std::string, std::string>& file) {
  return {file.first, dialect.splitScript(file.second)};
}

// The dialect's numbered schema files in name order.
std::vector<Piece> schemaPieces(const Dialect& dialect,
                                const std::map<std::string, std::string>& files) {
  const std::string folder = std::string(dialect.name()) + "/";
  std::vector<Piece> order;
  for (const auto& file : files) {
    const std::string& path = file.first;
    if (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] >= '0' &&
        path[folder.size()] <= '9') {
      order.push_back(filePiece(dialect, file));
    }
  }
  if (order.empty()) {
    throw err::invalidArgument("There are no schema files for " + std::string(dialect.name()) +
                               " databases.");
  }
  return order;
}

// The sample files in name order, then what the sample's own keys require of the dialect's
// schema (identity positions past them).
std::vector<Piece> samplePieces(const Dialect& dialect,
                                const std::map<std::string, std::string>& files) {
  std::vector<Piece> order;
  for (const auto& file : files) {
    if (file.first.starts_with("sample/")) order.push_back(filePiece(dialect, file));
  }
  if (auto found = files.find(std::string(dialect.name()) + "/sample_after.sql");
      found != files.end()) {
    order.push_back(filePiece(dialect, *found));
  }
  return order;
}

std::vector<UpgradeStep> dialectSteps(const Dialect& dialect,
                                      const std::map<std::string, std::string>& files) {
  const auto found = files.find(std::string(dialect.name()) + "/upgrade.sql");
  return found == files.end() ? std::vector<UpgradeStep>{} : upgradeSteps(found->second);
}

// The steps as pieces, each followed by the statement that records it.
void addSteps(const Dialect& dialect, const std::string& file,
              const std::vector<UpgradeStep>& steps, std::vector<Piece>& order) {
  for (const UpgradeStep& step : steps) {
    Piece piece{file + ", step " + step.name, dialect.splitScript(step.script)};
    std::string quoted;
    for (char c : step.name) quoted += c == '\'' ? std::string("''") : std::string(1, c);
    piece.statements.push_back("INSERT INTO " + std::string(kStepTable) + " (name) VALUES ('" +
                               quoted + "')");
    order.push_back(std::move(piece));
  }
}

Piece stepTablePiece() {
  return {
      std::string(kStepTable),
      {"CREATE TABLE " + std::string(kStepTable) + " (name VARCHAR(200) NOT NULL PRIMARY KEY)"}};
}

void applyPieces(Connection& connection, const std::vector<Piece>& order) {
  // Spelt so that SQLite, PostgreSQL and SQL Server all read it.
  connection.execute("BEGIN TRANSACTION");
  try {
    for (const Piece& piece : order) {
      for (const std::string& statement : piece.statements) {
        try {
          connection.execute(statement);
        } catch (Error& error) {
          error.description += " (in " + piece.label + ")";
          throw;
        }
      }
    }
    connection.execute("COMMIT");
  } catch (const Error&) {
    // The load's own failure is the one to report; the rollback can only fail when the server
    // has already abandoned the transaction.
    try {
      connection.execute("ROLLBACK");
    } catch (const Error&) {
    }
    throw;
  }
}

// Whether a query runs: a table that is missing makes it fail. Run outside any transaction, since
// a failed statement leaves a PostgreSQL transaction unusable.
bool runs(Connection& connection, const std::string& sql) {
  try {
    connection.query(sql);
    return true;
  } catch (const Error&) {
    return false;
  }
}

}  // namespace

std::vector<UpgradeStep> upgradeSteps(std::string_view upgradeFile) {
  std::vector<UpgradeStep> steps;
  std::set<std::string, std::less<>> names;
  while (!upgradeFile.empty()) {
    const std::size_t end = upgradeFile.find('\n');
    std::string_view line = upgradeFile.substr(0, end);
    upgradeFile.remove_prefix(end == std::string_view::npos ? upgradeFile.size() : end + 1);
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.starts_with(kStepLinePrefix)) {
      std::string name(line.substr(kStepLinePrefix.size()));
      if (name.empty() || !names.insert(name).second) {
        throw err::invalidArgument("The upgrade step '" + name + "' is not named once.");
      }
      steps.push_back({std::move(name), {}});
    } else if (!steps.empty()) {
      steps.back().script.append(line).append("\n");
    }
  }
  return steps;
}

void applySchema(Connection& connection, const std::map<std::string, std::string>& files,
                 bool withSample) {
  const Dialect& dialect = connection.dialect();
  std::vector<Piece> order = schemaPieces(dialect, files);
  if (const std::vector<UpgradeStep> steps = dialectSteps(dialect, files); !steps.empty()) {
    order.push_back(stepTablePiece());
    addSteps(dialect, std::string(dialect.name()) + "/upgrade.sql", steps, order);
  }
  if (withSample) {
    std::vector<Piece> sample = samplePieces(dialect, files);
    std::move(sample.begin(), sample.end(), std::back_inserter(order));
  }
  applyPieces(connection, order);
}

void applySample(Connection& connection, const std::map<std::string, std::string>& files) {
  applyPieces(connection, samplePieces(connection.dialect(), files));
}

bool holdsSchema(Connection& connection) {
  return runs(connection, "SELECT 1 FROM report WHERE 1 = 0");
}

std::vector<std::string> upgradeSchema(Connection& connection,
                                       const std::map<std::string, std::string>& files) {
  const Dialect& dialect = connection.dialect();
  std::set<std::string, std::less<>> applied;
  std::vector<Piece> order;
  if (runs(connection, "SELECT name FROM " + std::string(kStepTable))) {
    for (auto rows = connection.query("SELECT name FROM " + std::string(kStepTable)); !rows->eof();
         rows->next()) {
      applied.insert(rows->field(0).toString());
    }
  } else {
    order.push_back(stepTablePiece());
  }
  std::vector<UpgradeStep> missing;
  for (UpgradeStep& step : dialectSteps(dialect, files)) {
    if (!applied.contains(step.name)) missing.push_back(std::move(step));
  }
  addSteps(dialect, std::string(dialect.name()) + "/upgrade.sql", missing, order);
  if (!order.empty()) applyPieces(connection, order);
  std::vector<std::string> names;
  names.reserve(missing.size());
  for (const UpgradeStep& step : missing) names.push_back(step.name);
  return names;
}

void initDatabase(const std::string& connectionString, bool withSample) {
  std::unique_ptr<Connection> connection = openForCreation(connectionString);
  applySchema(*connection, schema::files(), withSample);
}

}  // namespace orvane::db
