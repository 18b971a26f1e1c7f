/*
 * Drives the pg-cluster script through the shell to give one object its own database server. The
 * constructor makes a folder, starts the server there and cuts the connection string out of the
 * script's output; later commands find the server by that folder.
 */
#include "reliability/private_cluster.hpp"

#include <stdio.h>
#include <stdlib.h>

#include <stdexcept>

#include "db/backends/odbc/connection_string.hpp"
#include "db/sql_text.hpp"

namespace orvane::test {

namespace {

const std::string kScript = ORVANE_SOURCE_DIR "/scripts/pg-cluster";

// What a shell command printed on its standard output; throws when it fails.
std::string output(const std::string& command) {
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) throw std::runtime_error("cannot run " + command);
  std::string text;
  char buffer[4096];
  // Reads to the end before pclose, and appends by length because the buffer has no terminator.
  for (std::size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) text.append(buffer, n);
  if (pclose(pipe) != 0) throw std::runtime_error(command + " failed");
  return text;
}

}  // namespace

PrivateCluster::PrivateCluster() {
  // The folder holds the server's socket, whose path may not be long.
  char folder[] = "/tmp/orvane-cluster-XXXXXX";
  // mkdtemp writes the name it chose over the X's, so the path has to be a writable array.
  if (mkdtemp(folder) == nullptr) throw std::runtime_error("cannot make a cluster folder");
  folder_ = folder;
  const std::string exports = output(kScript + " start " + folder_ + " 2>&1");
  const std::string key = "ORVANE_TEST_PG_CONN='";
  const std::size_t start = exports.find(key);
  // If the key is missing, start + key.size() wraps round to 20 and the search is harmless; both
  // positions are tested before use.
  const std::size_t end = exports.find('\'', start + key.size());
  if (start == std::string::npos || end == std::string::npos) {
    throw std::runtime_error("pg-cluster gave no connection string: " + exports);
  }
  serverConnection_ = exports.substr(start + key.size(), end - start - key.size());
}

PrivateCluster::~PrivateCluster() { std::system((kScript + " stop " + folder_).c_str()); }

std::string PrivateCluster::connectionString(const std::string& database) const {
  auto attributes = db::odbc::parseAttributes(serverConnection_);
  for (auto& attribute : attributes) {
    // Replaces the value of a Database attribute already present and adds none.
    if (db::sameIdentifier(attribute.key, "Database")) attribute.value = database;
  }
  return db::odbc::formatAttributes(attributes);
}

void PrivateCluster::down() { script("down"); }

void PrivateCluster::up() { script("up"); }

void PrivateCluster::script(const std::string& command) const {
  if (std::system((kScript + " " + command + " " + folder_ + " >&2").c_str()) != 0) {
    throw std::runtime_error("pg-cluster " + command + " failed");
  }
}

}  // namespace orvane::test
