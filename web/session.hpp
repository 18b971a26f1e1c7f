#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace orvane::web {

// One browser's session: its token for posted forms, the signed-in user and its choices.
struct Session {
  std::string id;
  // Every form of the site carries it; a POST without it is refused.
  std::string token;
  // The signed-in user; empty when nobody has signed in.
  std::string user;
  // The text set whose labels the session's pages show.
  std::int32_t textId = 1;
  // A message for the next page shown, then dropped.
  std::string flash;
  std::chrono::steady_clock::time_point lastSeen;
};

// A text of `bytes` random bytes from the system's generator, in hexadecimal.
std::string randomToken(std::size_t bytes = 32);

// Whether two secrets are equal, in a time that does not depend on where they differ.
bool sameSecret(std::string_view first, std::string_view second);

// The sessions of the site, kept in memory and shared by its worker threads.
class SessionStore {
 public:
  // Sessions idle longer than `idleLimit` end; beyond `capacity` the least recently seen ends.
  explicit SessionStore(std::chrono::seconds idleLimit = std::chrono::hours(8),
                        std::size_t capacity = 10000);

  // The live session of that id, marked as seen; nothing when there is none or it has ended.
  std::optional<Session> find(std::string_view id);
  // A new session with a fresh id and token.
  Session create();
  // Stores the session's changes (its user, text set, message).
  void save(const Session& session);
  // The same session under a fresh id and token, the old id ended: after a sign-in, so that an
  // id planted before it is worth nothing.
  Session renew(const Session& session);
  // Ends the session.
  void remove(std::string_view id);

 private:
  void dropStale(std::chrono::steady_clock::time_point now);

  std::chrono::seconds idleLimit_;
  std::size_t capacity_;
  std::mutex mutex_;
  std::unordered_map<std::string, Session> sessions_;
};

}  // namespace orvane::web
