// The two secrets the library holds, a connection string's password and the library cipher key,
// appear in nothing it gives back or writes down: no error, LastError, LastSql, captured WordDoc
// failure, event-log entry, script output or site page, whether the call failed or the debug
// trap caught it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "fixtures/named_call.hpp"
#include "fixtures/postgresql_server.hpp"
#include "fixtures/program_run.hpp"
#include "fixtures/scoped_setting.hpp"
#include "fixtures/temp_folder.hpp"
#include "fixtures/word_files.hpp"
#include "frame/thread_state.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"

namespace {

using orvane::Variant;
using orvane::test::callNamed;

const std::string kPassword = "Pw-7f3q9Zx";
const std::string kKey = "Key-k4Lm2Qv";

// Every text a caller or an administrator may see, with where it was seen.
class Seen {
 public:
  void add(const std::string& where, const std::string& text) { texts_.push_back({where, text}); }

  // Runs a call, keeping its error and the texts the object holds afterwards.
  void call(const std::string& what, const orvane::ObjectRef& object,
            const std::function<void()>& action) {
    try {
      action();
    } catch (const orvane::Error& e) {
      add(what + ": error", e.description + " " + e.source);
    }
    for (const char* property : {"LastError", "LastSql", "ErrDesc"}) {
      if (object->classInfo().find(property) != nullptr) {
        add(what + ": " + property, object->get(property).toString());
      }
    }
  }

  // Fails the test for every text that shows a secret.
  void expectNoSecret() const {
    for (const auto& [where, text] : texts_) {
      for (const std::string& secret : {kPassword, kKey}) {
        EXPECT_EQ(text.find(secret), std::string::npos) << where << " shows a secret: " << text;
      }
    }
  }

  std::size_t size() const { return texts_.size(); }

