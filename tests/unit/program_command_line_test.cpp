// The program as a new user meets it: every way of asking for help answers on standard output
// with status 0, and every usage error says what is wrong on standard error with status 2.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/program_run.hpp"
#include "orvane/version.hpp"

namespace {

using orvane::test::ProgramRun;
using orvane::test::runOrvane;
using testing::HasSubstr;

// Where a row expects its text; the other stream has to stay empty.
enum class Stream { Out, Err };

// Runs the program once for each row. Status 2 marks a command line that cannot be understood, and
// status 1 a well-formed one whose work fails, such as a script file that cannot be read or a
// class that does not exist.
TEST(OrvaneProgram, HelpAndUsageErrors) {
  const struct {
    // Everything after the program's name; the empty string runs it without a command.
    const char* arguments;
    int status;
    Stream stream;
    // A part of the output, so the text around it may change freely.
    const char* says;
  } cases[] = {
      {"-h", 0, Stream::Out, "orvane init-db --db CONNECTION"},
      {"--help", 0, Stream::Out, "orvane serve --db CONNECTION"},
      {"help", 0, Stream::Out, "orvane help COMMAND (or orvane COMMAND --help)"},
      {"help serve", 0, Stream::Out, "--threads N          worker threads, 1 to 256"},
      {"help init-db", 0, Stream::Out, "--upgrade        add to an existing database"},
      {"help classes", 0, Stream::Out, "docs/reference.md is this output"},
      {"script --help", 0, Stream::Out, "usage: orvane script [--compact] [FILE|-]"},
      {"serve -h", 0, Stream::Out, "usage: orvane serve"},
      {"init-db --db sqlite:x.db --help", 0, Stream::Out, "--sample         also load"},
      {"passwd --help", 0, Stream::Out, "usage: orvane passwd FILE USER"},
      {"--version", 0, Stream::Out, "orvane " ORVANE_VERSION "\n"},
      {"", 2, Stream::Err, "usage: orvane COMMAND"},
      {"frobnicate", 2, Stream::Err, "unknown command 'frobnicate'"},
      {"help frobnicate", 2, Stream::Err, "there is no command 'frobnicate'"},
      {"--version extra", 2, Stream::Err, "unexpected argument 'extra'"},
      {"script a b", 2, Stream::Err, "orvane script: unexpected argument 'b'"},
      {"script --pretty", 2, Stream::Err, "unknown option '--pretty'"},
      {"serve --db sqlite:x.db --port abc", 2, Stream::Err, "--port: 'abc' is not a port number"},
      {"serve --db sqlite:x.db --port 65536", 2, Stream::Err, "'65536' is not a port number"},
      {"serve --db sqlite:x.db --threads 0", 2, Stream::Err, "'0' is not a number of threads"},
      {"serve --port 0", 2, Stream::Err, "--db CONNECTION is required"},
      {"serve --db", 2, Stream::Err, "--db needs a value"},
      {"init-db", 2, Stream::Err, "--db CONNECTION is required"},
      {"init-db --db sqlite:x.db --sample --upgrade", 2, Stream::Err, "do not go together"},
      {"init-db --db sqlite:x.db --fast", 2, Stream::Err, "unknown option '--fast'"},
      {"passwd only-a-file", 2, Stream::Err, "passwd takes a file and a user name"},
      {"script /nonexistent/script.json", 1, Stream::Err, "cannot read /nonexistent/script.json"},
      {"classes Report", 0, Stream::Out, "## Orvane.Report\n"},
      {"classes orvane.helper", 0, Stream::Out, "returnSQLFriendlyString(theString): method"},
      {"classes --pyi", 0, Stream::Out,
       "def create(prog_id: Literal[\"Orvane.Report\"]) -> Report"},
      {"classes Nope", 1, Stream::Err, "Invalid class string: Orvane.Nope"},
      {"classes --pyi Report", 2, Stream::Err, "--pyi describes every class"},
  };
  // Limits are tried just outside the range, with port 65536 and 0 threads. Port 0 itself is
  // accepted: "serve --port 0" complains about the absent --db instead. A help option is honoured
  // even after other options, as in the init-db row.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.arguments);
    // The empty second argument is the program's standard input.
    const ProgramRun run = runOrvane(c.arguments, "");
    EXPECT_EQ(run.status, c.status) << run.out << run.err;
    EXPECT_THAT(c.stream == Stream::Out ? run.out : run.err, HasSubstr(c.says));
    // The mirror image of the check above: a warning beside a help text would fail here, as would
    // help printed beside an error.
    EXPECT_EQ(c.stream == Stream::Out ? run.err : run.out, "");
    // A usage error also shows the command's usage, and where to read more.
    if (c.status == 2) {
      EXPECT_THAT(run.err, HasSubstr("usage: orvane"));
    }
  }
}

// The site would answer every page with 503: serve refuses to start instead, naming the database.
TEST(OrvaneProgram, ServeRefusesADatabaseItCannotServe) {
  const std::filesystem::path empty = std::filesystem::path(testing::TempDir()) / "no_schema.db";
  // The unnamed stream closes at the end of this statement, so the file exists before the program
  // opens it.
  std::ofstream{empty};  // an empty file is an SQLite database without tables
  const struct {
    std::string database;
    const char* says;
  } cases[] = {
      {"sqlite:/nonexistent/folder/site.db",
       "orvane serve: cannot open sqlite:/nonexistent/folder/site.db: "},
      {"sqlite:" + empty.string(), "holds no Orvane schema (orvane init-db creates it)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.database);
    // Port 0 lets the system pick a free port, so a port already in use cannot be the reason for
    // the refusal. The quotes keep the database one argument even if the temporary folder's path
    // holds a space.
    const ProgramRun run = runOrvane("serve --port 0 --db '" + c.database + "'");
    // The command line is in order and the database is at fault, hence 1 and not 2.
    EXPECT_EQ(run.status, 1);
    EXPECT_THAT(run.err, HasSubstr(c.says));
    EXPECT_EQ(run.out, "");
  }
  // The checks above do not leave the test when they fail, so the file is removed after a failed
  // check too.
  std::filesystem::remove(empty);
}

TEST(OrvaneProgram, ScriptOutputIsOneLineOnAPipe) {
  const std::string script = R"({"steps":[{"new":"Orvane.Helper"},{"new":"Orvane.Helper"}]})";
  // The last form leaves out the dash and still reads the script from standard input. The first
  // shows that a pipe gets compact output without asking for it.
  for (const char* arguments : {"script -", "script --compact -", "script --compact"}) {
    SCOPED_TRACE(arguments);
    const ProgramRun run = runOrvane(arguments, script);
    EXPECT_EQ(run.status, 0);
    // The first line break has to be the last character, so a second line of output fails.
    EXPECT_EQ(run.out.find('\n'), run.out.size() - 1) << run.out;
  }
}

}  // namespace
