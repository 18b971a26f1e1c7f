/*
 * Keeps sign-in passwords as salted PBKDF2 hashes in a text file, one user per line in five
 * colon-separated fields, and checks passwords against them. Loading decodes the hex salt and hash
 * into raw bytes in a map keyed by name; verifying repeats the derivation with the stored salt and
 * iteration count, then compares the results. Setting a password rewrites the file and not a
 * loaded map, so a UserFile already in memory keeps its old entries until load runs again. Reader
 * and writer share the scheme name, hex form and name rule, so they must change together.
 */
#include "web/users.hpp"

#include <fcntl.h>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <vector>

namespace orvane::web {

namespace {

constexpr std::string_view kScheme = "pbkdf2-sha256";
// The work factor of new hashes, as recommended for PBKDF2 with SHA-256 today; stored with each
// hash, so that raising it later leaves existing entries readable.
constexpr unsigned kIterations = 600000;
constexpr std::size_t kSaltBytes = 16;
// Stored as 64 hex digits. Changing this makes verify refuse existing hashes, because it compares
// lengths first.
constexpr std::size_t kHashBytes = 32;

std::string derive(std::string_view password, const std::string& salt, unsigned iterations) {
  std::string hash(kHashBytes, '\0');
  if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()),
                        reinterpret_cast<const unsigned char*>(salt.data()),
                        static_cast<int>(salt.size()), static_cast<int>(iterations), EVP_sha256(),
                        static_cast<int>(hash.size()),
                        reinterpret_cast<unsigned char*>(hash.data())) != 1) {
    throw std::runtime_error("the password hash could not be computed");
  }
  return hash;
}

std::string toHex(const std::string& bytes) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  for (const char c : bytes) {
    // Plain char may be signed, and a negative value would give a negative index. Byte 0xAB gives
    // kHex[10] and kHex[11], "ab".
    const auto byte = static_cast<unsigned char>(c);
    out += kHex[byte >> 4];
    out += kHex[byte & 0xF];
  }
  return out;
}

bool fromHex(std::string_view hex, std::string& bytes) {
  // Refusing empty input means a line with a blank salt or hash fails to load.
  if (hex.empty() || hex.size() % 2 != 0) return false;
  bytes.clear();
  for (std::size_t i = 0; i < hex.size(); i += 2) {
    int value = 0;
    for (std::size_t j = i; j < i + 2; ++j) {
      const char c = hex[j];
      int digit;
      if (c >= '0' && c <= '9') {
        digit = c - '0';
      } else if (c >= 'a' && c <= 'f') {
        digit = c - 'a' + 10;
      } else if (c >= 'A' && c <= 'F') {
        digit = c - 'A' + 10;
      } else {
        return false;
      }
      // For "3f" the value goes from 3 to 3 * 16 + 15 = 63.
      value = value * 16 + digit;
    }
    bytes += static_cast<char>(value);
  }
  return true;
}

std::vector<std::string> split(const std::string& line, char separator) {
  std::vector<std::string> parts;
  std::string part;
  std::istringstream in(line);
  while (std::getline(in, part, separator)) parts.push_back(part);
  // getline yields no field after a final separator, so "a:b:" would give two parts; this adds the
  // empty third.
  if (!line.empty() && line.back() == separator) parts.emplace_back();
  return parts;
}

bool ignorable(const std::string& line) {
  // The blank test comes first, so line[0] is read only when the line has a character.
  return line.find_first_not_of(" \t\r") == std::string::npos || line[0] == '#';
}

}  // namespace

bool validUserName(std::string_view name) {
  if (name.empty() || name.size() > 64) return false;
  for (const char c : name) {
    // Leaving out ':' and line breaks keeps a name within its field, and leaving out '#' keeps its
    // line from being skipped as a comment.
    const bool allowed = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                         (c >= '0' && c <= '9') || c == '.' || c == '_' || c == '-' || c == '@';
    if (!allowed) return false;
  }
  return true;
}

