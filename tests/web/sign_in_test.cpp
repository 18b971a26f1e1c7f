/*
 * Checks who is let into the site, from the users file up to the built program. The first tests
 * call the users file and the Site constructor directly, then run the program through a shell and
 * compare exit status and output. The SignIn tests serve a site with one user, alice, and follow a
 * Visitor through redirect, sign-in, lockout and sign-out. The last test takes the database file
 * away from a running site and puts it back. Scratch files sit in a folder named after the process
 * id.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "served_site.hpp"
#include "web/users.hpp"

namespace {

namespace fs = std::filesystem;
using orvane::test::bodyOf;
using orvane::test::Visitor;
using orvane::web::SiteOptionError;
using orvane::web::SiteOptions;
using orvane::web::UserFile;

SiteOptions options(const std::string& bindAddress, const std::string& usersFile) {
  SiteOptions options;
  // Enough to construct a Site. When the options go through serve(), the fixture's connection
  // string replaces this one, and ServedSite sets its own address and port.
  options.connectionString = "sqlite::memory:";
  options.bindAddress = bindAddress;
  options.usersFile = usersFile;
  return options;
}

fs::path scratchFile(const std::string& name) {
  const fs::path folder = fs::temp_directory_path() / ("orvane-web-" + std::to_string(getpid()));
  fs::create_directories(folder);
  // The caller gets a path at which no file exists. Asking twice for one name therefore deletes
  // what the first caller wrote there.
  fs::remove(folder / name);
  return folder / name;
}

TEST(UserFile, KeepsSaltedHashesThatOnlyTheRightPasswordMatches) {
  const fs::path file = scratchFile("users");
  orvane::web::setPassword(file, "alice", "correct horse");
  orvane::web::setPassword(file, "bob", "battery staple");
  orvane::web::setPassword(file, "alice", "new password");

  std::ifstream in(file);
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(text.find("correct horse"), std::string::npos);
  EXPECT_EQ(text.find("new password"), std::string::npos);
  // Three calls leave two lines, because alice's second password replaces her line instead of
  // adding one.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text;
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  // The mask drops the file type bits. What remains must be read and write for the owner and
  // nothing for others.
  EXPECT_EQ(status.st_mode & 0777, 0600);

  const UserFile users = UserFile::load(file);
  // The replaced password no longer works, names are compared with their case, and an unknown name
  // is refused even with a password that another user has.
  const struct {
    const char* user;
    const char* password;
    bool accepted;
  } cases[] = {
      {"alice", "new password", true},    {"alice", "correct horse", false},
      {"bob", "battery staple", true},    {"Bob", "battery staple", false},
      {"carol", "battery staple", false}, {"alice", "", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(users.verify(c.user, c.password), c.accepted) << c.user << " / " << c.password;
  }
  // Two users with one password still get different hashes.
  orvane::web::setPassword(file, "carol", "battery staple");
  std::ifstream again(file);
  std::string line, bobHash, carolHash;
  while (std::getline(again, line)) {
    // rfind at position 0 tests how the line starts. The hash is the last field, so the text from
    // the last colon on is enough to compare.
    if (line.rfind("bob:", 0) == 0) bobHash = line.substr(line.rfind(':'));
    if (line.rfind("carol:", 0) == 0) carolHash = line.substr(line.rfind(':'));
  }
  EXPECT_NE(bobHash, carolHash);
}

TEST(UserFile, RefusesLinesItDidNotWrite) {
  // Each line departs from the written form in its own way: missing fields, another scheme, a
  // round count that is no number, one of only 10, a space in the name, and a field that is not
  // hexadecimal.
  for (const char* line :
       {"alice:secret", "alice:plain:600000:00:00", "alice:pbkdf2-sha256:many:00ff:00ff",
        "alice:pbkdf2-sha256:10:00ff:00ff", "al ice:pbkdf2-sha256:600000:00ff:00ff",
        "alice:pbkdf2-sha256:600000:zz:00ff"}) {
    SCOPED_TRACE(line);
    const fs::path file = scratchFile("bad-users");
    std::ofstream(file) << "# users\n\n" << line << "\n";
    EXPECT_THROW(UserFile::load(file), std::runtime_error);
  }
  // The colon separates the fields of a line, so a name containing one could not be read back.
  EXPECT_THROW(orvane::web::setPassword(scratchFile("users"), "no:colons", "long enough"),
               std::runtime_error);
}

TEST(SiteOptions, AnotherAddressThanLoopbackNeedsUsers) {
  const struct {
    const char* address;
    bool loopback;
  } cases[] = {{"127.0.0.1", true},     {"127.8.9.10", true}, {"::1", true},
               {"localhost", true},     {"0.0.0.0", false},   {"::", false},
               {"192.168.1.20", false}, {"128.0.0.1", false}, {"example.org", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.address);
    EXPECT_EQ(orvane::web::isLoopback(c.address), c.loopback);
    if (c.loopback) {
      // The constructor makes the check. No bind() is called here, so the addresses need not exist
      // on the machine.
      EXPECT_NO_THROW(orvane::web::Site(options(c.address, "")));
    } else {
      EXPECT_THROW(orvane::web::Site(options(c.address, "")), SiteOptionError);
    }
  }
  const fs::path users = scratchFile("users-for-bind");
  orvane::web::setPassword(users, "alice", "long enough");
  EXPECT_NO_THROW(orvane::web::Site(options("0.0.0.0", users.string())));
  const fs::path empty = scratchFile("no-users");
  std::ofstream(empty) << "# nobody yet\n";
  // A users file that names nobody is refused even on loopback, where having no users file at all
  // is accepted.
  EXPECT_THROW(orvane::web::Site(options("127.0.0.1", empty.string())), SiteOptionError);
}

// Runs the built program with the arguments and standard input; its exit status and output.
std::pair<int, std::string> runProgram(const std::string& arguments, const std::string& input) {
  const fs::path in = scratchFile("program-input");
  std::ofstream(in) << input;
  // Error messages are joined to the output, so a case can look for its text without knowing which
  // stream it went to.
  const std::string command =
      std::string(ORVANE_BINARY_DIR) + "/orvane " + arguments + " < '" + in.string() + "' 2>&1";
  FILE* pipe = ::popen(command.c_str(), "r");
  std::string output;
  char buffer[512];
  // The output is read to its end before pclose(), or a program with much to say could block on a
  // full pipe. A null pipe skips the loop.
  for (std::size_t n; pipe != nullptr && (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
    output.append(buffer, n);
  }
  const int status = pipe == nullptr ? -1 : ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, output};
}

TEST(Program, WritesPasswordsAndServesAnotherAddressOnlyWithUsers) {
  const fs::path users = scratchFile("program-users");
  const std::string file = "'" + users.string() + "'";
  const fs::path database = scratchFile("program.db");
  const std::string db = "'sqlite:" + database.string() + "'";
  // The cases run in order and share their files: the third writes the user that is verified at
  // the end, and init-db makes the database that the serve cases name. "short" has 5 characters
  // where 8 are needed, and 99999 is above the highest port, 65535. Both serve cases must end in a
  // refusal, since pclose() waits for the program to exit.
  const struct {
    std::string arguments;
    std::string input;
    int status;
    const char* says;
  } cases[] = {
      {"passwd " + file + " alice", "short\n", 1, "at least 8 characters"},
      {"passwd " + file + " 'al ice'", "long enough\n", 2, "a user name is"},
      {"passwd " + file + " alice", "correct horse\n", 0, "alice can sign in"},
      {"init-db --db " + db, "", 0, "schema created"},
      {"serve --db " + db + " --bind 0.0.0.0 --port 0", "", 1, "needs --users FILE"},
      {"serve --db " + db + " --port 99999", "", 2, "usage: orvane serve"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    const auto [status, output] = runProgram(c.arguments, c.input);
    EXPECT_EQ(status, c.status) << output;
    EXPECT_NE(output.find(c.says), std::string::npos) << output;
  }
  EXPECT_TRUE(UserFile::load(users).verify("alice", "correct horse"));
}

class SignIn : public orvane::test::SiteTest {
 protected:
  void SetUp() override {
    SiteTest::SetUp();
    users_ = scratchFile("site-users");
    orvane::web::setPassword(users_, "alice", "correct horse");
    // This replaces the site of SiteTest::SetUp, which asks for no sign-in. The options are built
    // anew, so the report key and the template from siteOptions() are not part of them.
    serve(options("127.0.0.1", users_.string()));
  }

  fs::path users_;
};

TEST_P(SignIn, EveryPageAsksForASignInAndTheSessionIsRenewed) {
  Visitor visitor(port());
  const httplib::Result asked = visitor.get("/people/1?x=1");
  ASSERT_TRUE(asked);
  // The client does not follow redirects unless told to, so the tests see the 303 itself.
  EXPECT_EQ(asked->status, 303);
  // The client reads the Location header back decoded from "/login?next=%2Fpeople%2F1%3Fx%3D1".
  EXPECT_EQ(asked->get_header_value("Location"), "/login?next=/people/1?x=1");
  // The style sheet and the images of the sign-in page need no sign-in.
  const httplib::Result style = visitor.get("/static/site.css");
  ASSERT_TRUE(style);
  EXPECT_EQ(style->status, 200);
  // A form post without a sign-in is refused outright, not redirected as the GET above was.
  const httplib::Result refusedPost = visitor.post("/settings", {{"textId", "2"}});
  ASSERT_TRUE(refusedPost);
  EXPECT_EQ(refusedPost->status, 403);

  ASSERT_TRUE(visitor.get("/login?next=%2Fpeople%2F1"));
  // Kept to show that signing in gives the session another id and that the old one opens nothing.
  const std::string before = visitor.cookie();
  // A wrong password and an unknown name must get the same status and message, so that the answer
  // does not tell which names exist.
  for (const auto& [user, password] :
       {std::pair{"alice", "wrong horse"}, std::pair{"mallory", "correct horse"}}) {
    const httplib::Result refused =
        visitor.post("/login", {{"user", user}, {"password", password}, {"next", "/people/1"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
    EXPECT_NE(refused->body.find("Unknown user name or wrong password."), std::string::npos);
  }
  const httplib::Result signedIn = visitor.post(
      "/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", "/people/1"}});
  ASSERT_TRUE(signedIn);
  EXPECT_EQ(signedIn->status, 303);
  EXPECT_EQ(signedIn->get_header_value("Location"), "/people/1");
  EXPECT_NE(visitor.cookie(), before);
  const httplib::Result page = visitor.get("/people/1");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->status, 200);
  EXPECT_NE(page->body.find("alice"), std::string::npos);

  // The session id from before the sign-in is worth nothing afterwards.
  Visitor planted(port());
  planted.useCookie(before);
  const httplib::Result stale = planted.get("/people/1");
  ASSERT_TRUE(stale);
  EXPECT_EQ(stale->status, 303);

  const httplib::Result out = visitor.post("/logout", {});
  ASSERT_TRUE(out);
  EXPECT_EQ(out->status, 303);
  const httplib::Result after = visitor.get("/people/1");
  ASSERT_TRUE(after);
  EXPECT_EQ(after->status, 303);
}

// Each value of `next` starts out like a path or address but could lead off the site or break the
// response. Browsers read a backslash as a slash and drop a tab, so both of those forms turn into
// "//elsewhere", another host. The line break would add a header of its own. The sign-in goes to
// "/" for each of them.
TEST_P(SignIn, GoesOnlyToAPageOfThisSiteAfterwards) {
  // The last is long enough to overflow the stack of a recursive pattern match.
  for (const std::string& next :
       {std::string("https://elsewhere.example/"), std::string("//elsewhere.example/"),
        std::string("/\\elsewhere"), std::string("/\t/elsewhere.example/"),
        std::string("/people\r\nSet-Cookie: x=y"), "/" + std::string(30000, 'a')}) {
    // The trace is cut to 40 characters because the last value has 30001.
    SCOPED_TRACE(next.substr(0, 40));
    Visitor visitor(port());
    ASSERT_TRUE(visitor.get("/login"));
    const httplib::Result signedIn =
        visitor.post("/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", next}});
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->get_header_value("Location"), "/");
  }
}

TEST_P(SignIn, RepeatedFailuresAreRefusedAtOnceWithoutCheckingThePassword) {
  SiteOptions throttled = options("127.0.0.1", users_.string());
  throttled.signIn.failures = 3;
  // The site is replaced, so the visitor must be made after this to get the new port.
  serve(throttled);
  Visitor visitor(port());
  ASSERT_TRUE(visitor.get("/login"));
  // Failures 1 to 3 are still answered as wrong passwords; the fourth attempt is the first to meet
  // the lock.
  for (int i = 0; i < 3; ++i) {
    const httplib::Result refused =
        visitor.post("/login", {{"user", "alice"}, {"password", "wrong horse"}, {"next", "/"}});
    ASSERT_TRUE(refused);
    EXPECT_EQ(refused->status, 401);
  }
  // Locked for this name from this address: the right password too is refused, and said so.
  const httplib::Result locked =
      visitor.post("/login", {{"user", "alice"}, {"password", "correct horse"}, {"next", "/"}});
  ASSERT_TRUE(locked);
  EXPECT_EQ(locked->status, 429);
  EXPECT_NE(locked->body.find("Too many failed sign-ins for this user name from this address. "
                              "Try again in 15 minutes."),
            std::string::npos)
      << locked->body;
  // The refusal still carries the form, so the user can try again from the same page later.
  EXPECT_NE(locked->body.find("name=\"password\""), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, SignIn, testing::Values("sqlite"), orvane::test::backendName);

// Uses the site as SiteTest starts it, without a users file, so pages open without a sign-in. It
// runs on SQLite alone because the test renames the database file.
class DatabaseGone : public orvane::test::SiteTest {};

TEST_P(DatabaseGone, GivesAPageWithTheLibrarysErrorAndServesOnceItIsBack) {
  const std::string file = connectionString().substr(std::string("sqlite:").size());
  Visitor visitor(port());
  ASSERT_EQ(visitor.get("/people/1")->status, 200);
  // SQLite may keep recent changes in the -wal file, with -shm as its index, so the three have to
  // move together. The two side files need not exist at a given moment, hence the check.
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(file + suffix)) fs::rename(file + suffix, file + suffix + ".away");
  }
  const httplib::Result gone = visitor.get("/people/1");
  ASSERT_TRUE(gone);
  EXPECT_EQ(gone->status, 503);
  EXPECT_NE(gone->body.find("Error -2147467259: "), std::string::npos) << gone->body;
  // The page shows the library's error but neither the full path of the database nor the bare file
  // name.
  EXPECT_EQ(gone->body.find(file), std::string::npos) << gone->body;
  EXPECT_EQ(gone->body.find(fs::path(file).filename().string()), std::string::npos);
  for (const char* suffix : {"", "-wal", "-shm"}) {
    if (fs::exists(file + suffix + ".away")) fs::rename(file + suffix + ".away", file + suffix);
  }
  // The same site answers again without a restart, so the failed request must not have left it
  // with an unusable connection.
  const httplib::Result back = visitor.get("/people/1");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->status, 200);
}

INSTANTIATE_TEST_SUITE_P(Sqlite, DatabaseGone, testing::Values("sqlite"),
                         orvane::test::backendName);

}  // namespace
