// Build-time helper: reads the public headers and writes a C++ source that holds the contract
// comment of each class that is exported and of each of its public members, so that the class
// reference (`orvane classes`, Python's help()) says what the headers say, written once.
//
//   orvane_header_comments OUT.cpp HEADER...
//
// A comment is the run of "//" lines just above a declaration; it also belongs to the
// declarations that follow it directly (one comment over two accessors). Section markers
// ("// --- ... ---") are not comments of a member.
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct Comment {
  std::string className;
  std::string base;    // for a class: the class it derives from publicly, if any
  std::string member;  // empty for the class's own comment
  std::string text;
};

std::string joined(const std::vector<std::string>& lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (!text.empty()) text += ' ';
    text += line;
  }
  return text;
}

// The member a declaration line declares: the name before its first "(", or for a data member
// the last name before "=", "{" or ";".
std::string declaredName(const std::string& line) {
  static const std::regex function(R"(([A-Za-z_][A-Za-z_0-9]*)\s*\()");
  static const std::regex field(R"(([A-Za-z_][A-Za-z_0-9]*)\s*(=|\{|;))");
  std::smatch match;
  if (std::regex_search(line, match, function)) return match[1];
  if (std::regex_search(line, match, field)) return match[1];
  return {};
}

void read(const std::string& path, std::vector<Comment>& comments) {
  static const std::regex classLine(
      R"(^class ORVANE_EXPORT ([A-Za-z_][A-Za-z_0-9]*)(\s*(final)?\s*:\s*public\s+([A-Za-z_][A-Za-z_0-9:]*))?)");
  static const std::regex commentLine(R"(^\s*// ?(.*)$)");
  std::ifstream in(path);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::string line;
  std::vector<std::string> pending;
  bool pendingUsed = false;
  std::string current;
  bool inPublic = false;
  while (std::getline(in, line)) {
    std::smatch match;
    if (std::regex_search(line, match, classLine)) {
      current = match[1];
      comments.push_back({current, match[4], "", joined(pending)});
      inPublic = false;
      pending.clear();
      continue;
    }
    if (current.empty()) {
      if (std::regex_match(line, match, commentLine)) {
        if (pendingUsed) pending.clear();
        pendingUsed = false;
        pending.push_back(match[1]);
      } else {
        pending.clear();
      }
      continue;
    }
    if (line.starts_with("};")) {
      current.clear();
      pending.clear();
      continue;
    }
    if (line == " public:") inPublic = true;
    if (line == " private:" || line == " protected:") inPublic = false;
    if (std::regex_match(line, match, commentLine) && line.starts_with("  //")) {
      const std::string text = match[1];
      if (pendingUsed) pending.clear();
      pendingUsed = false;
      if (text.starts_with("---")) continue;
      pending.push_back(text);
    } else if (line.empty()) {
      pending.clear();
      pendingUsed = false;
    } else if (line.starts_with("  ") && line[2] != ' ' && !pending.empty()) {
      if (inPublic) {
        std::string name = declaredName(line);
        // A checked member too long for one line names itself on the next one.
        if (name.empty() && line.find('(') == std::string::npos) {
          std::string next;
          if (std::getline(in, next)) name = declaredName(line + next);
        }
        if (!name.empty()) comments.push_back({current, "", name, joined(pending)});
      }
      pendingUsed = true;
    }
  }
}

// Reads the headers and writes OUT; status 1 when a file cannot be read or written.
int run(int argc, char** argv) {
  if (argc < 2) {
    std::cerr << "usage: orvane_header_comments OUT.cpp HEADER...\n";
    return 2;
  }
  std::vector<Comment> comments;
  for (int i = 2; i < argc; ++i) read(argv[i], comments);
  std::ostringstream out;
  out << "// Generated from the public headers by tools/header_comments; do not edit.\n"
         "#include \"catalogue/header_comments.hpp\"\n\n"
         "namespace orvane::catalogue {\n\n"
         "std::span<const HeaderComment> headerComments() {\n"
         "  static const HeaderComment comments[] = {\n";
  for (const Comment& c : comments) {
    out << "      {\"" << c.className << "\", \"" << c.base << "\", \"" << c.member
        << "\", R\"orvane(" << c.text << ")orvane\"},\n";
  }
  out << "  };\n  return comments;\n}\n\n}  // namespace orvane::catalogue\n";
  // Written only when changed, so that an unchanged comment set rebuilds nothing.
  std::ifstream old(argv[1]);
  std::stringstream before;
  before << old.rdbuf();
  if (before.str() == out.str()) return 0;
  std::ofstream file(argv[1], std::ios::binary);
  file << out.str();
  return file.flush() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  try {
    return run(argc, argv);
  } catch (const std::exception& e) {
    std::cerr << "orvane_header_comments: " << e.what() << "\n";
    return 1;
  }
}
