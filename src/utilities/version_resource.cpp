/*
 * Finds the FileVersion text of a Windows executable by walking the file's own bytes.
 * fileVersionText opens an Image, peLayout reads the headers and section table, versionResource
 * follows the resource directory down to the version data, and blockAt, child and descend walk the
 * blocks nested in that data. The resource tables give memory addresses, which PeLayout::offsetOf
 * turns into file offsets before a read. A step that meets something out of place gives nullopt,
 * and fileVersionText turns that into empty text.
 */
#include "utilities/version_resource.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "text/letter_case.hpp"
#include "text/unicode.hpp"

namespace orvane::utilities {
namespace {

// Reads little-endian fields of an open file, refusing any read that would leave the file.
class Image {
 public:
  explicit Image(const std::filesystem::path& path)
      : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    // When the file cannot be opened or is no regular file, size_ stays 0, so bytes refuses every
    // read of one byte or more.
    struct stat info {};
    if (fd_ >= 0 && ::fstat(fd_, &info) == 0 && S_ISREG(info.st_mode)) {
      size_ = static_cast<std::uint64_t>(info.st_size);
    }
  }
  ~Image() {
    if (fd_ >= 0) ::close(fd_);
  }
  Image(const Image&) = delete;
  Image& operator=(const Image&) = delete;

  std::optional<std::vector<unsigned char>> bytes(std::uint64_t offset, std::size_t count) const {
    // Comparing count with what is left, not offset + count with the size, cannot overflow: in a
    // 100-byte file, 4 bytes at offset 98 are refused because 4 > 2.
    if (offset > size_ || count > size_ - offset) return std::nullopt;
    std::vector<unsigned char> out(count);
    std::size_t done = 0;
    while (done < count) {
      const ssize_t n =
          ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
      if (n < 0 && errno == EINTR) continue;
      // Zero means the file has become shorter since its size was taken; without this exit the
      // loop would never end.
      if (n <= 0) return std::nullopt;
      done += static_cast<std::size_t>(n);
    }
    return out;
  }
  std::optional<std::uint32_t> u16(std::uint64_t offset) const { return number(offset, 2); }
  std::optional<std::uint32_t> u32(std::uint64_t offset) const { return number(offset, 4); }

 private:
  std::optional<std::uint32_t> number(std::uint64_t offset, std::size_t width) const {
    const auto raw = bytes(offset, width);
    if (!raw) return std::nullopt;
    std::uint32_t value = 0;
    // The last byte goes in first, as it is the highest: the bytes 4D 5A give 0x5A4D.
    for (std::size_t i = width; i-- > 0;) value = value << 8 | (*raw)[i];
    return value;
  }

  int fd_;
  std::uint64_t size_ = 0;
};

// The little-endian 16-bit number at offset. The span does not check its index, so the caller must
// make sure that offset + 1 lies inside it.
std::uint32_t field(std::span<const unsigned char> bytes, std::size_t offset) {
  return static_cast<std::uint32_t>(bytes[offset] | bytes[offset + 1] << 8);
}

// Rounds up to a multiple of four: 30 gives 32, and 32 stays 32.
constexpr std::size_t align4(std::size_t offset) { return (offset + 3) & ~std::size_t{3}; }

// One section's place in memory and in the file.
struct Section {
  std::uint32_t address, rawSize, rawOffset;
};

// The PE file's sections and the resource directory's address, or nullopt for any other file.
struct PeLayout {
  std::vector<Section> sections;
  std::uint32_t resourceAddress = 0;

