/*
 * Checks the script tool, which runs a JSON list of steps against the library's objects and
 * answers with one result for each step. The value encoding is tested by itself through readValue
 * and writeValue; most other tests run whole scripts through resultsOf and compare its entries,
 * and a few start the program to see its status and streams. Two kinds of failure are kept apart:
 * a malformed script throws MalformedScript and gives no results, while a step that fails as it
 * runs leaves an entry with its error and the next steps go on. Names given with "as" carry
 * objects from step to step, and each object is tied to the thread that created it.
 */
#include "script_runner.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cerrno>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "fixtures/program_run.hpp"
#include "orvane/catalogue.hpp"
#include "orvane/error.hpp"
#include "orvane/version.hpp"
#include "script_values.hpp"

namespace {

using nlohmann::json;
using orvane::Variant;
using orvane::VarType;
using orvane::test::ProgramRun;
using orvane::test::runOrvane;
using orvane::tool::MalformedScript;
using orvane::tool::ScriptValue;
using testing::HasSubstr;

// The results of a script, one entry per step.
json resultsOf(const std::string& script) {
  // Writing the answer out and parsing it again compares what a user would read, and turns it into
  // plain json whatever type runScriptText returns. An answer without "results" gives null here,
  // which no expected list equals.
  return json::parse(orvane::tool::runScriptText(script).dump())["results"];
}

// Has the same shape as outline's answer for a failure, so the two compare directly. The
// description and source are left to the tests that look at them.
json errorOf(long number) { return {{"ok", false}, {"error", {{"number", number}}}}; }

// The parts of a result entry a test names: "ok", and the error number of a failure.
json outline(const json& entry) {
  // The result and arguments of a success are dropped, so an expected list can say merely that a
  // step worked.
  if (entry["ok"] == true) return {{"ok", true}};
  return errorOf(entry["error"]["number"].get<long>());
}

// The complete entry of a successful step. The args array is there even for steps that take no
// arguments, such as "new", which is why it defaults to an empty array and not to nothing.
json success(const json& result, const json& args = json::array()) {
  return {{"ok", true}, {"result", result}, {"args", args}};
}

struct Encoding {
  const char* written;
  VarType type;
  // Differs from the written form where two forms mean the same value: 2147483648 comes back as
  // 2147483648.0, and a date without a time gains T00:00:00.
  const char* readBack;
};

TEST(ScriptValues, EveryKindReadsAsItsTypeAndWritesInTheSameForm) {
  // A whole number is a Long from -2147483648 to 2147483647 and a Double one step beyond either
  // end. The largest unsigned 64-bit number has more digits than a Double holds and comes back
  // rounded. A decimal point alone makes a Double, so 5.0 is one. Smaller types need their tag, as
  // int16 and byte do.
  const Encoding cases[] = {
      {R"("O'Brien")", VarType::String, R"("O'Brien")"},
      {"42", VarType::Long, "42"},
      {"-2147483648", VarType::Long, "-2147483648"},
      {"2147483647", VarType::Long, "2147483647"},
      {"2147483648", VarType::Double, "2147483648.0"},
      {"-2147483649", VarType::Double, "-2147483649.0"},
      {"18446744073709551615", VarType::Double, "1.8446744073709552e+19"},
      {"2.5", VarType::Double, "2.5"},
      {"5.0", VarType::Double, "5.0"},
      {"true", VarType::Boolean, "true"},
      {"false", VarType::Boolean, "false"},
      {"null", VarType::Null, "null"},
      {R"({"empty":true})", VarType::Empty, R"({"empty":true})"},
      {R"({"int16":-32768})", VarType::Integer, R"({"int16":-32768})"},
      {R"({"int16":32767})", VarType::Integer, R"({"int16":32767})"},
      {R"({"byte":0})", VarType::Byte, R"({"byte":0})"},
      {R"({"byte":255})", VarType::Byte, R"({"byte":255})"},
      {R"({"date":"2026-12-22T10:00:00"})", VarType::Date, R"({"date":"2026-12-22T10:00:00"})"},
      {R"({"date":"2026-12-22"})", VarType::Date, R"({"date":"2026-12-22T00:00:00"})"},
      {R"({"date":"1899-12-30T10:00:00"})", VarType::Date, R"({"date":"1899-12-30T10:00:00"})"},
      {R"({"date":"1850-06-01T12:30:05"})", VarType::Date, R"({"date":"1850-06-01T12:30:05"})"},
  };
  for (const Encoding& c : cases) {
    SCOPED_TRACE(c.written);
    const ScriptValue value = orvane::tool::readValue(json::parse(c.written));
    // The checks below read value.value, which has a meaning only for this kind, so another kind
    // ends the test.
    ASSERT_EQ(value.kind, ScriptValue::Kind::Value);
    EXPECT_EQ(value.value.type(), c.type);
    EXPECT_EQ(orvane::tool::writeValue(value.value).dump(), c.readBack);
  }
}

// An argument left out and a named object have no Variant at reading time. readValue therefore
// reports the kind and, for an object, just the name: no object "a" exists here, and whether a
// name is known is decided when a script is checked.
TEST(ScriptValues, MissingAndObjectArgumentsAreNotValues) {
  EXPECT_EQ(orvane::tool::readValue(json::parse(R"({"missing":true})")).kind,
            ScriptValue::Kind::Missing);
  const ScriptValue named = orvane::tool::readValue(json::parse(R"({"object":"a"})"));
  EXPECT_EQ(named.kind, ScriptValue::Kind::Object);
  EXPECT_EQ(named.object, "a");
  // A null pointer stands for an argument left out, so it is written in the form that reads back
  // as missing.
  EXPECT_EQ(orvane::tool::writeArgument(nullptr).dump(), R"({"missing":true})");
}

TEST(ScriptValues, ObjectsWriteAsTheirClassAndNothingAsNull) {
  // The class is created as orvane.helper but written in the catalogue's own spelling. A reference
  // to no object writes as {"object":null}, which keeps it apart from the plain null of a Null
  // value.
  const Variant helper(orvane::create("orvane.helper"));
  EXPECT_EQ(orvane::tool::writeValue(helper).dump(), R"({"object":"Orvane.Helper"})");
  EXPECT_EQ(orvane::tool::writeValue(Variant(orvane::ObjectRef())).dump(), R"({"object":null})");
}

TEST(ScriptValues, RejectsWhatNoEncodingDefines) {
  // Ranges are tried one step outside: 32768 and -32769 for int16, 256 and -1 for byte. Dates must
  // exist and use the T form, so 30 February, hour 24 and a space before the time are refused. The
  // tags missing and empty accept true alone, and an object with two tags or an unknown one is no
  // value.
  const char* cases[] = {
      "[1]",
      "{}",
      R"({"int16":32768})",
      R"({"int16":-32769})",
      R"({"int16":1.5})",
      R"({"int16":"1"})",
      R"({"byte":256})",
      R"({"byte":-1})",
      R"({"missing":false})",
      R"({"empty":1})",
      R"({"date":"22/12/2026"})",
      R"({"date":"2026-12-22 10:00:00"})",
      R"({"date":"2026-02-30T00:00:00"})",
      R"({"date":"2026-12-22T24:00:00"})",
      R"({"date":20261222})",
      R"({"object":5})",
      R"({"int16":1,"byte":1})",
      R"({"long":1})",
  };
  for (const char* c : cases) {
    SCOPED_TRACE(c);
    // Text that json::parse could not read would throw the JSON library's own exception and fail
    // this check, so each row has to be well-formed JSON.
    EXPECT_THROW(orvane::tool::readValue(json::parse(c)), MalformedScript);
  }
}

struct TextCase {
  const char* value;
  // What the property gives back once the value has been assigned.
  const char* text;
};

TEST(ScriptRunner, AssignedValuesArriveInTheirTypes) {
  // LastError holds text, so each type arrives converted: true becomes True, an empty value
  // becomes an empty string, and a date is written with the day first.
  const TextCase cases[] = {
      {R"("O'Brien")", "O'Brien"},
      {"42", "42"},
      {"3000000000", "3000000000"},
      {"2.5", "2.5"},
      {"true", "True"},
      {R"({"empty":true})", ""},
      {R"({"int16":5})", "5"},
      {R"({"byte":7})", "7"},
      {R"({"date":"2026-12-22T10:00:00"})", "22/12/2026 10:00:00"},
  };
  // One script serves all rows. After the first step, each row adds a "set" and a "get", so row i
  // has its results at 1 + 2 * i and 2 + 2 * i; row 3, with 2.5, is found at 7 and 8.
  std::string script = R"({"steps":[{"new":"Orvane.address","as":"a"})";
  for (const TextCase& c : cases) {
    script +=
        R"(,{"set":"a.LastError","value":)" + std::string(c.value) + R"(},{"get":"a.LastError"})";
  }
  const json results = resultsOf(script + "]}");
  // Indexing a const json array past its end is undefined behaviour, so the length has to be right
  // before the loop reads the entries.
  ASSERT_EQ(results.size(), 1 + 2 * std::size(cases));
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(cases[i].value);
    EXPECT_EQ(results[1 + 2 * i], success({{"empty", true}}));
    EXPECT_EQ(results[2 + 2 * i], success(cases[i].text));
  }
}

TEST(ScriptRunner, ArgumentsShowTheirValuesAfterTheCall) {
  // Arguments are shown after the call in the type the parameter gave them. TextID turns "7" into
  // 7 and 2.5 into 2, SysDebug turns 1 into true, and Connection turns an int16 of 5 into "5". The
  // last call returns text, yet its argument stays a date.
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.address","as":"a"},
    {"call":"a.TextID","args":["7"]},
    {"call":"a.TextID","args":[2.5]},
    {"call":"a.SysDebug","args":[1]},
    {"call":"a.Connection","args":[{"int16":5}]},
    {"new":"Orvane.Helper","as":"h"},
    {"call":"h.returnSQLFriendlyString","args":["O'Brien"]},
    {"call":"a.DisplayAddressName","args":[{"missing":true}]},
    {"call":"h.returnDisplayFriendlyStringFromSQL","args":[{"date":"2026-12-22T10:00:00"}]}
  ]})");
  // The JSON library reads a braced list as an object if every element is a pair starting with a
  // string, and as an array otherwise. So {{"empty", true}} is {"empty":true}, {7} is [7], and the
  // third pair of braces around "missing" makes an array holding one object.
  const json expected = {
      success({{"object", "Orvane.address"}}),
      success({{"empty", true}}, {7}),
      success({{"empty", true}}, {2}),
      success({{"empty", true}}, {true}),
      success({{"empty", true}}, {"5"}),
      success({{"object", "Orvane.Helper"}}),
      success("O''Brien", {"O'Brien"}),
      success("", {{{"missing", true}}}),
      success("22/12/2026 10:00:00", {{{"date", "2026-12-22T10:00:00"}}}),
  };
  EXPECT_EQ(results, expected);
}

