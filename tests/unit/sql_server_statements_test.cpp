#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "db/backend.hpp"
#include "db/pool.hpp"
#include "frame/thread_state.hpp"
#include "orvane/address.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
namespace db = orvane::db;

std::vector<std::string>& statements() {
  static std::vector<std::string> seen;
  return seen;
}

class NoRows final : public db::Rows {
 public:
  bool eof() const override { return true; }
  void next() override {}
  int fieldCount() const override { return 0; }
  std::string fieldName(int) const override { return {}; }
  Variant field(int) const override { throw orvane::err::standard(orvane::err::NoCurrentRecord); }
};

// A SQL Server that has no rows and remembers every statement sent to it.
class RecordingServer final : public db::Connection {
 public:
  const db::Dialect& dialect() const override { return db::sqlServerDialect(); }
  std::unique_ptr<db::Rows> query(std::string_view sql) override {
    statements().emplace_back(sql);
    return std::make_unique<NoRows>();
  }
  void execute(std::string_view sql) override { statements().emplace_back(sql); }
  std::unique_ptr<db::Rows> callRows(const db::ProcedureCall&) override {
    return std::make_unique<NoRows>();
  }
  Variant callExecute(const db::ProcedureCall&) override { return {}; }
  bool reset() override { return true; }
};

class SqlServerStatements : public testing::Test {
 protected:
  void SetUp() override {
    db::registerBackend("recording:", [](std::string_view) -> std::unique_ptr<db::Connection> {
      return std::make_unique<RecordingServer>();
    });
    orvane::frame::state() = orvane::frame::ThreadState{};
    orvane::frame::state().CurrentConnectionString = "recording:";
    statements().clear();
  }
  void TearDown() override {
    db::clearThreadPool();
    orvane::frame::state() = orvane::frame::ThreadState{};
  }
};

TEST_F(SqlServerStatements, TheCountryListSendsTheSitesOwnStatements) {
  orvane::address form;
  std::int16_t details = 1024, mandatory = 0;
  std::string text, countryRef, typeList;
  std::int32_t number = 0;
  orvane::Optional<std::string> main;
  orvane::Optional<bool> showMain;
  form.BuildAddress(details, mandatory, text, text, text, text, text, text, text, text, text,
                    countryRef, number, typeList, main, showMain, text, number, number, text, text,
                    text);
  const std::string home =
      "SELECT l.lookup_ref AS lr FROM lookup l, lookup_type lt WHERE l.lookup_type_ref = "
      "lt.lookup_type_ref AND lt.lookup_type_code = 'CTRY' AND l.lookup_code = 'UK'";
  const std::string countries =
      "SELECT isNull(l.lookup_full_desc, '') AS lfd, l.lookup_ref AS lr FROM lookup l, "
      "lookup_type lt WHERE l.lookup_type_ref = lt.lookup_type_ref AND lt.lookup_type_code = "
      "'CTRY' AND (l.valid_to is null OR l.valid_to > getdate()) ORDER BY l.lookup_full_desc";
  const auto& sent = statements();
  EXPECT_NE(std::find(sent.begin(), sent.end(), home), sent.end());
  EXPECT_NE(std::find(sent.begin(), sent.end(), countries), sent.end());
  EXPECT_EQ(countryRef, "False");
}

}  // namespace
