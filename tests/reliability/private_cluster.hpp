#pragma once

#include <string>

namespace orvane::test {

// A PostgreSQL cluster of one test's own, made by scripts/pg-cluster in a fresh folder, so that
// the test may take its server down and up again while other tests go on with theirs. It is
// removed when the object goes.
class PrivateCluster {
 public:
  // Starts the cluster; throws std::runtime_error with the script's message when it cannot.
  PrivateCluster();
  ~PrivateCluster();
  PrivateCluster(const PrivateCluster&) = delete;
  PrivateCluster& operator=(const PrivateCluster&) = delete;

  // The ODBC connection string of the cluster's database `database`.
  std::string connectionString(const std::string& database) const;

  // Stops the server as an outage does (every session ends), keeping the data.
  void down();
  // Starts the server again; it accepts connections when this returns.
  void up();

 private:
  void script(const std::string& command) const;

  std::string folder_;
  std::string serverConnection_;
};

}  // namespace orvane::test
