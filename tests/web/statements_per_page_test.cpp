#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"
#include "db/sql_text.hpp"
#include "served_site.hpp"

namespace {

namespace db = orvane::db;
using orvane::test::Visitor;

// Every statement the site sends to its database, transaction control left out, so that a test
// can count what one page costs the server. The counted connection is the real one behind the
// "counted:" prefix.
std::vector<std::string>& sent() {
  static std::vector<std::string> statements;
  return statements;
}

class CountedConnection final : public db::Connection {
 public:
  explicit CountedConnection(std::unique_ptr<db::Connection> inner) : inner_(std::move(inner)) {}
  const db::Dialect& dialect() const override { return inner_->dialect(); }
  std::unique_ptr<db::Rows> query(std::string_view sql) override {
    note(sql);
    return inner_->query(sql);
  }
  void execute(std::string_view sql) override {
    note(sql);
    inner_->execute(sql);
  }
  std::unique_ptr<db::Rows> callRows(const db::ProcedureCall& call) override {
    note(call.name);
    return inner_->callRows(call);
  }
  orvane::Variant callExecute(const db::ProcedureCall& call) override {
    note(call.name);
    return inner_->callExecute(call);
  }
  bool reset() override { return inner_->reset(); }

 private:
  static void note(std::string_view sql) {
    if (db::transactionControl(sql) == db::TransactionControl::None) sent().emplace_back(sql);
  }
  std::unique_ptr<db::Connection> inner_;
};

constexpr std::string_view kCounted = "counted:";

class StatementsPerPage : public orvane::test::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    static const bool registered = [] {
      db::registerBackend(std::string(kCounted), [](std::string_view text) {
        return std::unique_ptr<db::Connection>(
            std::make_unique<CountedConnection>(db::openConnection(text.substr(kCounted.size()))));
      });
      return true;
    }();
    (void)registered;
    orvane::web::SiteOptions options = siteOptions();
    options.connectionString = std::string(kCounted) + connectionString();
    counted_ = std::make_unique<orvane::test::ServedSite>(std::move(options));
  }
  void TearDown() override {
    counted_.reset();
    SiteTest::TearDown();
  }

  // The statements of one request for the page by a browser that holds its session already (it
  // has asked for the page once before).
  std::vector<std::string> statementsOf(const std::string& path) {
    Visitor visitor(counted_->port());
    const httplib::Result first = visitor.get(path);
    EXPECT_TRUE(first && first->status == 200) << orvane::test::bodyOf(first);
    sent().clear();
    const httplib::Result again = visitor.get(path);
    EXPECT_TRUE(again && again->status == 200) << orvane::test::bodyOf(again);
    return sent();
  }

  std::unique_ptr<orvane::test::ServedSite> counted_;
};

std::string listed(const std::vector<std::string>& statements) {
  std::string text;
  for (const std::string& statement : statements) text += statement + "\n";
  return text;
}

// A page's time is set by the statements it sends: the captions of an area and the settings are
// read in one statement each, once per request.
TEST_P(StatementsPerPage, APageSendsFewStatements) {
  const struct {
    const char* path;
    std::size_t most;
  } pages[] = {{"/people/1", 20}, {"/people/1/address", 10}};
  for (const auto& page : pages) {
    const std::vector<std::string> statements = statementsOf(page.path);
    EXPECT_LE(statements.size(), page.most) << page.path << " sent:\n" << listed(statements);
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, StatementsPerPage, testing::ValuesIn(orvane::test::backends()),
                         orvane::test::backendName);

}  // namespace
