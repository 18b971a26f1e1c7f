#include "frame/event_log.hpp"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <ctime>
#include <string>

#include "orvane/error.hpp"
#include "settings/settings.hpp"

namespace orvane::frame {
namespace {

// The priority of an error of the user facility, as syslog numbers them.
constexpr int kUserError = (1 << 3) | 3;

std::string oneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = ' ';
  }
  return line;
}

std::string localTime(const char* format) {
  const std::time_t now = std::time(nullptr);
  std::tm parts{};
  localtime_r(&now, &parts);
  char text[64];
  std::strftime(text, sizeof text, format, &parts);
  return text;
}

bool appendToFile(const std::string& path, const std::string& line) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0640);
  if (fd < 0) return false;
  // One write with O_APPEND keeps entries of several processes whole.
  const ssize_t written = ::write(fd, line.data(), line.size());
  const bool closed = ::close(fd) == 0;
  return written == static_cast<ssize_t>(line.size()) && closed;
}

// Sends the entry to the syslog socket itself, in the form the C library's syslog() uses, so that
// the ident is "Orvane" without changing the ident of the program the library runs in.
bool sendToSyslog(const std::string& entry) {
  const int fd = ::socket(AF_UNIX, SOCK_DGRAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strncpy(address.sun_path, "/dev/log", sizeof address.sun_path - 1);
  const std::string datagram = "<" + std::to_string(kUserError) + ">" +
                               localTime("%b %e %H:%M:%S") + " Orvane[" +
                               std::to_string(::getpid()) + "]: " + entry;
  const ssize_t sent = ::sendto(fd, datagram.data(), datagram.size(), MSG_NOSIGNAL,
                                reinterpret_cast<const sockaddr*>(&address), sizeof address);
  ::close(fd);
  return sent == static_cast<ssize_t>(datagram.size());
}

}  // namespace

void writeEventLog(std::string_view title, std::string_view message) {
  const std::string entry = oneLine(title) + ": " + oneLine(message);
  std::string path;
  try {
    path = settings::get("ORVANE_EVENT_LOG", "");
  } catch (const Error&) {
    // An unreadable settings file must not cost the entry: it goes to syslog instead.
  }
  if (!path.empty() && path != "syslog" &&
      appendToFile(path, localTime("%Y-%m-%d %H:%M:%S") + " Orvane " + entry + "\n")) {
    return;
  }
  if (!sendToSyslog(entry)) std::fprintf(stderr, "Orvane: %s\n", entry.c_str());
}

}  // namespace orvane::frame