// Named arguments bind by parameter name in any letter case, after positional ones, and are shown
// after the call under the names the script gave.
TEST(ScriptRunner, NamedArgumentsBindByParameterName) {
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.Helper","as":"h"},
    {"call":"h.returnSQLFriendlyString","named":{"THESTRING":"O'Brien"}},
    {"call":"h.returnSQLFriendlyString","named":{}},
    {"call":"h.returnSQLFriendlyString","named":{"theText":"x"}},
    {"call":"h.returnSQLFriendlyString","args":["a"],"named":{"theString":"b"}},
    {"call":"h.returnSQLFriendlyString","named":{"theString":"a","THESTRING":"b"}}
  ]})");
  json named = success("O''Brien");
  // The named arguments stand beside "args", which stays empty, and keep the script's spelling
  // THESTRING instead of the parameter's own theString.
  named["named"] = {{"THESTRING", "O'Brien"}};
  EXPECT_EQ(results[1], named);
  // Leaving out a required argument gives 449, while a name that no parameter has gives 448.
  EXPECT_EQ(outline(results[2]), errorOf(449));
  EXPECT_EQ(outline(results[3]), errorOf(448));
  // A parameter can be filled only once. Giving it by position and again by name, or by two
  // spellings of one name, fails with 5 in both cases.
  EXPECT_EQ(outline(results[4]), errorOf(5));
  EXPECT_EQ(outline(results[5]), errorOf(5));
}