  // The file offset of count bytes at a memory address, when they all lie in one section's data.
  std::optional<std::uint64_t> offsetOf(std::uint64_t address, std::uint64_t count) const {
    // For a section at address 0x1000 with 0x200 bytes at file offset 0x400, address 0x1010 gives
    // 0x410. The second test keeps the subtraction in the third from going below zero.
    for (const Section& s : sections) {
      if (address >= s.address && address - s.address <= s.rawSize &&
          count <= s.rawSize - (address - s.address)) {
        return s.rawOffset + (address - s.address);
      }
    }
    return std::nullopt;
  }
};

std::optional<PeLayout> peLayout(const Image& image) {
  // An empty optional differs from any number, so a failed read ends here as well.
  if (image.u16(0) != 0x5A4D) return std::nullopt;  // "MZ"
  const auto peOffset = image.u32(0x3C);
  if (!peOffset || image.u32(*peOffset) != 0x00004550) return std::nullopt;  // "PE\0\0"
  const std::uint64_t coff = *peOffset + 4ULL;
  const auto sectionCount = image.u16(coff + 2);
  const auto optionalSize = image.u16(coff + 16);
  if (!sectionCount || !optionalSize) return std::nullopt;
  const std::uint64_t optional = coff + 20;
  // The data directories follow the optional header's fixed part, longer in 64-bit files.
  const auto magic = image.u16(optional);
  std::uint64_t directories = 0;
  if (magic == 0x10B) {
    directories = 96;
  } else if (magic == 0x20B) {
    directories = 112;
  } else {
    return std::nullopt;
  }
  // The number of directories is the last field of the fixed part, at offset 92 or 108.
  const auto directoryCount = image.u32(optional + directories - 4);
  constexpr std::uint64_t kResourceDirectory = 2;
  // The resource directory has index 2, so the optional header must have room for three entries of
  // 8 bytes: 96 + 24 = 120 bytes in a 32-bit file.
  if (!directoryCount || *directoryCount <= kResourceDirectory ||
      directories + (kResourceDirectory + 1) * 8 > *optionalSize) {
    return std::nullopt;
  }
  PeLayout layout;
  const auto resourceAddress = image.u32(optional + directories + kResourceDirectory * 8);
  if (!resourceAddress || *resourceAddress == 0) return std::nullopt;
  layout.resourceAddress = *resourceAddress;
  // The section table starts where the optional header ends by its stated size, not by the size of
  // the parts read above.
  const std::uint64_t table = optional + *optionalSize;
  for (std::uint32_t i = 0; i < *sectionCount; ++i) {
    const auto header = image.bytes(table + i * 40ULL, 40);
    if (!header) return std::nullopt;
    auto at = [&](std::size_t offset) {
      return field(*header, offset) | field(*header, offset + 2) << 16;
    };
    layout.sections.push_back({at(12), at(16), at(20)});
  }
  return layout;
}

// The version resource's bytes: type 16 of the resource directory, its first name, its first
// language.
std::optional<std::vector<unsigned char>> versionResource(const Image& image,
                                                          const PeLayout& layout) {
  constexpr std::uint32_t kVersionType = 16;
  constexpr std::uint32_t kSubdirectory = 0x80000000;
  const auto root = layout.offsetOf(layout.resourceAddress, 16);
  if (!root) return std::nullopt;
  std::uint64_t directory = *root;
  // Level 0 looks for the version type, levels 1 and 2 take their first entry. The fixed count of
  // levels also ends the walk when offsets in a damaged file point back to an earlier directory.
  for (int level = 0; level < 3; ++level) {
    const auto named = image.u16(directory + 12);
    const auto numbered = image.u16(directory + 14);
    if (!named || !numbered) return std::nullopt;
    std::optional<std::uint32_t> target;
    for (std::uint32_t i = 0; i < *named + *numbered && !target; ++i) {
      const std::uint64_t entry = directory + 16 + i * 8ULL;
      const auto name = image.u32(entry);
      if (!name) return std::nullopt;
      if (level > 0 || *name == kVersionType) target = image.u32(entry + 4);
    }
    if (!target) return std::nullopt;
    // Below the language level lies the data entry; above it, further directories.
    const bool subdirectory = (*target & kSubdirectory) != 0;
    if (subdirectory != (level < 2)) return std::nullopt;
    // Offsets in the resource tree count from its root, not from the directory that holds the
    // entry.
    directory = *root + (*target & ~kSubdirectory);
  }
  // Unlike the offsets above, the data entry holds a memory address, so it has to go through
  // offsetOf.
  const auto address = image.u32(directory);
  const auto size = image.u32(directory + 4);
  if (!address || !size) return std::nullopt;
  // A version block counts its length in 16 bits, so no more than that is ever needed.
  const std::uint64_t wanted = std::min<std::uint64_t>(*size, 0xFFFF);
  const auto offset = layout.offsetOf(*address, wanted);
  if (!offset) return std::nullopt;
  return image.bytes(*offset, wanted);
}

// One block of a version resource: a key, a value and the blocks nested in it.
struct Block {
  std::u16string key;
  // Both spans point into the bytes given to blockAt, which must outlive the block;
  // fileVersionText keeps them in resource until it returns.
  std::span<const unsigned char> value;
  std::span<const unsigned char> children;
  std::size_t length = 0;
};

// Reads the block at the start of bytes: three 16-bit fields (length, value length, type), the key
// up to its NUL, the value, then the children, the last two each starting at a multiple of four.
std::optional<Block> blockAt(std::span<const unsigned char> bytes) {
  if (bytes.size() < 6) return std::nullopt;
  Block block;
  block.length = field(bytes, 0);
  // The lower limit also makes child move forward: a length of 0 would have it read the same block
  // for ever.
  if (block.length < 6 || block.length > bytes.size()) return std::nullopt;
  bytes = bytes.first(block.length);
  const std::size_t valueLength = field(bytes, 2);
  const bool text = field(bytes, 4) == 1;
  std::size_t pos = 6;
  for (; pos + 1 < bytes.size(); pos += 2) {
    const auto unit = static_cast<char16_t>(field(bytes, pos));
    if (unit == 0) break;
    block.key += unit;
  }
  // Skips the key's NUL and the padding: "Translation" fills bytes 6 to 27, its NUL is at 28, and
  // the value starts at align4(30) = 32. Cutting at the size covers a key without a NUL.
  pos = std::min(align4(pos + 2), bytes.size());
  // A text value counts 16-bit characters, any other value bytes.
  const std::size_t valueBytes = std::min(text ? valueLength * 2 : valueLength, bytes.size() - pos);
  block.value = bytes.subspan(pos, valueBytes);
  block.children = bytes.subspan(std::min(align4(pos + valueBytes), bytes.size()));
  return block;
}

// The nested block of that key (compared without regard to letter case).
std::optional<Block> child(const Block& parent, std::u16string_view key) {
  std::span<const unsigned char> rest = parent.children;
  while (auto block = blockAt(rest)) {
    if (text::equalNoCase(text::toUtf8(block->key), text::toUtf8(key))) return block;
    const std::size_t next = align4(block->length);
    // Padding after the last block can carry next past the end, where subspan must not be called.
    if (next >= rest.size()) break;
    rest = rest.subspan(next);
  }
  return std::nullopt;
}

std::optional<Block> descend(std::optional<Block> block,
                             std::initializer_list<std::u16string_view> keys) {
  for (const std::u16string_view key : keys) {
    if (!block) break;
    block = child(*block, key);
  }
  return block;
}

// The largest text the version query's buffer takes, its terminating character aside.
constexpr std::size_t kLongestVersionText = 254;

}  // namespace

std::string fileVersionText(const std::filesystem::path& path) {
  const Image image(path);
  const auto layout = peLayout(image);
  if (!layout) return {};
  const auto resource = versionResource(image, *layout);
  if (!resource) return {};
  const auto root = blockAt(*resource);
  if (!root || root->key != u"VS_VERSION_INFO") return {};

  const auto translation = descend(root, {u"VarFileInfo", u"Translation"});
  if (!translation || translation->value.size() < 4) return {};
  // Eight digits and the NUL. Each field is at most 0xFFFF, so it never takes more than four
  // digits: 0x0409 and 0x04B0 name the table "040904B0".
  char table[9];
  std::snprintf(table, sizeof table, "%04X%04X", field(translation->value, 0),
                field(translation->value, 2));
  const std::u16string tableName(table, table + 8);

  const auto version = descend(root, {u"StringFileInfo", tableName, u"FileVersion"});
  if (!version) return {};
  std::u16string units;
  for (std::size_t pos = 0; pos + 1 < version->value.size(); pos += 2) {
    const auto unit = static_cast<char16_t>(field(version->value, pos));
    if (unit == 0 || units.size() == kLongestVersionText) break;
    units += unit;
  }
  return text::toUtf8(units);
}

}  // namespace orvane::utilities
