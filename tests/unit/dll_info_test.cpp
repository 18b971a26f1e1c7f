/*
 * Tests the path from a ProgID to a component's file and version: reading registry exports,
 * reading the version resource of PE files, and the dllInfo object that joins the two. The first
 * tests feed export text straight to RegistryFile. The Files fixture supplies a scratch folder for
 * made-up PE images, and DllInfo builds on it by writing an export whose entries point at such
 * images and naming that export in ORVANE_REGISTRY. Damaged input matters throughout: it has to
 * give empty or bounded text and never an exception.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "fixtures/pe_image.hpp"
#include "fixtures/scoped_setting.hpp"
#include "orvane/dllinfo.hpp"
#include "orvane/version.hpp"
#include "utilities/registry_file.hpp"
#include "utilities/version_resource.hpp"

namespace {

using orvane::test::peImage;
using orvane::test::PeImageOptions;
using orvane::test::ScopedSetting;
using orvane::utilities::fileVersionText;
using orvane::utilities::RegistryFile;

// Tests in one process share the same folder path, so each relies on TearDown having emptied it
// for the next. Writing a name again replaces the earlier file.
class Files : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(folder); }
  void TearDown() override { std::filesystem::remove_all(folder); }

  std::string write(const std::string& name, const std::string& bytes) const {
    const std::filesystem::path path = folder / name;
    // The temporary stream is destroyed at the end of this statement, so the file is complete and
    // closed before its path is handed out.
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
  }

  std::filesystem::path folder =
      std::filesystem::path(testing::TempDir()) / ("orvane_dll_info_" + std::to_string(::getpid()));
};

// A value written as a .reg string: backslashes and quotes escaped.
std::string regString(const std::string& text) {
  std::string out = "\"";
  for (const char c : text) {
    // For example C:\a.dll is written as "C:\\a.dll", and a quoted command line keeps its inner
    // quotes as \".
    if (c == '\\' || c == '"') out += '\\';
    out += c;
  }
  return out + "\"";
}

// The UTF-16 little-endian bytes of text, with a byte-order mark.
std::string utf16le(const std::u16string& text) {
  std::string bytes = "\xFF\xFE";
  for (const char16_t unit : text) {
    // The low byte goes first: é, U+00E9, becomes E9 00.
    bytes += static_cast<char>(unit & 0xFF);
    bytes += static_cast<char>(unit >> 8);
  }
  return bytes;
}

TEST(RegistryExport, ReadsDefaultValuesOfClassesKeys) {
  const std::string version5 =
      "Windows Registry Editor Version 5.00\r\n"
      "\r\n"
      "; written by hand\r\n"
      "[HKEY_CLASSES_ROOT\\Acme.Widget\\CLSID]\r\n"
      "@=\"{11111111-2222-3333-4444-555555555555}\"\r\n"
      "\r\n"
      "[HKEY_CLASSES_ROOT\\CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32]\r\n"
      "@=\"C:\\\\Program Files\\\\Acme\\\\widget.dll\"\r\n"
      "\"ThreadingModel\"=\"Apartment\"\r\n"
      "\"Quoted \\\"name\\\"\"=\"say \\\"hi\\\"\"\r\n"
      "[HKEY_CLASSES_ROOT\\Acme.Expand]\r\n"
      "@=hex(2):25,00,53,00,79,00,73,00,25,00,5c,00,61,00,\\\r\n"
      "  2e,00,64,00,6c,00,6c,00,00,00\r\n"
      "\"Raw\"=hex:41,42,43,00\r\n"
      "\"Number\"=dword:00434241\r\n"
      "\"Empty\"=\"\"\r\n"
      "\"Gone\"=\"soon\"\r\n"
      "\"Gone\"=-\r\n"
      "\"Long\"=\"" +
      std::string(1024, 'x') +
      "\"\r\n"
      "\"Longest\"=\"" +
      std::string(1023, 'x') +
      "\"\r\n"
      "[HKEY_CLASSES_ROOT\\Acme.Removed\\CLSID]\r\n"
      "@=\"{removed}\"\r\n"
      "[-HKEY_CLASSES_ROOT\\Acme.Removed]\r\n"
      "[HKEY_LOCAL_MACHINE\\SOFTWARE\\Acme.Widget\\CLSID]\r\n"
      "@=\"{another root}\"\r\n";
  // Keys and value names match in any letter case, and an empty name asks for the key's default
  // value. The hex(2) data is UTF-16, so 25,00 is "%", and its trailing backslash continues it on
  // the next line. The dword 00434241 is stored as 41 42 43 00 and therefore reads as "ABC". A
  // text of 1023 characters comes back whole while one of 1024 comes back empty, not cut. Deleted
  // values, deleted keys and keys under another root also read as empty.
  const struct {
    const char* key;
    const char* name;
    std::string value;
  } cases[] = {
      {"Acme.Widget\\CLSID", "", "{11111111-2222-3333-4444-555555555555}"},
      {"ACME.WIDGET\\clsid", "", "{11111111-2222-3333-4444-555555555555}"},
      {"CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32", "",
       "C:\\Program Files\\Acme\\widget.dll"},
      {"CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32", "threadingmodel",
       "Apartment"},
      {"CLSID\\{11111111-2222-3333-4444-555555555555}\\InprocServer32", "Quoted \"name\"",
       "say \"hi\""},
      {"Acme.Expand", "", "%Sys%\\a.dll"},  // not expanded
      {"Acme.Expand", "Raw", "ABC"},
      {"Acme.Expand", "Number", "ABC"},  // its bytes, the last taken as the terminator
      {"Acme.Expand", "Empty", ""},
      {"Acme.Expand", "Gone", ""},
      {"Acme.Expand", "Long", ""},
      {"Acme.Expand", "Longest", std::string(1023, 'x')},
      {"Acme.Removed\\CLSID", "", ""},
      {"Acme.Missing\\CLSID", "", ""},
      {"SOFTWARE\\Acme.Widget\\CLSID", "", ""},
  };
  const RegistryFile utf8(version5);
  // Widening char by char is enough here because the export text is plain ASCII.
  const RegistryFile utf16(utf16le(std::u16string(version5.begin(), version5.end())));
  for (const auto& c : cases) {
    EXPECT_EQ(utf8.value(c.key, c.name), c.value) << c.key << " " << c.name;
    EXPECT_EQ(utf16.value(c.key, c.name), c.value) << "UTF-16: " << c.key << " " << c.name;
  }
}

TEST(RegistryExport, OlderExportsAreInTheServersCodePage) {
  // In this older format hex(2) holds one byte per character, so 61,e9,00 is "aé" and its
  // terminator; read as UTF-16 it would be something else. The second lookup also needs É and é to
  // match, which ASCII-only case folding would miss.
  const RegistryFile registry(
      "REGEDIT4\r\n\r\n[HKEY_CLASSES_ROOT\\Acme.Caf\xE9]\r\n@=\"caf\xE9.dll\"\r\n"
      "\"Text\"=hex(2):61,e9,00\r\n");
  EXPECT_EQ(registry.value("Acme.Café"), "café.dll");
  EXPECT_EQ(registry.value("ACME.CAFÉ", "Text"), "aé");
}

TEST(RegistryExport, MalformedExportsReadWithoutFailing) {
  const std::string good =
      "Windows Registry Editor Version 5.00\r\n[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@=\"{a}\"\r\n"
      "\"H\"=hex(2):41,00,00,00\r\n";
  const char* broken[] = {
      "[HKEY_CLASSES_ROOT\\A\\CLSID\r\n@=\"{a}\"",
      "[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@=\"{a}",
      "[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@=hex(2):4g,00",
      "[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@=hex(2):\\",
      "[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@=dword:12",
      "[HKEY_CLASSES_ROOT\\A\\CLSID]\r\n@",
      "[HKEY_CLASSES_ROOTX\\A\\CLSID]\r\n@=\"{a}\"",
      "@=\"{a}\"",
      "[]\r\n[-]\r\n[\r\n]\r\n\"\r\n=\r\n\\",
      "\xFF\xFE\x41",
  };
  for (const char* text : broken) EXPECT_EQ(RegistryFile(text).value("A\\CLSID"), "") << text;
  // Cuts the export at every length from nothing to the whole. The default value must be absent or
  // complete, so a cut inside the quotes may not give "{a".
  for (std::size_t length = 0; length <= good.size(); ++length) {
    const RegistryFile cut(good.substr(0, length));
    const std::string value = cut.value("A\\CLSID");
    EXPECT_TRUE(value.empty() || value == "{a}") << length;
    // The result is ignored because a cut inside the hex bytes may leave a shorter value; the call
    // only has to return.
    cut.value("A\\CLSID", "H");
  }
}

TEST_F(Files, VersionTextComesFromThePeVersionResource) {
  PeImageOptions wide;
  wide.wide = true;
  PeImageOptions noResource;
  noResource.versionResource = false;
  PeImageOptions otherTranslation;
  // The translation entry now points to a language for which the image has no string table, so no
  // version text can be found.
  otherTranslation.language = 0x0407;
  PeImageOptions lowerCaseTable;
  lowerCaseTable.tableName = u"040904b0";
  PeImageOptions longText;
  // Of these 300 characters 254 are expected back: text that is too long is cut, unlike an
  // overlong registry value, which reads as empty.
  longText.fileVersion = std::u16string(300, u'9');
  PeImageOptions accented;
  accented.fileVersion = u"1.0 (café)";
  const struct {
    const char* name;
    std::string bytes;
    std::string version;
  } cases[] = {
      {"32-bit", peImage(), "5.1.0.12"},
      {"64-bit", peImage(wide), "5.1.0.12"},
      {"no version resource", peImage(noResource), ""},
      {"translation without its string table", peImage(otherTranslation), ""},
      {"table named in lower case", peImage(lowerCaseTable), "5.1.0.12"},
      {"text longer than the buffer", peImage(longText), std::string(254, '9')},
      {"text as stored", peImage(accented), "1.0 (café)"},
      {"empty file", "", ""},
      {"text file", "MZ but not really", ""},
  };
  for (const auto& c : cases) {
    // The cases overwrite one file, so a result remembered by path would show up as the previous
    // case's version.
    EXPECT_EQ(fileVersionText(write("component.dll", c.bytes)), c.version) << c.name;
  }
  EXPECT_EQ(fileVersionText("/proc/self/exe"), "");  // this test program, an ELF file
  EXPECT_EQ(fileVersionText(folder), "");
  EXPECT_EQ(fileVersionText(folder / "missing.dll"), "");
  EXPECT_EQ(fileVersionText(""), "");
}

TEST_F(Files, DamagedPeFilesGiveEmptyText) {
  const std::string image = peImage();
  const std::string path = (folder / "damaged.dll").string();
  // Stops one short of the full size, since the whole image does have a version. Even a single
  // missing byte at the end must give empty text.
  for (std::size_t length = 0; length < image.size(); ++length) {
    EXPECT_EQ(fileVersionText(write("damaged.dll", image.substr(0, length))), "") << length;
  }
  // Every byte set to 0xFF and to 0 in turn: offsets and counts point anywhere.
  for (std::size_t at = 0; at < image.size(); ++at) {
    for (const char value : {'\xFF', '\0'}) {
      std::string damaged = image;
      damaged[at] = value;
      write("damaged.dll", damaged);
      const std::string version = fileVersionText(path);
      // The text itself is not compared, because a changed byte may fall inside the version string
      // and leave it readable. Only the length limit and a normal return are required.
      EXPECT_LE(version.size(), 254u) << at;
    }
  }
}

class DllInfo : public Files {
 protected:
  // The base SetUp comes first because write needs the folder. The setting comes last, once the
  // export is on disk.
  void SetUp() override {
    Files::SetUp();
    const std::string versioned = write("acme.dll", peImage());
    PeImageOptions noResource;
    noResource.versionResource = false;
    const std::string plain = write("plain.dll", peImage(noResource));
    // Resolves the link to the test program's real path, giving a file that exists but is no PE
    // image.
    const std::string elf = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string reg = "Windows Registry Editor Version 5.00\r\n\r\n";
    // Writes the two steps a lookup follows: ProgID to class id, then class id to server path. A
    // second call for the same class repeats the first key unchanged and adds another server
    // entry.
    auto add = [&](const std::string& progId, const std::string& classId, const std::string& server,
                   const std::string& path) {
      reg += "[HKEY_CLASSES_ROOT\\" + progId + "\\CLSID]\r\n@=\"" + classId + "\"\r\n";
      reg += "[HKEY_CLASSES_ROOT\\CLSID\\" + classId + "\\" + server + "]\r\n@=" + regString(path) +
             "\r\n";
    };
    add("Acme.Inproc", "{1}", "InprocServer32", versioned);
    // Acme.Both has a different file under each server kind, so the answer shows which one wins:
    // the LocalServer32 entry, the only one with a version.
    add("Acme.Both", "{2}", "InprocServer32", plain);
    add("Acme.Both", "{2}", "LocalServer32", versioned);
    add("Acme.Command", "{3}", "LocalServer32", "\"" + versioned + "\" /automation");
    add("Acme.Elf", "{4}", "InprocServer32", elf);
    add("Acme.Plain", "{5}", "InprocServer32", plain);
    add("Acme.Windows", "{6}", "InprocServer32", "C:\\Windows\\System32\\acme.dll");
    reg += "[HKEY_CLASSES_ROOT\\Acme.NoServer\\CLSID]\r\n@=\"{7}\"\r\n";
    registry.emplace("ORVANE_REGISTRY", write("components.reg", reg));
    paths = {versioned, plain, elf};
  }

  std::string dllPath(std::string progId) { return info.DllPath(progId); }
  std::string versionInfo(std::string progId) { return info.VersionInfo(progId); }

  // Optional because the export's path is known only in SetUp; from then on the setting lasts as
  // long as the fixture.
  std::optional<ScopedSetting> registry;
  // In this order: the image with a version, the image without one, the test program.
  std::vector<std::string> paths;
  orvane::dllInfo info;
};

TEST_F(DllInfo, AnswersFromTheRegisteredServerEntries) {
  const std::string& versioned = paths[0];
  const std::string& plain = paths[1];
  // Paths come back as registered, whether or not such a file exists here. A command line keeps
  // its quotes and arguments, and since that text names no file its version is empty.
  const struct {
    const char* progId;
    std::string path;
    std::string version;
  } cases[] = {
      {"Acme.Inproc", versioned, "5.1.0.12"},
      {"acme.INPROC", versioned, "5.1.0.12"},
      {"Acme.Both", versioned, "5.1.0.12"},
      {"Acme.Command", "\"" + versioned + "\" /automation", ""},
      {"Acme.Elf", paths[2], ""},
      {"Acme.Plain", plain, ""},
      {"Acme.Windows", "C:\\Windows\\System32\\acme.dll", ""},
      {"Acme.NoServer", "", ""},
      {"Acme.Missing", "", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(dllPath(c.progId), c.path) << c.progId;
    EXPECT_EQ(versionInfo(c.progId), c.version) << c.progId;
  }
}

TEST_F(DllInfo, TheLibrarysOwnClassesAnswerFromTheLibrary) {
  const std::string version = std::string(ORVANE_VERSION) + ".0";
  // The fixture's export has no entry for these names, so the answers cannot come from the
  // registry.
  for (const char* progId : {"Orvane.address", "ORVANE.DLLINFO", "Orvane.orderNumber"}) {
    const std::filesystem::path path = dllPath(progId);
    EXPECT_TRUE(path.is_absolute()) << path;
    EXPECT_TRUE(std::filesystem::exists(path)) << path;
    EXPECT_EQ(versionInfo(progId), version) << progId;
  }
  // The library's prefix is not enough; the class itself must be known.
  EXPECT_EQ(dllPath("Orvane.nothing"), "");
}

TEST_F(DllInfo, WithoutARegistryOnlyTheLibraryAnswers) {
  const ScopedSetting none("ORVANE_REGISTRY", std::nullopt);
  EXPECT_EQ(dllPath("Acme.Inproc"), "");
  EXPECT_EQ(versionInfo("Acme.Inproc"), "");
  EXPECT_FALSE(dllPath("Orvane.Helper").empty());
  // Naming a folder where an export is expected reads like having no registry.
  const ScopedSetting folderInstead("ORVANE_REGISTRY", folder.string());
  EXPECT_EQ(dllPath("Acme.Inproc"), "");
}

}  // namespace
