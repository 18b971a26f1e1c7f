#include "serve_command.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "command_line.hpp"
#include "orvane/error.hpp"
#include "orvane/host.hpp"
#include "web/site.hpp"
#include "web/users.hpp"

namespace orvane::tool {

namespace {

// Opens the database before the site listens: a missing file or an unreachable server would
// otherwise answer every page with 503. The message names the database with its password masked.
bool databaseServes(const std::string& connectionString) {
  const std::string named = host::maskPasswordValues(connectionString);
  try {
    if (host::holdsSchema(connectionString)) {
      // The site keeps its sessions in the database, so a database made by an older version
      // gets what the site needs before it listens. Two processes starting at once may both try:
      // the one that lost finds the steps recorded on its second look.
      std::vector<std::string> added;
      try {
        added = host::upgradeSchema(connectionString);
      } catch (const Error&) {
        added = host::upgradeSchema(connectionString);
      }
      for (const std::string& step : added) {
        std::cout << "orvane serve: added to the database: " << step << std::endl;
      }
      return true;
    }
    std::cerr << "orvane serve: " << named
              << " holds no Orvane schema (orvane init-db creates it)\n";
  } catch (const Error& failure) {
    std::cerr << "orvane serve: cannot open " << named << ": " << failure.description << "\n";
  }
  return false;
}

// Reads one line without showing it on the terminal.
bool readHidden(const char* prompt, std::string& line) {
  std::cerr << prompt << std::flush;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  // TCSAFLUSH also drops input typed but not yet read, so keys pressed too early do not end up in
  // the password.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  // Runs whether or not a line was read; otherwise end of input would leave the terminal without
  // echo.
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::cerr << "\n";
  return read;
}

// The sample CPD template: installed beside the program, else in the source tree it was built
// from; empty when neither is there.
std::string sampleCpdTemplate() {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
  // For a program at /opt/orvane/bin/orvane the first candidate lies under
  // /opt/orvane/share/orvane.
  const std::filesystem::path candidates[] = {
      program.parent_path().parent_path() / "share/orvane/schema/sample/cpd_template.dotx",
      ORVANE_SOURCE_CPD_TEMPLATE};
  for (const std::filesystem::path& candidate : candidates) {
    if (std::filesystem::is_regular_file(candidate, ignored)) return candidate.string();
  }
  return {};
}

}  // namespace

int serveCommand(std::span<char* const> arguments) {
  web::SiteOptions options;
  for (ArgumentReader reader(arguments); !reader.done();) {
    const std::string_view argument = reader.take();
    if (argument == "--db") {
      options.connectionString = reader.value(argument);
    } else if (argument == "--bind") {
      options.bindAddress = reader.value(argument);
    } else if (argument == "--cpd-template") {
      options.cpdTemplate = reader.value(argument);
    } else if (argument == "--users") {
      options.usersFile = reader.value(argument);
    } else if (argument == "--port") {
      options.port = static_cast<int>(reader.number(argument, 0, 65535, "a port number"));
    } else if (argument == "--threads") {
      options.threads =
          static_cast<std::size_t>(reader.number(argument, 1, 256, "a number of threads"));
    } else {
      throw unknownArgument(argument);
    }
  }
  if (options.connectionString.empty()) throw UsageError("--db CONNECTION is required");
  if (!databaseServes(options.connectionString)) return 1;
  const std::string key = host::setting("ORVANE_REPORT_HASH_KEY", "");
  if (!key.empty()) options.reportHashKey = key;
  if (options.cpdTemplate.empty()) options.cpdTemplate = sampleCpdTemplate();

  // The signals are waited for by one thread of their own, so that every worker thread of the
  // site, started after this, leaves them to it.
  sigset_t stopSignals;
  sigemptyset(&stopSignals);
  sigaddset(&stopSignals, SIGINT);
  sigaddset(&stopSignals, SIGTERM);
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);

  try {
    web::Site site(options);
    const int port = site.bind();
    const std::string host = options.bindAddress.find(':') == std::string::npos
                                 ? options.bindAddress
                                 : "[" + options.bindAddress + "]";
    std::cout << "orvane serve: the site is at http://" << host << ":" << port
              << "/ (Ctrl-C stops it)" << std::endl;
    if (!options.reportHashKey) {
      std::cout << "orvane serve: ORVANE_REPORT_HASH_KEY is not set, so report links are not "
                   "rendered"
                << std::endl;
    }
    std::thread waiter([&site, stopSignals] {
      int signal = 0;
      sigwait(&stopSignals, &signal);
      site.stop();
    });
    const bool served = site.serve();
    // A server that stopped by itself leaves the waiter waiting; a signal of our own ends it.
    if (!served) kill(getpid(), SIGTERM);
    waiter.join();
    if (!served) {
      std::cerr << "orvane serve: the server stopped on an error\n";
      return 1;
    }
    return 0;
  } catch (const web::SiteOptionError& failure) {
    std::cerr << "orvane serve: " << failure.what() << "\n";
    return 1;
  }
}

int passwdCommand(std::span<char* const> arguments) {
  if (arguments.size() != 2) throw UsageError("passwd takes a file and a user name");
  const std::string file = arguments[0];
  const std::string user = arguments[1];
  if (!web::validUserName(user)) {
    throw UsageError("a user name is 1 to 64 letters, digits, '.', '_', '-' or '@'");
  }
  std::string password;
  if (isatty(STDIN_FILENO)) {
    std::string again;
    if (!readHidden("Password: ", password) || !readHidden("Password again: ", again)) return 1;
    if (password != again) {
      std::cerr << "orvane passwd: the two passwords differ; nothing was written\n";
      return 1;
    }
  } else if (!std::getline(std::cin, password)) {
    std::cerr << "orvane passwd: no password on standard input\n";
    return 1;
  }
  if (password.size() < 8) {
    std::cerr << "orvane passwd: a password has at least 8 characters; nothing was written\n";
    return 1;
  }
  try {
    web::setPassword(file, user, password);
  } catch (const std::runtime_error& failure) {
    std::cerr << "orvane passwd: " << failure.what() << "\n";
    return 1;
  }
  std::cout << "orvane passwd: " << user << " can sign in\n";
  return 0;
}

}  // namespace orvane::tool