TEST(ScriptRunner, ResultsOfPropertiesAndObjects) {
  // Class and member names match in any letter case. The property starts as true, and the text
  // "False" assigned to it reads back as the Boolean false, so the value is converted on
  // assignment and not stored as text.
  const json results = resultsOf(R"({"steps":[
    {"new":"orvane.MAILMERGE","as":"m"},
    {"get":"m.clearSqlMergeObj"},
    {"set":"m.clearSqlMergeObj","value":"False"},
    {"get":"m.CLEARSQLMERGEOBJ"},
    {"get":"m.LastSql"}
  ]})");
  const json expected = {success({{"object", "Orvane.MailMerge"}}), success(true),
                         success({{"empty", true}}), success(false), success("")};
  EXPECT_EQ(results, expected);
}

TEST(ScriptRunner, AFailingStepReportsTheErrorAndTheNextStepRuns) {
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.address","as":"a"},
    {"call":"a.NoSuchMethod"},
    {"call":"a.SysDebug","args":[true]},
    {"new":"Orvane.NoSuchClass"},
    {"new":"Orvane.Helper"},
    {"call":"a.TextID","args":[{"missing":true}]},
    {"get":"a.LastError","args":[1]},
    {"set":"a.LastError","value":null},
    {"set":"a.LastError","value":{"object":"a"}},
    {"set":"a.Connection","value":"x"},
    {"call":"a.TextID","args":["seven"]},
    {"call":"a.TextID","args":[3000000000]},
    {"get":"a.LastError"}
  ]})");
  // The small numbers are those of Visual Basic run-time errors. Among them are 449 for a required
  // argument left out, 450 for an argument the property does not take, 94 for null where text is
  // needed, 13 for a value of the wrong type and 6 for 3000000000, which exceeds a Long. Setting
  // Connection gives 438 just as an unknown method does.
  const json expected = {
      {{"ok", true}}, errorOf(438), {{"ok", true}}, errorOf(-2147221005), {{"ok", true}},
      errorOf(449),   errorOf(450), errorOf(94),    errorOf(13),          errorOf(438),
      errorOf(13),    errorOf(6),   {{"ok", true}},
  };
  ASSERT_EQ(results.size(), expected.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    // Counted from 1, as in the tool's own messages.
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(outline(results[i]), expected[i]);
  }
  // The library raised this error, so the source is Orvane. Failures that the tool itself finds
  // name "orvane script" instead.
  EXPECT_EQ(results[1]["error"],
            json({{"number", 438},
                  {"description", "Object doesn't support this property or method"},
                  {"source", "Orvane"}}));
  EXPECT_EQ(results[3]["error"]["description"], "Invalid class string");
}

