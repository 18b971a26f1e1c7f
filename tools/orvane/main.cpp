/*
 * Picks the sub-command that the first argument names from one table and runs it with the
 * arguments after it. The same table supplies the list of commands, the full help and the usage
 * shown after an error, so a row added there appears in all of them. A command reports wrong usage
 * by throwing UsageError and other outcomes by its return value or another exception; runCommand
 * turns these into the exit status, 2 for wrong usage and 1 for other exceptions.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "classes_command.hpp"
#include "command_line.hpp"
#include "duplicates_command.hpp"
#include "init_db_command.hpp"
#include "orvane/version.hpp"
#include "script_runner.hpp"
#include "serve_command.hpp"

namespace {

using orvane::tool::UsageError;
using Arguments = std::span<char* const>;

// Collects the whole script as text before running it, so no step runs on a partly read input. A
// step that fails is recorded in the printed results and does not change the status, which stays
// 0; exceptions other than MalformedScript pass on to runCommand.
int scriptCommand(Arguments arguments) {
  bool compact = false;
  std::string source = "-";
  // Tells a source given as "-" from the default "-", so that a second operand is refused in
  // either case: "- a.json" fails on a.json.
  bool named = false;
  for (orvane::tool::ArgumentReader reader(arguments); !reader.done();) {
    const std::string_view argument = reader.take();
    if (argument == "--compact") {
      compact = true;
    } else if ((argument == "-" || !argument.starts_with("-")) && !named) {
      source = argument;
      named = true;
    } else {
      throw orvane::tool::unknownArgument(argument);
    }
  }
  std::ostringstream text;
  if (source == "-") {
    // With empty input nothing is inserted, and runScriptText then refuses the empty text as
    // malformed.
    text << std::cin.rdbuf();
  } else {
    // Binary mode hands the bytes to the parser without line end translation.
    std::ifstream file{source, std::ios::binary};
    if (!file) {
      std::cerr << "orvane script: cannot read " << source << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    text << file.rdbuf();
  }
  try {
    const nlohmann::ordered_json results = orvane::tool::runScriptText(text.str());
    // A person reading at a terminal gets one step per line; a program reading a pipe gets one
    // line, unless it asks otherwise.
    const int indent = compact || isatty(STDOUT_FILENO) == 0 ? -1 : 2;
    // Library texts are not guaranteed to be UTF-8; a stray byte must not cost the whole output.
    std::cout << results.dump(indent, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  } catch (const orvane::tool::MalformedScript& e) {
    // Returned here instead of thrown as a UsageError: the status is 2 as well, but the command's
    // usage is not printed, since the command line itself was right.
    std::cerr << "orvane script: " << e.what() << "\n";
    return 2;
  }
}

int versionCommand(Arguments arguments) {
  // Takes no arguments; the first one given is named in the error.
  if (!arguments.empty()) throw orvane::tool::unknownArgument(arguments[0]);
  std::cout << "orvane " << ORVANE_VERSION << "\n";
  return 0;
}

// Declared ahead because the table below points to it while its body searches that table through
// findCommand.
int helpCommand(Arguments arguments);

// A row of the command table. The details text ends with its own line break and the synopsis does
// not, since the printing code adds one after the synopsis only. A synopsis may span two lines, as
// that of serve does.
struct Command {
  std::string_view name;
  // The command's synopsis lines, as the usage message and the overview show them.
  std::string_view synopsis;
  // What the command does and what each of its options means, for `orvane help COMMAND`.
  std::string_view details;
  // Runs the command with the arguments after its name and gives the exit status; wrong usage
  // throws UsageError.
  int (*run)(Arguments arguments);
};

// Every sub-command of the program, found by its exact name.
constexpr Command kCommands[] = {
    {"init-db", "orvane init-db --db CONNECTION [--sample | --upgrade]",
     "Creates the library's schema (tables, indexes, procedures) on a database that does not hold\n"
     "it yet; a sqlite: file is created when missing. A database that already holds the schema is\n"
     "left as it is (exit status 1).\n"
     "  --db CONNECTION  sqlite:PATH, sqlite::memory:, or an ODBC string (Driver=...;, DSN=...;)\n"
     "  --sample         also load the sample data\n"
     "  --upgrade        add to an existing database what this version needs and it lacks\n"
     "                   (tables, indexes, procedures); stored rows stay as they are\n",
     orvane::tool::initDbCommand},
    {"duplicates", "orvane duplicates --db CONNECTION [--threshold N] [--format csv|json]",
     "Lists every likely duplicate pair of people, highest score first, with the reasons: one "
     "pass\n"
     "over the people, their current addresses and e-mail addresses as the rows stand.\n"
     "  --db CONNECTION  the database to search\n"
     "  --threshold N    the least score of a pair listed, 0 to 100 (default: the\n"
     "                   ORVANE_MATCH_THRESHOLD setting, 70)\n"
     "  --format F       csv (default; header individual_ref_a,individual_ref_b,score,reasons) or\n"
     "                   json (an array of objects with those keys)\n"
     "A progress line goes to standard error when that is a terminal.\n",
     orvane::tool::duplicatesCommand},
    {"script", "orvane script [--compact] [FILE|-]",
     "Runs a JSON script of late-bound calls ({\"steps\": [...]}) and prints one result per step\n"
     "as JSON. Exit status 0 when the script ran, 2 when it is malformed.\n"
     "  FILE       the script; - or nothing reads standard input\n"
     "  --compact  print the results on one line also on a terminal (they are indented there\n"
     "             otherwise)\n",
     scriptCommand},
    {"serve",
     "orvane serve --db CONNECTION [--port 8080] [--bind 127.0.0.1] [--users FILE]\n"
     "             [--threads 8] [--cpd-template FILE]",
     "Runs the reference web site until Ctrl-C. The database is opened first: one that cannot be\n"
     "opened or holds no schema stops the start (exit status 1).\n"
     "  --db CONNECTION      the database the site serves (made with orvane init-db)\n"
     "  --port N             the port to listen on, 0 for any free one (default 8080)\n"
     "  --bind ADDRESS       the address to listen on (default 127.0.0.1); another address than\n"
     "                       a loopback one needs --users\n"
     "  --users FILE         every page asks for a sign-in against this file (orvane passwd)\n"
     "  --threads N          worker threads, 1 to 256 (default 8)\n"
     "  --cpd-template FILE  the template of CPD statements (default: the sample template)\n"
     "Report links need ORVANE_REPORT_HASH_KEY in the environment.\n",
     orvane::tool::serveCommand},
    {"passwd", "orvane passwd FILE USER",
     "Asks for a password (twice on a terminal, one line from standard input otherwise) and "
     "writes\n"
     "USER with a salted hash of it into FILE, the users file of serve --users.\n",
     orvane::tool::passwdCommand},
    {"classes", "orvane classes [NAME] [--pyi] [--output FILE]",
     "Prints every class that page scripts create by name (or the one NAME names, as\n"
     "Orvane.Report or Report) with its members, their kinds and parameters and what each does,\n"
     "in Markdown: docs/reference.md is this output.\n"
     "  --pyi          print a Python stub (orvane.pyi) of the module's classes for editors\n"
     "  --output FILE  write to FILE instead of standard output\n",
     orvane::tool::classesCommand},
    {"--version", "orvane --version", "Prints the program's version.\n", versionCommand},
    {"help", "orvane help [COMMAND]",
     "Lists the commands, or prints the full usage of one. orvane COMMAND --help does the same.\n",
     helpCommand},
};

// Gives the row whose name equals the text exactly, without abbreviations or case folding, or null
// when there is none. The pointer leads into the constant table, so it stays valid for the whole
// run.
const Command* findCommand(std::string_view name) {
  for (const Command& command : kCommands) {
    if (command.name == name) return &command;
  }
  return nullptr;
}

// The caller chooses the stream: standard output when help was asked for, standard error when the
// command line was wrong.
void printOverview(std::ostream& out) {
  out << "usage: orvane COMMAND [ARGUMENTS]\ncommands:\n";
  for (const Command& command : kCommands) out << "  " << command.synopsis << "\n";
  out << "orvane help COMMAND (or orvane COMMAND --help) tells more of one.\n";
}

// Without arguments lists the commands, with one prints that command's synopsis and details. An
// unknown name or a second argument throws UsageError, which runCommand reports with the usage of
// help itself.
int helpCommand(Arguments arguments) {
  if (arguments.empty()) {
    printOverview(std::cout);
    return 0;
  }
  if (arguments.size() > 1) throw orvane::tool::unknownArgument(arguments[1]);
  const Command* command = findCommand(arguments[0]);
  if (command == nullptr) {
    throw UsageError("there is no command '" + std::string(arguments[0]) + "'");
  }
  std::cout << "usage: " << command->synopsis << "\n\n" << command->details;
  return 0;
}

// Looks at every argument, not just the first, and knows nothing of options that take values.
bool asksForHelp(Arguments arguments) {
  for (const char* argument : arguments) {
    const std::string_view text = argument;
    if (text == "--help" || text == "-h") return true;
  }
  return false;
}

// Runs the command the first argument names; its usage errors give status 2 with the command's
// usage, any other failure status 1.
int runCommand(const Command& command, std::string_view name, Arguments arguments, char* self) {
  try {
    // Checked before the command parses anything, so "duplicates --help" prints help instead of
    // asking for --db. The help command is left out because its arguments are names to look up.
    if (command.run != helpCommand && asksForHelp(arguments)) {
      // The name goes to helpCommand as its only argument. It needs a char* for the span, which
      // the string_view cannot give, hence the separate self parameter.
      char* named[] = {self};
      return helpCommand(named);
    }
    return command.run(arguments);
  } catch (const UsageError& e) {
    // UsageError is itself a std::exception, so its handler has to stand before the general one;
    // otherwise wrong usage would end with 1 and show no synopsis.
    std::cerr << "orvane " << name << ": " << e.what() << "\nusage: " << command.synopsis
              << "\n(orvane help " << name << " tells more)\n";
    return 2;
  } catch (const std::exception& e) {
    std::cerr << "orvane " << name << ": " << e.what() << "\n";
    return 1;
  }
}

}  // namespace

int main(int argc, char** argv) {
  try {
    // Skips the program's name. With an argc of 0 the length must be set to 0, as -1 converted to
    // size_t would make a huge span.
    const Arguments all(argv + 1, static_cast<std::size_t>(argc > 0 ? argc - 1 : 0));
    if (all.empty()) {
      printOverview(std::cerr);
      // No command at all counts as wrong usage, unlike an explicit request for help, which gives
      // 0.
      return 2;
    }
    const std::string_view name = all[0];
    // These two spellings have no row in the table, so they are handled before the lookup;
    // --version does have one and is found like any other command. Arguments after them are
    // ignored.
    if (name == "--help" || name == "-h") return helpCommand({});
    const Command* command = findCommand(name);
    if (command == nullptr) {
      std::cerr << "orvane: unknown command '" << name << "'\n";
      printOverview(std::cerr);
      return 2;
    }
    // argv[1] is the same text as name, passed again in the form that helpCommand takes.
    return runCommand(*command, name, all.subspan(1), argv[1]);
  } catch (const std::exception& e) {
    // Catches what is thrown outside runCommand, which already handles the exceptions of the
    // command it runs.
    std::cerr << "orvane: " << e.what() << "\n";
    return 1;
  }
}
