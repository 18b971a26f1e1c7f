#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace orvane::web {

// The users who may sign in to the site, read from a file of lines
// "name:pbkdf2-sha256:iterations:salt:hash" (salt and hash in hexadecimal) written by
// `orvane passwd`. Passwords are never kept, only their salted hashes.
class UserFile {
 public:
  UserFile() = default;
  // Reads the file; std::runtime_error naming the file and line when it cannot be read or a line
  // is not of that form.
  static UserFile load(const std::filesystem::path& path);

  // Whether the password is that user's. An unknown user costs the same time as a known one, so
  // that the answer's timing does not tell which names exist.
  bool verify(std::string_view user, std::string_view password) const;
  bool empty() const { return users_.empty(); }

 private:
  struct Entry {
    unsigned iterations;
    std::string salt;  // bytes
    std::string hash;  // bytes
  };
  std::map<std::string, Entry, std::less<>> users_;
};

// Whether a user name may be written to the file: 1 to 64 letters, digits, ".", "_", "-" or "@".
bool validUserName(std::string_view name);

// Writes USER with a new salt and the hash of the password into the file, replacing an earlier
// entry of that user and keeping the others; the file is created readable by its owner only, and
// replaced in one step so that a failure leaves the old file whole. std::runtime_error on failure.
void setPassword(const std::filesystem::path& path, std::string_view user,
                 std::string_view password);

}  // namespace orvane::web