TEST(ScriptRunner, ANameWhoseStepGaveNoObjectIsAnObjectRequiredFailure) {
  // A step takes over its "as" name even if it yields no object. Step 2 fails and so empties "a",
  // although step 1 had created an object under it; step 5 replaces the Helper in "h" with a text.
  // Such a name is still known to the script, so using it is a failure of that step and not a
  // malformed script.
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.address","as":"a"},
    {"new":"Orvane.NoSuchClass","as":"a"},
    {"call":"a.SysDebug","args":[true]},
    {"new":"Orvane.Helper","as":"h"},
    {"call":"h.returnSQLFriendlyString","args":["x"],"as":"h"},
    {"call":"h.returnSQLFriendlyString","args":["x"]},
    {"new":"Orvane.address","as":"b"},
    {"set":"b.LastError","value":{"object":"a"}}
  ]})");
  ASSERT_EQ(results.size(), 8u);
  EXPECT_EQ(outline(results[1]), errorOf(-2147221005));
  EXPECT_EQ(
      results[2]["error"],
      json({{"number", 424}, {"description", "Object required"}, {"source", "orvane script"}}));
  // The call runs on the object that "h" still names; its result replaces the name afterwards.
  EXPECT_EQ(results[4], success("x", {"x"}));
  EXPECT_EQ(outline(results[5]), errorOf(424));
  // The rule holds for an object passed as a value too, not just for the object a step is called
  // on.
  EXPECT_EQ(outline(results[7]), errorOf(424));
}

// Results are printed and often logged, so a connection string shows no password there.
TEST(ScriptRunner, PasswordsOfConnectionStringsAreMaskedInResultsAndErrors) {
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.address","as":"a"},
    {"call":"a.Connection","args":["Driver={No Such Driver};UID=web;PWD={Secr;3t}"]},
    {"call":"a.RemoteHostIP","args":["Provider=SQLOLEDB;Password='x'"]},
    {"call":"a.GetLabelName","args":["Mr","Smith","J","","","sqlite:/nonexistent-orvane/PWD=e;x"]}
  ]})");
  // The braces go with the value, so the semicolon inside {Secr;3t} leaves no tail of the password
  // behind.
  EXPECT_EQ(results[1], success({{"empty", true}}, {"Driver={No Such Driver};UID=web;PWD=****"}));
  EXPECT_EQ(results[2], success({{"empty", true}}, {"Provider=SQLOLEDB;Password=****"}));
  // The e after PWD= is masked although the text around it is a file path. The other letters e in
  // the sentence stay, since outside such values only whole words are replaced.
  EXPECT_EQ(results[3]["error"]["description"],
            // "x" is the password of step 3's connection string.
            "The SQLite database file \"/nonexistent-orvane/PWD=****;****\" does not exist; orvane "
            "init-db creates a database.");
}