 private:
  std::vector<std::pair<std::string, std::string>> texts_;
};

// Connection strings with the password that fail in each way: no server, a server that refuses
// the password, and an OLE DB string whose server does not answer.
std::vector<std::string> failingConnections() {
  const char* role = std::getenv("ORVANE_TEST_PG_PASSWORD_ROLE");
  EXPECT_NE(role, nullptr) << "scripts/pg-cluster exports ORVANE_TEST_PG_PASSWORD_ROLE";
  std::vector<std::string> all = {
      "Driver=PostgreSQL Unicode;Servername=/nonexistent;Port=5432;Database=members;Uid=web;Pwd=" +
          kPassword + ";",
      "Provider=SQLOLEDB.1;Data Source=127.0.0.1,1;Initial Catalog=members;User ID=sa;Password=" +
          kPassword + ";"};
  if (role != nullptr) {
    all.push_back(orvane::test::postgresqlDatabase("postgres") + "Uid=" + role +
                  ";Pwd=" + kPassword + ";");
  }
  return all;
}

// Every class that takes a connection string, made to use one that fails.
void useConnection(Seen& seen, const std::string& connection, const std::string& templateFile,
                   const std::string& savedFile) {
  const orvane::ObjectRef a = orvane::create("Orvane.address");
  seen.call("BuildAddress", a, [&] {
    callNamed(a, "BuildAddress",
              {{"detailsbitwise", Variant(std::int16_t{-1})},
               {"mandatorybitwise", Variant(std::int16_t{0})},
               {"connectionString", connection}});
  });
  seen.call("AmmendLocation", a, [&] {
    callNamed(a, "AmmendLocation",
              {{"sfEntityType", "individual"},
               {"sfSysRef", 1},
               {"sfAddress1", "1 High St"},
               {"connectionString", connection}});
  });
  seen.call("AddIndividual", a, [&] {
    callNamed(a, "AddIndividual", {{"Surname", "Secret"}, {"ConectionString", connection}});
  });
  seen.call("InsertTelephoneNumber", a, [&] {
    callNamed(a, "InsertTelephoneNumber",
              {{"TeleType", 20},
               {"individualRef", 1},
               {"Number", "1"},
               {"connectionString", connection}});
  });
  seen.call("GetSalutationName", a, [&] {
    callNamed(a, "GetSalutationName", {{"Surname", "Secret"}, {"connectionString", connection}});
  });
  const orvane::ObjectRef merge = orvane::create("Orvane.MailMerge");
  seen.call("GetMergeFields", merge, [&] {
    callNamed(merge, "GetMergeFields",
              {{"group", 1}, {"clear", true}, {"connectionString", connection}});
  });
  seen.call("BuildEmailText", merge, [&] {
    callNamed(merge, "BuildEmailText",
              {{"emailBody", "[MemberNo]"},
               {"emailRef", 1},
               {"group", 1},
               {"connectionString", connection}});
  });
  const orvane::ObjectRef report = orvane::create("Orvane.Report");
  seen.call("LoadReport", report, [&] {
    callNamed(report, "LoadReport",
              {{"theReportRef", Variant(std::int16_t{1})},
               {"theUserContext", "desk"},
               {"theConnectionString", connection}});
  });
  const orvane::ObjectRef search = orvane::create("Orvane.dedupe");
  seen.call("dedupe", search, [&] {
    search->put("DNSConnectionString", Variant(connection));
    callNamed(search, "addColumns", {{"key", "individual.surname"}, {"item", "Secret"}});
    search->invoke("search");
  });
  const orvane::ObjectRef document = orvane::create("Orvane.WordDoc");
  seen.call("GenerateCPDDocument", document, [&] {
    document->put("IndProgrammeRef", Variant(1));
    callNamed(document, "AddSqlBookMark", {{"sqlStatement", "SELECT 'x' AS memberName"}});
    callNamed(document, "GenerateCPDDocument",
              {{"templateName", templateFile},
               {"saveName", savedFile},
               {"connectionString", connection}});
  });
  // A save that fails goes to the event log, from an object that holds the connection string.
  const orvane::ObjectRef unsaved = orvane::create("Orvane.WordDoc");
  seen.call("ClearOptions", unsaved, [&] {
    unsaved->put("DNSConnectionString", Variant(connection));
    callNamed(unsaved, "SetOptions", {{"templateName", templateFile}});
    callNamed(unsaved, "ClearOptions", {{"saveName", "/nonexistent/folder/cpd.docx"}});
  });
}

// What `orvane serve` says when it refuses to start on a database it cannot reach: the message
// names the database, so its password must be masked there.
void startSite(Seen& seen, const std::string& connection) {
  const orvane::test::ProgramRun run =
      orvane::test::runOrvane("serve --port 0 --db '" + connection + "'");
  EXPECT_EQ(run.status, 1) << run.out << run.err;
  EXPECT_NE(run.err.find("cannot open"), std::string::npos) << run.err;
  seen.add("orvane serve", run.out + run.err);
}

TEST(Secrets, NoPasswordOrCipherKeyIsShownOrWritten) {
  const orvane::test::TempFolder folder;
  const std::string eventLog = folder.file("events.log");
  const orvane::test::ScopedSetting key("ORVANE_CIPHER_KEY", kKey);
  const orvane::test::ScopedSetting log("ORVANE_EVENT_LOG", eventLog);
  Seen seen;

  for (const bool debug : {false, true}) {
    orvane::frame::state() = orvane::frame::ThreadState{};
    orvane::frame::state().CurrentSysDebug = debug;
    for (const std::string& connection : failingConnections()) {
      useConnection(seen, connection, orvane::test::sampleTemplate(), folder.file("cpd.docx"));
    }
  }
  orvane::frame::state() = orvane::frame::ThreadState{};

  // The cipher refusing what it cannot encipher or decipher, and the assembled string that
  // deciphers a stored password.
  const orvane::ObjectRef cipher = orvane::create("Orvane.decrypt");
  seen.call("fEncryptString", cipher, [&] {
    callNamed(cipher, "fEncryptString", {{"sCrypt", "\xC3\xBF\xC3\xBF\xC3\xBF\xC3\xBF"}});
  });
  seen.call("fDecryptString", cipher, [&] {
    callNamed(cipher, "fDecryptString", {{"sCrypt", "\x01\x01\x01\x01"}});
  });
  const orvane::ObjectRef assembler = orvane::create("Orvane.OleDB");
  seen.call("fAssembleString", assembler, [&] {
    callNamed(assembler, "fAssembleString",
              {{"sServerName", "db1"},
               {"sUserID", "web"},
               {"sPassword", "\x01\x01"},
               {"sDatabase", "members"},
               {"bEncrypt", true}});
  });

  // The same through `orvane script`, whose results echo every argument.
  std::string steps =
      R"({"steps":[{"new":"Orvane.address","as":"a"},{"new":"Orvane.decrypt","as":"d"},)"
      R"({"call":"d.fDecryptString","args":["\u0001\u0001"]},)";
  for (const std::string& connection : failingConnections()) {
    steps += R"({"call":"a.Connection","args":[")" + connection + R"("]},)";
    steps += R"({"call":"a.AddIndividual","args":["Ms","Ann","Secret",)"
             R"("","","",0,"","","","",0,"",")" +
             connection + R"("]},)";
  }
  steps += R"({"call":"a.SysDebug","args":[true]}]})";
  const orvane::test::ProgramRun script = orvane::test::runOrvane("script -", steps);
  seen.add("orvane script output", script.out);
  seen.add("orvane script errors", script.err);

  for (const std::string& connection : failingConnections()) startSite(seen, connection);

  std::ifstream written(eventLog);
  const std::string entries{std::istreambuf_iterator<char>(written),
                            std::istreambuf_iterator<char>()};
  EXPECT_NE(entries, "") << "no failure reached the event log";
  seen.add("event log", entries);
  seen.expectNoSecret();
  std::printf("figures: secrets: %zu texts searched for the password and the cipher key\n",
              seen.size());
}

}  // namespace