UserFile UserFile::load(const std::filesystem::path& path) {
  std::ifstream in(path);
  if (!in) {
    throw std::runtime_error("cannot read the users file " + path.string() + ": " +
                             std::strerror(errno));
  }
  UserFile file;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (ignorable(line)) continue;
    const std::vector<std::string> parts = split(line, ':');
    Entry entry{};
    // The count is tested first because the later conditions index into parts.
    bool good = parts.size() == 5 && validUserName(parts[0]) && parts[1] == kScheme &&
                fromHex(parts[3], entry.salt) && fromHex(parts[4], entry.hash);
    if (good) {
      try {
        const unsigned long iterations = std::stoul(parts[2]);
        // The upper bound also keeps the count within the int that derive passes to OpenSSL.
        good = iterations >= 1000 && iterations <= 100000000;
        entry.iterations = static_cast<unsigned>(iterations);
      } catch (const std::exception&) {
        good = false;
      }
    }
    if (!good) {
      throw std::runtime_error("line " + std::to_string(number) + " of the users file " +
                               path.string() + " is not a user written by orvane passwd");
    }
    // If a name appears twice, the later line wins.
    file.users_[parts[0]] = std::move(entry);
  }
  return file;
}

bool UserFile::verify(std::string_view user, std::string_view password) const {
  const auto found = users_.find(user);
  if (found == users_.end()) {
    // The same work as for a real user, against a salt that matches nothing.
    derive(password, std::string(kSaltBytes, '\0'), kIterations);
    return false;
  }
  const Entry& entry = found->second;
  const std::string hash = derive(password, entry.salt, entry.iterations);
  // CRYPTO_memcmp reads the same number of bytes from both sides, so the lengths must match first;
  // its time does not depend on where the bytes differ.
  return hash.size() == entry.hash.size() &&
         CRYPTO_memcmp(hash.data(), entry.hash.data(), hash.size()) == 0;
}

void setPassword(const std::filesystem::path& path, std::string_view user,
                 std::string_view password) {
  if (!validUserName(user)) {
    throw std::runtime_error("a user name is 1 to 64 letters, digits, '.', '_', '-' or '@'");
  }
  std::vector<std::string> kept;
  {
    std::ifstream in(path);
    std::string line;
    // The colon makes the match cover the whole name, so setting "ann" leaves "anna" alone.
    const std::string prefix = std::string(user) + ":";
    while (in && std::getline(in, line)) {
      // Comments and blank lines are kept too, while the user's new entry moves to the end.
      if (line.rfind(prefix, 0) != 0) kept.push_back(line);
    }
  }
  std::string salt(kSaltBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(salt.data()), static_cast<int>(salt.size())) !=
      1) {
    throw std::runtime_error("the system's random generator failed");
  }
  kept.push_back(std::string(user) + ":" + std::string(kScheme) + ":" +
                 std::to_string(kIterations) + ":" + toHex(salt) + ":" +
                 toHex(derive(password, salt, kIterations)));

  // A sibling path stays in the same directory, as rename cannot cross file systems.
  const std::filesystem::path temporary = path.string() + ".new";
  const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  // The mode given to open applies only to a newly created file, so fchmod also covers a leftover
  // temporary one.
  if (fd < 0 || ::fchmod(fd, 0600) != 0) {
    if (fd >= 0) ::close(fd);
    throw std::runtime_error("cannot write " + temporary.string() + ": " + std::strerror(errno));
  }
  std::string text;
  for (const std::string& line : kept) text += line + "\n";
  bool written = true;
  for (std::size_t done = 0; done < text.size();) {
    // write may accept only part of the text, so the loop resumes at done.
    const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      written = false;
      break;
    }
    done += static_cast<std::size_t>(n);
  }
  // The calls stand left of && so that they run even after a failed write; syncing before the
  // rename puts the contents on disk before they take the real name.
  written = ::fsync(fd) == 0 && written;
  written = ::close(fd) == 0 && written;
  if (!written || std::rename(temporary.c_str(), path.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    std::filesystem::remove(temporary);
    throw std::runtime_error("cannot write " + path.string() + ": " + reason);
  }
}

}  // namespace orvane::web