// A password shows in no result, whichever step's connection string held it and however the
// result came by it; the library itself still gives the connection string whole.
TEST(ScriptRunner, PasswordsOfTheRunsConnectionStringsAreMaskedInEveryResult) {
  // Step 2 shows Kestrel9 before step 4 assembles the connection string that makes it a password.
  // Masking step by step would miss it, so the passwords of the whole run have to be known before
  // any result is masked.
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.Helper","as":"h"},
    {"call":"h.returnSQLFriendlyString","args":["Kestrel9"]},
    {"new":"Orvane.OleDB","as":"o"},
    {"call":"o.fAssembleString","args":["db1","web","Kestrel9","members",false]},
    {"call":"h.returnSQLFriendlyString","args":["Driver=x;PWD=Heron7"]},
    {"call":"h.returnSQLFriendlyString","args":["was Heron7, now Kestrel9"]},
    {"new":"Orvane.WordDoc","as":"w"},
    {"set":"w.DNSConnectionString","value":"Driver=y;Pwd={Swift;5}"},
    {"get":"w.DNSConnectionString"}
  ]})");
  EXPECT_EQ(results[1], success("****", {"****"}));
  // The password is masked in the assembled string and also in the argument it came from, where no
  // key marks it. The other arguments keep their values and types.
  EXPECT_EQ(results[3], success("Driver=SQL Server;server=db1;uid=web;pwd=****;database=members;",
                                {"db1", "web", "****", "members", false}));
  EXPECT_EQ(results[4], success("Driver=x;PWD=****", {"Driver=x;PWD=****"}));
  EXPECT_EQ(results[5], success("was ****, now ****", {"was ****, now ****"}));
  EXPECT_EQ(results[8], success("Driver=y;Pwd=****"));

  // The same method called directly gives the password unmasked: masking belongs to the script
  // tool, and a caller needs the real string to connect.
  orvane::ObjectRef oleDb = orvane::create("Orvane.OleDB");
  std::vector<Variant> values = {Variant("db1"), Variant("web"), Variant("Kestrel9"),
                                 Variant("members"), Variant(false)};
  std::vector<Variant*> arguments;
  // invoke takes pointers to the arguments. The vector of values is complete before its addresses
  // are taken, because growing it could move the elements and leave the pointers dangling.
  for (Variant& value : values) arguments.push_back(&value);
  EXPECT_THAT(oleDb->invoke("fAssembleString", arguments).toString(), HasSubstr("pwd=Kestrel9"));
}

// The second and third starts fail, as on a machine out of threads: the steps of the thread that
// cannot start fail and the others run, and a thread that can start later does.
TEST(ScriptRunner, AThreadThatCannotStartFailsItsStepsAndTheScriptGoesOn) {
  int starts = 0;
  // Replaces the tool's way of starting threads. The test's counter is captured by reference, so
  // it counts across all calls.
  const orvane::tool::ThreadStart failTwice = [&](std::function<void()> body) {
    // The increment happens once for each call, before either comparison. The exception is the one
    // std::thread's constructor throws if the system has no thread to give.
    if (++starts == 2 || starts == 3) throw std::system_error(EAGAIN, std::generic_category());
    return std::thread(std::move(body));
  };
  const json results = json::parse(orvane::tool::runScript(json::parse(R"({"steps":[
    {"new":"Orvane.Helper","as":"h"},
    {"thread":"t2"},
    {"new":"Orvane.Helper","as":"h2"},
    {"thread":"main"},
    {"call":"h.returnSQLFriendlyString","args":["'"]},
    {"thread":"t2"},
    {"new":"Orvane.Helper","as":"h2"},
    {"call":"h2.returnSQLFriendlyString","args":["'"]}
  ]})"),
                                                           failTwice)
                                       .dump())["results"];
  // The first start serves "main" in step 1. Step 2 switches to t2 and makes the second start,
  // which fails; step 3 still belongs to t2, tries again and fails with the third. Step 4 returns
  // to the running main thread, and step 6 makes the fourth start, which succeeds, so steps 7 and
  // 8 run on t2.
  const json expected = {{{"ok", true}}, errorOf(5),     errorOf(5),     {{"ok", true}},
                         {{"ok", true}}, {{"ok", true}}, {{"ok", true}}, {{"ok", true}}};
  ASSERT_EQ(results.size(), expected.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(outline(results[i]), expected[i]);
  }
  EXPECT_THAT(results[1]["error"]["description"].get<std::string>(),
              HasSubstr("the thread \"t2\" cannot start"));
  // The name "h2" was left without an object by step 3; step 7 has since given it one, so the call
  // works.
  EXPECT_EQ(results[7], success("''", {"'"}));
}

