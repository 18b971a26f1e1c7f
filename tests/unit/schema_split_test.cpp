/*
 * Checks how SQL script text is cut into pieces: splitStatements cuts at semicolons and
 * splitBatches at lines holding only GO. Both return the pieces in script order, without the
 * separators and the blank space around them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "db/sql_text.hpp"

namespace {

using Statements = std::vector<std::string>;

TEST(SplitStatements, SplitsOnlyAtSemicolonsThatEndAStatement) {
  struct Case {
    const char* script;
    Statements statements;
  };
  // Semicolons within quotes, comments and dollar-quoted bodies do not split. A body closes at its
  // own tag, so $$ inside $body$ does not end it, and $1 opens none. Blank pieces and pieces of
  // comments alone are dropped.
  const Case cases[] = {
      {"CREATE TABLE a (x INT);\nCREATE TABLE b (y INT);\n",
       {"CREATE TABLE a (x INT)", "CREATE TABLE b (y INT)"}},
      {"SELECT 1", {"SELECT 1"}},
      {"INSERT INTO t VALUES ('a;b', 'it''s;');", {"INSERT INTO t VALUES ('a;b', 'it''s;')"}},
      {"SELECT \"odd;name\"\"x\" FROM t;", {"SELECT \"odd;name\"\"x\" FROM t"}},
      {"-- a comment; with a semicolon\nSELECT 1; -- trailing; note\n",
       {"-- a comment; with a semicolon\nSELECT 1"}},
      {"SELECT /* not; here */ 2;", {"SELECT /* not; here */ 2"}},
      {"CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql;\nSELECT 3;",
       {"CREATE FUNCTION f() RETURNS int AS $$ BEGIN RETURN 1; END; $$ LANGUAGE plpgsql",
        "SELECT 3"}},
      {"DO $body$ BEGIN PERFORM 'x$$;'; END $body$;",
       {"DO $body$ BEGIN PERFORM 'x$$;'; END $body$"}},
      {"PREPARE p AS SELECT $1; EXECUTE p(1);", {"PREPARE p AS SELECT $1", "EXECUTE p(1)"}},
      {" ;\n;\n-- only a comment\n", {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(orvane::db::splitStatements(c.script), c.statements) << c.script;
  }
}

TEST(SplitBatches, EndsABatchAtEachLineHoldingOnlyGo) {
  const char* script =
      "CREATE PROCEDURE a AS\r\nBEGIN\r\n  SELECT 'GO';\r\nEND\r\nGO\r\n"
      "CREATE PROCEDURE b AS SELECT 1\n  go  \n\nGO\n"
      "-- GO is no batch end inside a line\nSELECT 2 -- GO\n";
  // The three GO lines give two batches, since the third closes only blank text. The last batch
  // ends with the script and needs no GO.
  EXPECT_EQ(orvane::db::splitBatches(script),
            (Statements{"CREATE PROCEDURE a AS\r\nBEGIN\r\n  SELECT 'GO';\r\nEND",
                        "CREATE PROCEDURE b AS SELECT 1",
                        "-- GO is no batch end inside a line\nSELECT 2 -- GO"}));
}

}  // namespace
