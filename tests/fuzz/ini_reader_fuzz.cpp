// The INI reader takes whatever a preferences file holds. Any file must parse, and an entry set in
// it must read back, also after the file is written out and read again, until it is removed.
#include <optional>
#include <string>

#include "fuzz/fuzz_input.hpp"
#include "utilities/ini_file.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using orvane::fuzz::require;
  using orvane::utilities::IniDocument;
  IniDocument document(orvane::fuzz::bytesOf(data, size));
  document.value("Fuzz", "Key");
  document.set("Fuzz", "Key", "set value");
  require(document.value("Fuzz", "Key") == "set value", "a set entry reads back");
  IniDocument reread(document.bytes());
  require(reread.value("Fuzz", "Key") == "set value", "a set entry reads back from the file");
  reread.erase("Fuzz", "Key");
  require(!reread.value("Fuzz", "Key"), "an erased entry is gone");
  document.eraseSection("fuzz");
  require(!document.value("Fuzz", "Key"), "an erased section takes its entries with it");
  require(!IniDocument(document.bytes()).value("FUZZ", "key"),
          "an erased section stays gone in the file");
  return 0;
}
