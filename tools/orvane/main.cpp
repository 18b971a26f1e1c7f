#include <cerrno>
#include <cstring>
#include <exception>
#include <fstream>
#include <iostream>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

#include "duplicates_command.hpp"
#include "init_db_command.hpp"
#include "orvane/version.hpp"
#include "script_runner.hpp"
#include "serve_command.hpp"

namespace {

constexpr std::string_view kUsage =
    "usage: orvane COMMAND [ARGUMENTS]\n"
    "commands:\n"
    "  init-db --db CONNECTION [--sample]\n"
    "                   create the schema, and with --sample the sample data\n"
    "  duplicates --db CONNECTION [--threshold N] [--format csv|json]\n"
    "                   list the likely duplicate pairs of people, highest score first,\n"
    "                   with the reasons for each\n"
    "  script [FILE|-]  run a JSON script of late-bound calls (standard input by default)\n"
    "                   and print the results as JSON\n"
    "  serve --db CONNECTION [--port 8080] [--bind 127.0.0.1] [--users FILE] [--threads 8]\n"
    "        [--cpd-template FILE]\n"
    "                   run the reference web site; another address than a loopback one\n"
    "                   needs --users, and then every page asks for a sign-in\n"
    "  passwd FILE USER write USER with a salted hash of a password into the users file\n"
    "  --version        print the program's version\n"
    "  --help           print this message\n";

using Arguments = std::span<char* const>;

int usage(std::ostream& out, int status) {
  out << kUsage;
  return status;
}

int scriptCommand(Arguments arguments) {
  if (arguments.size() > 1) return usage(std::cerr, 2);
  const std::string_view source = arguments.empty() ? "-" : arguments[0];
  std::ostringstream text;
  if (source == "-") {
    text << std::cin.rdbuf();
  } else {
    std::ifstream file{std::string(source), std::ios::binary};
    if (!file) {
      std::cerr << "orvane script: cannot read " << source << ": " << std::strerror(errno) << "\n";
      return 1;
    }
    text << file.rdbuf();
  }
  try {
    const nlohmann::ordered_json results = orvane::tool::runScriptText(text.str());
    // Library texts are not guaranteed to be UTF-8; a stray byte must not cost the whole output.
    std::cout << results.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) << "\n";
    return 0;
  } catch (const orvane::tool::MalformedScript& e) {
    std::cerr << "orvane script: " << e.what() << "\n";
    return 2;
  }
}

int versionCommand(Arguments arguments) {
  if (!arguments.empty()) return usage(std::cerr, 2);
  std::cout << "orvane " << ORVANE_VERSION << "\n";
  return 0;
}

int helpCommand(Arguments) { return usage(std::cout, 0); }

struct Command {
  std::string_view name;
  // Runs the command with the arguments after its name and gives the exit status.
  int (*run)(Arguments arguments);
};

// Every sub-command of the program, found by its exact name.
constexpr Command kCommands[] = {
    {"init-db", orvane::tool::initDbCommand},
    {"duplicates", orvane::tool::duplicatesCommand},
    {"script", scriptCommand},
    {"serve", orvane::tool::serveCommand},
    {"passwd", orvane::tool::passwdCommand},
    {"--version", versionCommand},
    {"--help", helpCommand},
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return usage(std::cerr, 2);
  const std::string_view name = argv[1];
  for (const Command& command : kCommands) {
    if (command.name != name) continue;
    try {
      return command.run(Arguments(argv + 2, static_cast<std::size_t>(argc - 2)));
    } catch (const std::exception& e) {
      std::cerr << "orvane " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  std::cerr << "orvane: unknown command '" << name << "'\n";
  return usage(std::cerr, 2);
}
