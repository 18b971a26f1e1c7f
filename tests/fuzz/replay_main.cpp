// Replays kept fuzz inputs without libFuzzer, so that a build with the plain compiler checks every
// corpus: each argument is a file or a folder of files, passed to the target one at a time in name
// order. Arguments starting with "-" are libFuzzer options and are passed over. No input at all
// is a failure, since a corpus that went missing would otherwise pass unnoticed. An input that
// makes the target ask for more than 2 GiB fails, as the fuzzers' memory limit makes it fail.
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

namespace {

std::vector<std::filesystem::path> inputsOf(const std::filesystem::path& path) {
  if (!std::filesystem::is_directory(path)) return {path};
  std::vector<std::filesystem::path> files;
  for (const auto& entry : std::filesystem::directory_iterator(path)) {
    if (entry.is_regular_file()) files.push_back(entry.path());
  }
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int main(int argc, char** argv) {
  // AddressSanitizer reserves far more address space than any limit, so a sanitizer build of the
  // replay runs without one.
#ifndef __SANITIZE_ADDRESS__
  const rlimit memory{rlim_t{2} << 30, rlim_t{2} << 30};
  if (setrlimit(RLIMIT_AS, &memory) != 0) {
    std::perror("setrlimit");
    return 1;
  }
#endif
  std::size_t replayed = 0;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument.starts_with("-")) continue;
    for (const std::filesystem::path& input : inputsOf(argument)) {
      std::ifstream file(input, std::ios::binary);
      if (!file) {
        std::fprintf(stderr, "cannot read %s\n", input.c_str());
        return 1;
      }
      const std::string bytes{std::istreambuf_iterator<char>(file),
                              std::istreambuf_iterator<char>()};
      LLVMFuzzerTestOneInput(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size());
      ++replayed;
    }
  }
  if (replayed == 0) {
    std::fprintf(stderr, "no inputs to replay\n");
    return 1;
  }
  std::printf("replayed %zu inputs\n", replayed);
  return 0;
}
