#include "db/schema_loader.hpp"

#include <utility>

#include "db/identifier.hpp"
#include "orvane/error.hpp"

namespace orvane::db {

namespace {

bool isWordChar(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }

// The "$tag$" opening a dollar quote at pos, or empty. A "$" inside a name or before a digit
// (a positional parameter) opens none.
std::string_view dollarTag(std::string_view text, std::size_t pos) {
  if (pos > 0 && isWordChar(text[pos - 1])) return {};
  std::size_t end = pos + 1;
  if (end < text.size() && text[end] >= '0' && text[end] <= '9') return {};
  while (end < text.size() && isWordChar(text[end])) ++end;
  if (end >= text.size() || text[end] != '$') return {};
  return text.substr(pos, end - pos + 1);
}

// Position just past the end of a quoted span that opens at pos with `quote`, where a doubled
// quote stands for itself.
std::size_t pastQuoted(std::string_view text, std::size_t pos, char quote) {
  for (++pos; pos < text.size(); ++pos) {
    if (text[pos] != quote) continue;
    if (pos + 1 < text.size() && text[pos + 1] == quote) {
      ++pos;
    } else {
      return pos + 1;
    }
  }
  return text.size();
}

std::size_t pastEnd(std::string_view text, std::size_t pos, std::string_view closing) {
  std::size_t found = text.find(closing, pos);
  return found == std::string_view::npos ? text.size() : found + closing.size();
}

void addStatement(std::vector<std::string>& statements, std::string_view text, bool hasCode) {
  if (!hasCode) return;
  std::size_t first = 0;
  while (isBlank(text[first])) ++first;
  std::size_t last = text.size();
  while (isBlank(text[last - 1])) --last;
  statements.emplace_back(text.substr(first, last - first));
}

}  // namespace

std::vector<std::string> splitStatements(std::string_view script) {
  std::vector<std::string> statements;
  std::size_t start = 0;
  bool hasCode = false;
  std::size_t pos = 0;
  while (pos < script.size()) {
    char c = script[pos];
    if (c == '-' && script.substr(pos, 2) == "--") {
      pos = pastEnd(script, pos + 2, "\n");
      continue;
    }
    if (c == '/' && script.substr(pos, 2) == "/*") {
      pos = pastEnd(script, pos + 2, "*/");
      continue;
    }
    if (c == ';') {
      addStatement(statements, script.substr(start, pos - start), hasCode);
      start = ++pos;
      hasCode = false;
      continue;
    }
    if (!isBlank(c)) hasCode = true;
    if (c == '\'' || c == '"') {
      pos = pastQuoted(script, pos, c);
    } else if (std::string_view tag = c == '$' ? dollarTag(script, pos) : std::string_view();
               !tag.empty()) {
      pos = pastEnd(script, pos + tag.size(), tag);
    } else {
      ++pos;
    }
  }
  addStatement(statements, script.substr(start), hasCode);
  return statements;
}

std::vector<std::string> splitBatches(std::string_view script) {
  std::vector<std::string> batches;
  std::size_t start = 0;
  std::size_t line = 0;
  while (line <= script.size()) {
    std::size_t end = script.find('\n', line);
    if (end == std::string_view::npos) end = script.size();
    std::string_view text = script.substr(line, end - line);
    std::size_t first = text.find_first_not_of(" \t\r");
    std::size_t last = text.find_last_not_of(" \t\r");
    bool go = first != std::string_view::npos &&
              sameIdentifier(text.substr(first, last - first + 1), "GO");
    if (go || end == script.size()) {
      std::string_view batch = script.substr(start, (go ? line : end) - start);
      addStatement(batches, batch, batch.find_first_not_of(" \t\r\n") != std::string_view::npos);
      start = end + 1;
    }
    line = end + 1;
  }
  return batches;
}

namespace {

using SchemaFile = const std::pair<const std::string, std::string>*;

// The dialect's numbered schema files in name order.
std::vector<SchemaFile> schemaFiles(std::string_view dialect,
                                    const std::map<std::string, std::string>& files) {
  const std::string folder = std::string(dialect) + "/";
  std::vector<SchemaFile> order;
  for (const auto& file : files) {
    const std::string& path = file.first;
    if (path.starts_with(folder) && path.size() > folder.size() && path[folder.size()] >= '0' &&
        path[folder.size()] <= '9') {
      order.push_back(&file);
    }
  }
  if (order.empty()) {
    throw Error(err::InvalidProcedureCall,
                "There are no schema files for " + std::string(dialect) + " databases.");
  }
  return order;
}

// The sample files in name order, then what the sample's own keys require of the dialect's
// schema (identity positions past them).
std::vector<SchemaFile> sampleFiles(std::string_view dialect,
                                    const std::map<std::string, std::string>& files) {
  std::vector<SchemaFile> order;
  for (const auto& file : files) {
    if (file.first.starts_with("sample/")) order.push_back(&file);
  }
  if (auto found = files.find(std::string(dialect) + "/sample_after.sql"); found != files.end()) {
    order.push_back(&*found);
  }
  return order;
}

void applyFiles(Connection& connection, const std::vector<SchemaFile>& order) {
  const std::string_view dialect = connection.dialect().name();
  // Spelt so that SQLite, PostgreSQL and SQL Server all read it.
  connection.execute("BEGIN TRANSACTION");
  try {
    for (const SchemaFile file : order) {
      auto statements =
          dialect == "sqlserver" ? splitBatches(file->second) : splitStatements(file->second);
      for (const std::string& statement : statements) {
        try {
          connection.execute(statement);
        } catch (Error& error) {
          error.description += " (in " + file->first + ")";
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

}  // namespace

void applySchema(Connection& connection, const std::map<std::string, std::string>& files,
                 bool withSample) {
  const std::string_view dialect = connection.dialect().name();
  std::vector<SchemaFile> order = schemaFiles(dialect, files);
  if (withSample) {
    const std::vector<SchemaFile> sample = sampleFiles(dialect, files);
    order.insert(order.end(), sample.begin(), sample.end());
  }
  applyFiles(connection, order);
}

void applySample(Connection& connection, const std::map<std::string, std::string>& files) {
  applyFiles(connection, sampleFiles(connection.dialect().name(), files));
}

void initDatabase(const std::string& connectionString, bool withSample) {
  std::unique_ptr<Connection> connection = openForCreation(connectionString);
  applySchema(*connection, schema::files(), withSample);
}

}  // namespace orvane::db