struct MalformedCase {
  // A string and not a pointer, because some scripts are assembled at run time.
  std::string script;
  // A part of the message that the exception must contain.
  std::string message;
};

TEST(ScriptRunner, MalformedScriptsNameTheStepAtFault) {
  // Steps and arguments are counted from 1. A name must come from an earlier step: "a" created in
  // step 2 is unknown in step 1, and a step cannot pass its own "as" name as an argument. Each
  // kind of step accepts its own fields only, so "args" is unknown for "new" and "named" for
  // "get". The number 1e99999 follows JSON's grammar but is too large to read, so it counts as not
  // JSON.
  const MalformedCase cases[] = {
      {"steps: []", "not JSON"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[1e99999]}]})",
       "not JSON: [json.exception.out_of_range.406] number overflow"},
      {"[]", R"("steps" array)"},
      {"{}", R"("steps" array)"},
      {R"({"steps":{}})", R"("steps" array)"},
      {R"({"steps":[],"comment":"x"})", R"(unknown field "comment")"},
      {R"({"steps":[1]})", "step 1: a step is a JSON object"},
      {R"({"steps":[{}]})", "step 1: a step needs one of"},
      {R"({"steps":[{"as":"a"}]})", "step 1: a step needs one of"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"get":"h.a","set":"h.b","value":1}]})",
       "step 2: a step has only one of"},
      {R"({"steps":[{"new":5}]})", R"(step 1: "new" must be a non-empty string)"},
      {R"({"steps":[{"new":""}]})", R"(step 1: "new" must be a non-empty string)"},
      {R"({"steps":[{"new":"Orvane.Helper","args":[]}]})", R"(step 1: unknown field "args")"},
      {R"({"steps":[{"new":"Orvane.Helper","as":5}]})", R"(step 1: "as" must be)"},
      {R"({"steps":[{"new":"Orvane.Helper","as":""}]})", R"(step 1: "as" must be)"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h.x"}]})", R"(step 1: "as" must be)"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"set":"h","value":1}]})",
       "step 2: \"h\" is not of the form object.member"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":".x"}]})", "step 2: \".x\" is not"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"get":"h."}]})", "step 2: \"h.\" is not"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"new":"Orvane.address","as":"a"},
                    {"call":"b.SysDebug","args":[true]}]})",
       "step 3: unknown object 'b'"},
      {R"({"steps":[{"call":"a.SysDebug"},{"new":"Orvane.address","as":"a"}]})",
       "step 1: unknown object 'a'"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},
                    {"call":"h.returnSQLFriendlyString","args":[{"object":"x"}],"as":"x"}]})",
       "step 2: unknown object 'x'"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":"a"}]})",
       R"(step 2: "args" must be an array)"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[1,{"int16":70000}]}]})",
       "step 2: argument 2: "},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[[1]]}]})",
       "step 2: argument 1: "},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","as":"h","value":1}]})",
       R"(step 2: unknown field "value")"},
      {R"({"steps":[{"new":"Orvane.address","as":"a"},{"set":"a.LastError"}]})",
       R"(step 2: a "set" step needs a "value")"},
      {R"({"steps":[{"new":"Orvane.address","as":"a"},
                    {"set":"a.LastError","value":{"missing":true}}]})",
       "step 2: the \"value\" of a \"set\" step cannot be missing"},
      {R"({"steps":[{"new":"Orvane.address","as":"a"},{"set":"a.LastError","value":{"x":1}}]})",
       "step 2: value: "},
      {R"({"steps":[{"new":"Orvane.address","as":"a"},
                    {"set":"a.LastError","value":"","args":[]}]})",
       R"(step 2: unknown field "args")"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","named":["a"]}]})",
       R"(step 2: "named" must be an object)"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","named":{"p":{"x":1}}}]})",
       R"(step 2: argument "p": )"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"get":"h.x","named":{}}]})",
       R"(step 2: unknown field "named")"},
      {R"({"steps":[{"thread":5}]})", R"(step 1: "thread" must be a non-empty string)"},
      {R"({"steps":[{"thread":""}]})", R"(step 1: "thread" must be a non-empty string)"},
      {R"({"steps":[{"thread":"t2","as":"x"}]})", R"(step 1: unknown field "as")"},
  };
  for (const MalformedCase& c : cases) {
    SCOPED_TRACE(c.script);
    // Caught by hand instead of with EXPECT_THROW because the message is checked too.
    try {
      orvane::tool::runScriptText(c.script);
      // Reached only if no exception was thrown. It records the failure without leaving the test,
      // so the remaining rows still run.
      ADD_FAILURE() << "ran a malformed script";
    } catch (const MalformedScript& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
    }
  }
}

