# Writes a C++ file holding every schema file as a named text, for the library's init-db.
set(body "// Generated from schema/; do not edit.\n#include <map>\n#include <string>\nnamespace orvane::schema {\nconst std::map<std::string, std::string>& files() {\n  static const std::map<std::string, std::string> all = {\n")
# The file list reaches this script as one space-separated argument of the build command.
separate_arguments(FILES)
foreach(f IN LISTS FILES)
  file(RELATIVE_PATH rel ${ROOT}/schema ${f})
  file(READ ${f} content)
  set(body "${body}    {\"${rel}\", R\"orvane_schema(${content})orvane_schema\"},\n")
endforeach()
set(body "${body}  };\n  return all;\n}\n}  // namespace orvane::schema\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
