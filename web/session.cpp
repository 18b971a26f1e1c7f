/*
 * Makes random tokens, compares them, and keeps the sessions in a map guarded by one mutex.
 * Callers work on copies: a request takes one from find or create, changes it and hands it back
 * through save, while renew moves it to a new id.
 */
#include "web/session.hpp"

#include <openssl/crypto.h>
#include <openssl/rand.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace orvane::web {

std::string randomToken(std::size_t bytes) {
  std::vector<unsigned char> buffer(bytes);
  // RAND_bytes returns 1 only on success; throwing keeps a buffer of zeros from becoming a token.
  if (RAND_bytes(buffer.data(), static_cast<int>(buffer.size())) != 1) {
    throw std::runtime_error("the system's random generator failed");
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token;
  for (const unsigned char byte : buffer) {
    // High half first: byte 0xA7 becomes "a7", so 32 bytes give 64 characters.
    token += kHex[byte >> 4];
    token += kHex[byte & 0xF];
  }
  return token;
}

// Two empty texts do not match. The sizes must agree first, because CRYPTO_memcmp reads the same
// length from both.
bool sameSecret(std::string_view first, std::string_view second) {
  return first.size() == second.size() && !first.empty() &&
         CRYPTO_memcmp(first.data(), second.data(), first.size()) == 0;
}

SessionStore::SessionStore(std::chrono::seconds idleLimit, std::size_t capacity)
    : idleLimit_(idleLimit), capacity_(capacity) {}

std::optional<Session> SessionStore::find(std::string_view id) {
  const auto now = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  const auto found = sessions_.find(std::string(id));
  if (found == sessions_.end()) return std::nullopt;
  // A session idle for exactly the limit still lives.
  if (now - found->second.lastSeen > idleLimit_) {
    sessions_.erase(found);
    return std::nullopt;
  }
  found->second.lastSeen = now;
  return found->second;
}

Session SessionStore::create() {
  Session session;
  session.id = randomToken();
  session.token = randomToken();
  session.lastSeen = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  dropStale(session.lastSeen);
  sessions_[session.id] = session;
  return session;
}

void SessionStore::save(const Session& session) {
  std::lock_guard lock(mutex_);
  const auto found = sessions_.find(session.id);
  // A session ended meanwhile (signed out in another tab) stays ended.
  if (found != sessions_.end()) found->second = session;
}

Session SessionStore::renew(const Session& session) {
  Session renewed = session;
  renewed.id = randomToken();
  renewed.token = randomToken();
  renewed.lastSeen = std::chrono::steady_clock::now();
  std::lock_guard lock(mutex_);
  // Erasing the old entry before dropStale frees its place, so a renewal in a full store need not
  // end another session.
  sessions_.erase(session.id);
  dropStale(renewed.lastSeen);
  sessions_[renewed.id] = renewed;
  return renewed;
}

void SessionStore::remove(std::string_view id) {
  std::lock_guard lock(mutex_);
  sessions_.erase(std::string(id));
}

// The caller must already hold mutex_, which cannot be locked twice by one thread.
void SessionStore::dropStale(std::chrono::steady_clock::time_point now) {
  std::erase_if(sessions_,
                [&](const auto& entry) { return now - entry.second.lastSeen > idleLimit_; });
  // Stops one below capacity to leave room for the caller's insert: with a capacity of 10000,
  // 10000 entries shrink to 9999.
  while (sessions_.size() >= capacity_) {
    const auto oldest = std::min_element(
        sessions_.begin(), sessions_.end(),
        [](const auto& a, const auto& b) { return a.second.lastSeen < b.second.lastSeen; });
    sessions_.erase(oldest);
  }
}

}  // namespace orvane::web