TEST(ScriptRunner, ObjectsWorkOnlyOnTheThreadThatCreatedThem) {
  // Both directions are tried: "a" from main fails on t2 for a call and for a "set", and "b" from
  // t2 fails on main. Each works again once its own thread is current, so the refused use has not
  // harmed it. The last step also shows that switching back to "t2" reaches the same thread as
  // before, because a new one of that name could not use "b".
  const json results = resultsOf(R"({"steps":[
    {"new":"Orvane.address","as":"a"},
    {"thread":"t2"},
    {"call":"a.SysDebug","args":[true]},
    {"set":"a.LastError","value":"x"},
    {"new":"Orvane.address","as":"b"},
    {"call":"b.SysDebug","args":[true]},
    {"thread":"main"},
    {"call":"a.SysDebug","args":[true]},
    {"call":"b.TextID","args":[1]},
    {"thread":"t2"},
    {"call":"b.TextID","args":[1]}
  ]})");
  const json expected = {
      {{"ok", true}},       {{"ok", true}}, errorOf(-2147417842), errorOf(-2147417842),
      {{"ok", true}},       {{"ok", true}}, {{"ok", true}},       {{"ok", true}},
      errorOf(-2147417842), {{"ok", true}}, {{"ok", true}},
  };
  ASSERT_EQ(results.size(), expected.size());
  for (std::size_t i = 0; i < results.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i + 1));
    EXPECT_EQ(outline(results[i]), expected[i]);
  }
  // Switching threads is a step like any other and has its own entry, with an empty value as its
  // result. Leaving it out would shift all later entries against the steps.
  EXPECT_EQ(results[1], success({{"empty", true}}));
  EXPECT_EQ(results[2]["error"]["description"],
            "The application called an interface that was marshalled for a different thread.");
}

TEST(ScriptRunner, AScriptMayStartOnAThreadOtherThanMain) {
  // The switch comes before any object exists, so "h" belongs to the worker and its call succeeds
  // there.
  const json results = resultsOf(R"({"steps":[
    {"thread":"worker"},
    {"new":"Orvane.Helper","as":"h"},
    {"call":"h.returnSQLFriendlyString","args":["'"]}
  ]})");
  ASSERT_EQ(results.size(), 3u);
  EXPECT_EQ(results[2], success("''", {"'"}));
}

// A call that names an object without a member calls its default member, as a page script's
// `set(1)` does: an empty parameter set's `item` finds no entry, and insists on its index; a class
// without a default member answers 438.
TEST(ScriptRunner, AnObjectNamedAloneIsCalledThroughItsDefaultMember) {
  const json results = resultsOf(R"({"steps":[
      {"new":"Orvane.ReportParameterSet","as":"s"},
      {"call":"s","args":[1]},
      {"call":"s"},
      {"new":"Orvane.Helper","as":"h"},
      {"call":"h","args":[1]}]})");
  ASSERT_EQ(results.size(), 5U);
  EXPECT_EQ(outline(results[1]), errorOf(orvane::err::SubscriptOutOfRange));
  EXPECT_EQ(outline(results[2]), errorOf(orvane::err::ArgumentNotOptional));
  // Whether a class has a default member shows only when the call runs. The step therefore fails
  // by itself, whereas a "set" that names an object alone is refused as malformed.
  EXPECT_EQ(outline(results[4]), errorOf(orvane::err::NoSuchMember));
}

