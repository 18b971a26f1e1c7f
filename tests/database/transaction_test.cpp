// One piece of work in one transaction: the gateway calls made while it is open share its
// connection, its statements stay only when it commits, and work that locks the same row waits.
#include "db/transaction.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>

#include "db/gateway.hpp"
#include "fixtures/database_fixture.hpp"
#include "frame/thread_state.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
namespace general = orvane::general;

class Transaction : public orvane::test::DatabaseTest {};

TEST_P(Transaction, KeepsItsStatementsOnlyWhenCommitted) {
  {
    db::Transaction work;
    general::InsertReturningIdentity("INSERT INTO telephone (number) VALUES ('kept')", "");
    general::ExecuteSql("UPDATE telephone SET main_number = 'Y'", "");
    // Reads inside the work see its own writes.
    EXPECT_EQ(general::LookupText("SELECT main_number FROM telephone", ""), "Y");
    work.commit();
  }
  {
    db::Transaction work;
    general::InsertReturningIdentity("INSERT INTO telephone (number) VALUES ('dropped')", "");
    general::ExecuteSql("UPDATE telephone SET main_number = 'N'", "");
  }
  try {
    db::Transaction work;
    general::ExecuteSql("UPDATE telephone SET main_number = 'N'", "");
    throw std::runtime_error("failed part-way");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(count("telephone"), 1);
  EXPECT_EQ(count("telephone", "number = 'kept' AND main_number = 'Y'"), 1);
}

// A piece of work that calls another (an amendment calling an insert) is still one.
TEST_P(Transaction, AnInnerTransactionJoinsTheOuterOne) {
  {
    db::Transaction outer;
    {
      db::Transaction inner;
      general::ExecuteSql("INSERT INTO telephone (number) VALUES ('inner')", "");
      inner.commit();
    }
    EXPECT_NE(db::transactionConnection(connectionString()), nullptr);
  }
  EXPECT_EQ(db::transactionConnection(connectionString()), nullptr);
  EXPECT_EQ(count("telephone"), 0);
}

// A second writer that locks the same row gets it only after the first has committed, and then
// sees what the first wrote.
TEST_P(Transaction, WorkOnALockedRowWaitsForTheHolder) {
  exec("INSERT INTO individual (individual_ref, surname) VALUES (1, 'Hollis')");
  std::atomic<bool> locked{false};
  std::atomic<bool> committed{false};
  bool committedWhenSecondLocked = false;
  std::string seenBySecond;
  const std::string database = connectionString();

  std::thread second([&] {
    orvane::frame::state().CurrentConnectionString = database;
    while (!locked) std::this_thread::yield();
    {
      db::Transaction work;
      work.lockRow("individual", "individual_ref", 1);
      committedWhenSecondLocked = committed;
      seenBySecond = general::LookupText("SELECT count(*) FROM telephone", "");
      work.commit();
    }
    db::clearThreadPool();
  });
  {
    db::Transaction work;
    work.lockRow("individual", "individual_ref", 1);
    locked = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    general::ExecuteSql("INSERT INTO telephone (individual_ref, number) VALUES (1, 'first')", "");
    committed = true;
    work.commit();
  }
  second.join();
  EXPECT_TRUE(committedWhenSecondLocked);
  EXPECT_EQ(seenBySecond, "1");
}

INSTANTIATE_TEST_SUITE_P(Backends, Transaction, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
