// The version reader opens whatever file the registry names. Any bytes must be read safely, and
// the version text is well-formed and no longer than the version query's buffer.
#include <sys/mman.h>
#include <unistd.h>

#include <string>

#include "fuzz/fuzz_input.hpp"
#include "text/unicode.hpp"
#include "utilities/version_resource.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  // The reader takes a path; a memory file gives it one without touching the disk.
  static const int file = memfd_create("pe_reader_fuzz", MFD_CLOEXEC);
  static const std::string path = "/proc/self/fd/" + std::to_string(file);
  require(file >= 0, "a memory file is open");
  require(ftruncate(file, 0) == 0, "the memory file is emptied");
  require(pwrite(file, data, size, 0) == static_cast<ssize_t>(size), "the input is written");
  const std::string version = orvane::utilities::fileVersionText(path);
  require(orvane::text::isUtf8(version), "the version text is well-formed UTF-8");
  require(orvane::text::length16(version) <= 254, "the version text fits its buffer");
  return 0;
}
