/*
 * Keeps visitors' sessions, giving one a web_session row only once it holds something worth
 * keeping. fromCookie loads the row through find or, without one, rebuilds an empty session from
 * the id alone through withId; save then compares the session with its earlier state and updates
 * or inserts. The token of an unstored session is an HMAC of its id under a key shared through the
 * database, so it needs no row. save may set the stored flag that cookieOf reads, so the cookie
 * must be made after save.
 */
#include "web/session.hpp"

#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <ctime>
#include <stdexcept>
#include <vector>

#include "orvane/error.hpp"
#include "web/database.hpp"
#include "web/late_bound.hpp"

namespace orvane::web {

namespace {

// The row that holds the key of the tokens of unstored sessions, shared by every site process on
// the database. Session ids are hexadecimal, so no session can take its id.
constexpr std::string_view kKeyRow = "~key";
// The key row is never seen, so it never expires.
constexpr std::int64_t kNeverSeen = 4102444800;  // 2100-01-01
// 32 random bytes are written as 64 hexadecimal digits, the length isSessionId demands.
constexpr std::size_t kIdBytes = 32;
// A stored session's last sight is written at most this often, not on every request.
constexpr std::int64_t kSeenGranularity = 60;

std::string hex(const unsigned char* bytes, std::size_t size) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string text;
  for (std::size_t i = 0; i < size; ++i) {
    text += kHex[bytes[i] >> 4];
    text += kHex[bytes[i] & 0xF];
  }
  return text;
}

std::int64_t secondsNow() { return static_cast<std::int64_t>(std::time(nullptr)); }

// Capitals are refused because hex writes small letters only. The check also keeps quotes, and the
// key row's id, out of the statements that find and remove build.
bool isSessionId(std::string_view id) {
  if (id.size() != 2 * kIdBytes) return false;
  for (const char c : id) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

// Nothing is escaped here, so it may only be given text that cannot hold a quote: checked ids,
// hexadecimal tokens and kKeyRow. Free text such as the user name goes through sqlText.
std::string quoted(std::string_view id) { return "'" + std::string(id) + "'"; }

// Seconds since 1970 as stored; 0 (long ago) for a value that is none.
std::int64_t storedSeconds(const std::string& text) {
  try {
    return std::stoll(text);
  } catch (const std::exception&) {
    return 0;
  }
}

}  // namespace

std::string randomToken(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  // RAND_bytes gives 1 on success only. Going on after a failure would hand out a predictable
  // token, since the buffer starts as zeros.
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  return hex(buffer.data(), buffer.size());
}

// Two empty values do not count as equal, so a missing token cannot match another missing one.
// CRYPTO_memcmp takes the same time wherever the bytes differ, but needs equal lengths, which are
// tested first.
bool sameSecret(std::string_view first, std::string_view second) {
  return first.size() == second.size() && !first.empty() &&
         CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

SessionStore::SessionStore(std::string connectionString, SessionLimits limits)
    : connectionString_(std::move(connectionString)), limits_(limits) {}

// Reads the shared key once and keeps it for the life of the store. The mutex lets one thread at a
// time load it, and since key_ does not change once set, the returned reference stays good after
// the lock is released.
const std::string& SessionStore::key() {
  std::lock_guard lock(keyMutex_);
  if (!key_.empty()) return key_;
  const std::string select = "SELECT token FROM web_session WHERE session_id = " + quoted(kKeyRow);
  std::optional<Record> row = selectRow(connectionString_, select);
  if (!row) {
    try {
      executeStatement(connectionString_,
                       "INSERT INTO web_session (session_id, token, user_name, text_id, flash, "
                       "last_seen) VALUES (" +
                           quoted(kKeyRow) + ", " + quoted(randomToken()) + ", '', 1, '', " +
                           std::to_string(kNeverSeen) + ")");
    } catch (const Error&) {
      // Another site process stored its key first; that one is read below.
    }
    // Reading back, instead of keeping the key just made, gives every process the one that was
    // stored, even when this insert lost the race.
    row = selectRow(connectionString_, select);
  }
  if (!row || (*row)["token"].empty()) {
    throw std::runtime_error("the site's session key could not be stored");
  }
  key_ = (*row)["token"];
  return key_;
}

// The same id and key give the same token, so an unstored session keeps its token from request to
// request and across processes. SHA-256 gives 32 bytes, hence 64 digits.
Session SessionStore::withId(std::string id) {
  Session session;
  const std::string& secret = key();
  unsigned char mac[EVP_MAX_MD_SIZE];
  unsigned length = 0;
  HMAC(EVP_sha256(), secret.data(), static_cast<int>(secret.size()),
       reinterpret_cast<const unsigned char*>(id.data()), id.size(), mac, &length);
  session.token = hex(mac, length);
  // The id is moved only now because the HMAC above still reads it.
  session.id = std::move(id);
  return session;
}

std::optional<Session> SessionStore::find(std::string_view id) {
  if (!isSessionId(id)) return std::nullopt;
  const std::optional<Record> row =
      selectRow(connectionString_,
                "SELECT token, user_name, text_id, flash, last_seen FROM web_session WHERE "
                "session_id = " +
                    quoted(id));
  if (!row) return std::nullopt;
  Session session;
  session.id = std::string(id);
  session.token = (*row)["token"];
  session.user = (*row)["user_name"];
  session.textId = row->number("text_id");
  session.flash = (*row)["flash"];
  session.stored = true;
  const std::int64_t now = secondsNow();
  // An unreadable time counts as 1970, so such a session is treated as long expired.
  const std::int64_t seen = storedSeconds((*row)["last_seen"]);
  const auto life = session.user.empty() ? limits_.anonymousLife : limits_.signedInLife;
  // A session ends only when its age exceeds the limit: with a life of 3600 seconds it still lives
  // at 3600 and is removed at 3601.
  if (now - seen > life.count()) {
    remove(id);
    return std::nullopt;
  }
  // With a last sight stored at 1000, a request at 1059 writes nothing and one at 1060 does. The
  // stored time can thus lag behind the real last request by just under a minute.
  if (now - seen >= kSeenGranularity) {
    executeStatement(connectionString_,
                     "UPDATE web_session SET last_seen = " + std::to_string(now) +
                         " WHERE session_id = " + quoted(id));
  }
  return session;
}

// The mark of a cookie whose session is not stored.
constexpr char kUnstoredMark = 'u';

// The mark is no hexadecimal digit, so a marked cookie cannot be a stored id and needs no database
// lookup. A well-formed id whose row is gone or expired comes back as an empty session with the
// same id; anything malformed gets a new one.
Session SessionStore::fromCookie(std::string_view cookie) {
  if (!cookie.empty() && cookie.front() == kUnstoredMark) return unstored(cookie.substr(1));
  if (std::optional<Session> found = find(cookie)) return std::move(*found);
  return unstored(cookie);
}

std::string SessionStore::cookieOf(const Session& session) {
  return session.stored ? session.id : kUnstoredMark + session.id;
}

Session SessionStore::unstored(std::string_view cookie) {
  return isSessionId(cookie) ? withId(std::string(cookie)) : create();
}

Session SessionStore::create() { return withId(randomToken(kIdBytes)); }

// Moves the user, text choice and message to a fresh id, which also changes the token. The old row
// is deleted at once and the new session has none yet, so the caller must save the result or its
// contents are lost.
Session SessionStore::renew(const Session& session) {
  if (session.stored) remove(session.id);
  Session renewed = create();
  renewed.user = session.user;
  renewed.textId = session.textId;
  renewed.flash = session.flash;
  return renewed;
}

void SessionStore::remove(std::string_view id) {
  if (!isSessionId(id)) return;
  executeStatement(connectionString_, "DELETE FROM web_session WHERE session_id = " + quoted(id));
}

// For a stored session only the fields that differ from `before` are written, so requests running
// side by side do not overwrite each other's changes to different fields. An unstored one gets a
// row only if it holds something, and is then marked as stored.
void SessionStore::save(const Session& before, Session& after) {
  if (after.stored) {
    std::string changes;
    const auto change = [&changes](const std::string& assignment) {
      changes += (changes.empty() ? "" : ", ") + assignment;
    };
    if (after.user != before.user) change("user_name = " + sqlText(after.user));
    if (after.textId != before.textId) change("text_id = " + std::to_string(after.textId));
    if (after.flash != before.flash) change("flash = " + sqlText(after.flash));
    if (!changes.empty()) {
      executeStatement(connectionString_, "UPDATE web_session SET " + changes +
                                              " WHERE session_id = " + quoted(after.id));
    }
    return;
  }
  // A page needs the session once it holds a sign-in, a choice or a message for the next page.
  if (!after.user.empty() || after.textId != 1 || !after.flash.empty()) {
    insert(after, secondsNow());
    after.stored = true;
  }
}

void SessionStore::insert(const Session& session, std::int64_t now) {
  // Room is made before the insert so that the new row fits too; a signed-in session needs none,
  // as the capacity covers anonymous ones only.
  if (session.user.empty()) makeRoom(now);
  executeStatement(connectionString_,
                   "INSERT INTO web_session (session_id, token, user_name, text_id, flash, "
                   "last_seen) VALUES (" +
                       quoted(session.id) + ", " + quoted(session.token) + ", " +
                       sqlText(session.user) + ", " + std::to_string(session.textId) + ", " +
                       sqlText(session.flash) + ", " + std::to_string(now) + ")");
}

// Ends what has expired (at most once a minute per process), then, while the anonymous sessions
// fill their capacity, the least recently seen of them; signed-in sessions only ever expire.
void SessionStore::makeRoom(std::int64_t now) {
  if (now - lastPurge_.exchange(now) >= kSeenGranularity) {
    executeStatement(connectionString_,
                     "DELETE FROM web_session WHERE session_id <> " + quoted(kKeyRow) +
                         " AND ((user_name = '' AND last_seen < " +
                         std::to_string(now - limits_.anonymousLife.count()) +
                         ") OR (user_name <> '' AND last_seen < " +
                         std::to_string(now - limits_.signedInLife.count()) + "))");
  }
  // The key row has an empty user name as well, so it must be left out by its id here and in the
  // deletion below, or it would count as a session and could be deleted.
  const std::optional<Record> count =
      selectRow(connectionString_,
                "SELECT COUNT(*) AS anonymous FROM web_session WHERE user_name = '' AND "
                "session_id <> " +
                    quoted(kKeyRow));
  const std::int64_t anonymous = count ? count->number("anonymous") : 0;
  const auto capacity = static_cast<std::int64_t>(limits_.anonymousCapacity);
  if (anonymous < capacity) return;
  // One more than the excess goes, to leave a place for the row about to be inserted: with a
  // capacity of 1000 and 1003 rows, 4 are deleted, leaving 999.
  const SqlPieces pieces(connectionString_);
  executeStatement(connectionString_,
                   "DELETE FROM web_session WHERE session_id IN (SELECT session_id FROM "
                   "web_session WHERE user_name = '' AND session_id <> " +
                       quoted(kKeyRow) + " ORDER BY last_seen" +
                       pieces.page(0, static_cast<int>(anonymous - capacity + 1)) + ")");
}

}  // namespace orvane::web