TEST(OrvaneProgram, ScriptCommandExitStatusAndStreams) {
  const std::string good =
      R"({"steps":[{"new":"Orvane.Helper","as":"h"},
                   {"call":"h.returnSQLFriendlyString","args":["it's"]}]})";
  // The outer braces hold a single pair, which makes an object with the key "results"; the inner
  // ones hold two objects, which makes an array.
  const json goodResults = {
      {"results", {success({{"object", "Orvane.Helper"}}), success("it''s", {"it's"})}}};

  ProgramRun run = runOrvane("script -", good);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(json::parse(run.out), goodResults);
  EXPECT_EQ(run.err, "");

  // Without a file name the command reads standard input, just as it does with a dash.
  run = runOrvane("script", good);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(json::parse(run.out), goodResults);

  run = runOrvane("script -", R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"b.x"}]})");
  EXPECT_EQ(run.status, 2);
  // Step 1 is valid, yet nothing of it is printed: a malformed script leaves standard output
  // empty, so a reader never takes part of a run for the whole.
  EXPECT_EQ(run.out, "");
  // The complete standard error is compared. Unlike a mistake on the command line, which has
  // status 2 as well, a malformed script does not bring up the usage text.
  EXPECT_EQ(run.err, "orvane script: step 2: unknown object 'b'\n");

  run = runOrvane("script -", "not json");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
}

TEST(ScriptRunner, ValuesNestedTooDeeplyAreRefusedWhileReading) {
  // Puts all openings before all closings: a depth of 2 with brackets gives [[]]. With {"a": as
  // the opening, the innermost object has no value, as in {"a":{"a":}}.
  const auto nested = [](std::size_t depth, const std::string& open, const std::string& close) {
    std::string text;
    for (std::size_t i = 0; i < depth; ++i) text += open;
    for (std::size_t i = 0; i < depth; ++i) text += close;
    return text;
  };
  const std::string deepArgument = nested(47000, "[", "]");
  // Far longer than an error message may be, to show that a quoted value is cut short.
  const std::string longText(100000, 'x');
  // Arrays and objects count alike towards the 64 levels, and outside the steps the message names
  // no step. The row of objects is not valid JSON at its centre but still gets the depth message,
  // so the limit acts before the reader arrives there. An array 40 deep is within the limit and is
  // refused later, as an argument, by its length and not its contents.
  const MalformedCase cases[] = {
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[)" + deepArgument +
           "]}]}",
       "step 2: values nest deeper than 64 levels"},
      {"{\"steps\":[" + nested(100, "{\"a\":", "}") + "]}",
       "step 1: values nest deeper than 64 levels"},
      {"{\"note\":" + nested(100, "[", "]") + ",\"steps\":[]}",
       "values nest deeper than 64 levels"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[)" +
           nested(40, "[", "]") + "]}]}",
       "step 2: argument 1: an array of 1 values is not a value"},
      {R"({"steps":[{"new":"Orvane.Helper","as":"h"},{"call":"h.x","args":[{"int16":")" + longText +
           R"("}]}]})",
       "step 2: argument 1: {\"int16\":\"xxxxxxxx"},
  };
  for (const MalformedCase& c : cases) {
    // Shortened because some of these scripts run to many thousands of characters.
    SCOPED_TRACE(c.script.substr(0, 80));
    try {
      orvane::tool::runScriptText(c.script);
      ADD_FAILURE() << "ran a malformed script";
    } catch (const MalformedScript& e) {
      EXPECT_THAT(e.what(), HasSubstr(c.message));
      // Bounds the message however large the refused value is: the row with 100000 letters may
      // quote only their beginning.
      EXPECT_LT(std::string(e.what()).size(), 200u);
    }
  }
  // The script with 47000 levels goes through the real program as well, which must end with its
  // ordinary status and one line of explanation instead of crashing.
  const ProgramRun run = runOrvane("script -", cases[0].script);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "orvane script: step 2: values nest deeper than 64 levels\n");
}

}  // namespace
