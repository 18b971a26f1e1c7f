#include "serve_command.hpp"

#include <signal.h>
#include <termios.h>
#include <unistd.h>

#include <charconv>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <thread>

#include "orvane/host.hpp"
#include "web/site.hpp"
#include "web/users.hpp"

namespace orvane::tool {

namespace {

constexpr std::string_view kServeUsage =
    "usage: orvane serve --db CONNECTION [--port 8080] [--bind 127.0.0.1] [--users FILE] "
    "[--threads 8] [--cpd-template FILE]\n";
constexpr std::string_view kPasswdUsage = "usage: orvane passwd FILE USER\n";

bool readNumber(std::string_view text, long low, long high, long& value) {
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size() && value >= low && value <= high;
}

// Reads one line without showing it on the terminal.
bool readHidden(const char* prompt, std::string& line) {
  std::cerr << prompt << std::flush;
  termios saved{};
  tcgetattr(STDIN_FILENO, &saved);
  termios quiet = saved;
  quiet.c_lflag &= ~static_cast<tcflag_t>(ECHO);
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
  const bool read = static_cast<bool>(std::getline(std::cin, line));
  tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
  std::cerr << "\n";
  return read;
}

// The sample CPD template: installed beside the program, else in the source tree it was built
// from; empty when neither is there.
std::string sampleCpdTemplate() {
  std::error_code ignored;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", ignored);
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
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    const bool hasValue = i + 1 < arguments.size();
    long number = 0;
    if (argument == "--db" && hasValue) {
      options.connectionString = arguments[++i];
    } else if (argument == "--bind" && hasValue) {
      options.bindAddress = arguments[++i];
    } else if (argument == "--cpd-template" && hasValue) {
      options.cpdTemplate = arguments[++i];
    } else if (argument == "--users" && hasValue) {
      options.usersFile = arguments[++i];
    } else if (argument == "--port" && hasValue && readNumber(arguments[i + 1], 0, 65535, number)) {
      options.port = static_cast<int>(number);
      ++i;
    } else if (argument == "--threads" && hasValue &&
               readNumber(arguments[i + 1], 1, 256, number)) {
      options.threads = static_cast<std::size_t>(number);
      ++i;
    } else {
      std::cerr << kServeUsage;
      return 2;
    }
  }
  if (options.connectionString.empty()) {
    std::cerr << kServeUsage;
    return 2;
  }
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
  if (arguments.size() != 2) {
    std::cerr << kPasswdUsage;
    return 2;
  }
  const std::string file = arguments[0];
  const std::string user = arguments[1];
  if (!web::validUserName(user)) {
    std::cerr << "orvane passwd: a user name is 1 to 64 letters, digits, '.', '_', '-' or '@'\n";
    return 2;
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
