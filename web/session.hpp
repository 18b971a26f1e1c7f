#pragma once

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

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
  // Whether the database holds the session. One that no page has needed yet (no sign-in, choice
  // or message) lives in its cookie only, its token signed by the site's key.
  bool stored = false;
};

// How long sessions live and how many anonymous ones the database keeps.
struct SessionLimits {
  // Idle time after which a session without a sign-in ends.
  std::chrono::seconds anonymousLife = std::chrono::minutes(30);
  // Idle time after which a signed-in session ends.
  std::chrono::seconds signedInLife = std::chrono::hours(8);
  // Stored sessions without a sign-in; beyond, the least recently seen of them ends. Signed-in
  // sessions never end to make room.
  std::size_t anonymousCapacity = 10000;
};

// A text of `bytes` random bytes from the system's generator, in hexadecimal.
std::string randomToken(std::size_t bytes = 32);

// Whether two secrets are equal, in a time that does not depend on where they differ.
bool sameSecret(std::string_view first, std::string_view second);

// The sessions of the site, in the database's web_session table, so that every site process on
// that database serves any request of any session. Calls run on the request's worker thread.
class SessionStore {
 public:
  SessionStore(std::string connectionString, SessionLimits limits = {});

  // The session a browser's cookie names: the stored one, else one not stored under the cookie's
  // id (so that forms already open stay valid), else a fresh one. A cookie marked as naming an
  // unstored session costs no read of the database.
  Session fromCookie(std::string_view cookie);
  // The cookie that names the session.
  static std::string cookieOf(const Session& session);
  // The live stored session of that id, marked as seen; nothing when there is none or it has
  // ended.
  std::optional<Session> find(std::string_view id);
  // The session of a browser that holds none the database knows: the cookie's id when it is of
  // the site's form (so that forms already open stay valid), else a fresh one. Not stored.
  Session unstored(std::string_view cookie);
  // A new session with a fresh id, not stored.
  Session create();
  // Writes what the request changed of the session, column by column, so that a slower request
  // of the same session does not undo another's change; stores a session that now needs it (and
  // marks it stored).
  void save(const Session& before, Session& after);
  // The same session under a fresh id and token, the old id ended: after a sign-in, so that an
  // id planted before it is worth nothing. Stored when the request ends.
  Session renew(const Session& session);
  // Ends the session, in every site process.
  void remove(std::string_view id);

 private:
  const std::string& key();
  Session withId(std::string id);
  void insert(const Session& session, std::int64_t now);
  void makeRoom(std::int64_t now);

  std::string connectionString_;
  SessionLimits limits_;
  std::mutex keyMutex_;
  std::string key_;
  std::atomic<std::int64_t> lastPurge_{0};
};

}  // namespace orvane::web
