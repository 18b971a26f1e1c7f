#include "db/pool.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <thread>

#include "db/gateway.hpp"
#include "db/transaction.hpp"
#include "fixtures/database_fixture.hpp"
#include "fixtures/pool_size.hpp"
#include "fixtures/postgresql_server.hpp"
#include "orvane/error.hpp"

namespace {

namespace db = orvane::db;
using orvane::Variant;

using orvane::test::PoolSize;

// The pool's own tests set the size they test, whatever the run's setting (the suite also runs
// with pooling off).
class Pool : public orvane::test::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    db::clearThreadPool();
    size_.emplace("4");
  }
  void TearDown() override {
    size_.reset();
    DatabaseTest::TearDown();
  }
  size_t idle() { return db::idleConnections(connectionString()); }

 private:
  std::optional<PoolSize> size_;
};

TEST_P(Pool, ReusesAReturnedConnection) {
  db::Connection* first = nullptr;
  {
    auto lent = db::borrow(connectionString());
    first = &*lent;
    EXPECT_EQ(idle(), 0u);
  }
  EXPECT_EQ(idle(), 1u);
  auto again = db::borrow(connectionString());
  EXPECT_EQ(&*again, first);
  EXPECT_EQ(idle(), 0u);
}

TEST_P(Pool, KeepsAtMostThePoolSizeIdle) {
  struct Case {
    const char* setting;
    size_t idle;
  };
  for (const Case& c : {Case{"2", 2}, Case{"0", 0}}) {
    PoolSize size(c.setting);
    {
      auto a = db::borrow(connectionString());
      auto b = db::borrow(connectionString());
      auto d = db::borrow(connectionString());
    }
    EXPECT_EQ(idle(), c.idle) << c.setting;
    db::clearThreadPool();
  }
  { auto a = db::borrow(connectionString()); }
  EXPECT_EQ(idle(), 1u);
}

// A temporary table is seen by the connection that made it alone, so it tells connections apart.
TEST_P(Pool, ASizeOfZeroLendsNoIdleConnection) {
  if (GetParam() == "postgresql" && orvane::test::throughTransactionPooler()) {
    GTEST_SKIP() << "behind a transaction pooler a temporary table outlives no transaction";
  }
  {
    auto lent = db::borrow(connectionString());
    lent->execute("CREATE TEMPORARY TABLE pooled_mark (x INTEGER)");
  }
  ASSERT_EQ(idle(), 1u);
  PoolSize off("0");
  auto lent = db::borrow(connectionString());
  EXPECT_THROW(lent->query("SELECT x FROM pooled_mark"), orvane::Error);
  EXPECT_EQ(idle(), 0u);
}

TEST_P(Pool, ASizeThatDoesNotReadFailsTheBorrowing) {
  PoolSize size("four");
  try {
    db::borrow(connectionString());
    FAIL() << "borrowed";
  } catch (const orvane::Error& e) {
    EXPECT_EQ(e.number, orvane::err::InvalidProcedureCall);
    EXPECT_NE(e.description.find("ORVANE_POOL_SIZE"), std::string::npos) << e.description;
  }
}

// The next loan of the same connection finds nothing of the work left open: neither the row nor
// the transaction, so its own statements commit on their own.
TEST_P(Pool, RollsBackWhatAConnectionLeftOpenBeforeLendingItAgain) {
  db::Connection* first = nullptr;
  {
    auto lent = db::borrow(connectionString());
    first = &*lent;
    lent->execute("BEGIN");
    lent->execute("INSERT INTO lookup_type (lookup_type_code) VALUES ('X')");
  }
  ASSERT_EQ(idle(), 1u);
  {
    auto again = db::borrow(connectionString());
    ASSERT_EQ(&*again, first);
    EXPECT_EQ(again->query("SELECT count(*) FROM lookup_type")->field(0).toLong(), 0);
    again->execute("INSERT INTO lookup_type (lookup_type_code) VALUES ('Y')");
  }
  db::clearThreadPool();
  EXPECT_EQ(count("lookup_type", "lookup_type_code = 'Y'"), 1);
}

// The look-ups of one builder call share the connection of the call's first loan, which goes back
// to the pool when the call ends; a string the call did not start with gets loans of its own.
TEST_P(Pool, TheLoansOfOneCallShareItsConnection) {
  db::Connection* shared = nullptr;
  {
    const db::CallConnection call;
    auto first = db::borrow(connectionString());
    shared = &*first;
    auto second = db::borrow(connectionString());
    EXPECT_EQ(&*second, shared);
    {
      const db::CallConnection nested;
      EXPECT_EQ(&*db::borrow(connectionString()), shared);
    }
    const std::string other = otherDatabase();
    EXPECT_NE(&*db::borrow(other), shared);
    EXPECT_EQ(idle(), 0u);
  }
  EXPECT_EQ(idle(), 1u);
  EXPECT_EQ(&*db::borrow(connectionString()), shared);
}

// A call's reads may share one snapshot, but what the call writes, alone or in a transaction of
// its own, is in the database at once for every other connection to see.
TEST_P(Pool, WritesInsideACallTakeEffectAtOnce) {
  auto other = db::openConnection(connectionString());
  const auto seen = [&] {
    return other->query("SELECT count(*) FROM lookup_type")->field(0).toLong();
  };
  const db::CallConnection call;
  EXPECT_EQ(orvane::general::LookupValue("SELECT count(*) FROM lookup_type", ""), Variant("0"));
  orvane::general::ExecuteSql("INSERT INTO lookup_type (lookup_type_code) VALUES ('A')", "");
  EXPECT_EQ(seen(), 1);
  {
    db::Transaction work;
    orvane::general::ExecuteSql("INSERT INTO lookup_type (lookup_type_code) VALUES ('B')", "");
    work.commit();
  }
  EXPECT_EQ(seen(), 2);
  EXPECT_EQ(orvane::general::LookupValue("SELECT count(*) FROM lookup_type", ""), Variant("2"));
}

TEST_P(Pool, DropsDiscardedConnections) {
  {
    auto lent = db::borrow(connectionString());
    lent.discard();
  }
  EXPECT_EQ(idle(), 0u);
}

TEST_P(Pool, EachThreadHasItsOwnPool) {
  { auto lent = db::borrow(connectionString()); }
  size_t seenByOther = 99;
  std::thread other([&] { seenByOther = idle(); });
  other.join();
  EXPECT_EQ(seenByOther, 0u);
  EXPECT_EQ(idle(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, Pool, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

// A connection that reports itself dead when it is reset.
class DeadOnReset final : public db::Connection {
 public:
  const db::Dialect& dialect() const override { return db::sqliteDialect(); }
  std::unique_ptr<db::Rows> query(std::string_view) override { return nullptr; }
  void execute(std::string_view) override {}
  std::unique_ptr<db::Rows> callRows(const db::ProcedureCall&) override { return nullptr; }
  orvane::Variant callExecute(const db::ProcedureCall&) override { return {}; }
  bool reset() override { return false; }
};

TEST(PoolDeadConnections, AreClosedInsteadOfKept) {
  db::registerBackend("deadonreset:", [](std::string_view) -> std::unique_ptr<db::Connection> {
    return std::make_unique<DeadOnReset>();
  });
  { auto lent = db::borrow("deadonreset:x"); }
  EXPECT_EQ(db::idleConnections("deadonreset:x"), 0u);
}

}  // namespace
