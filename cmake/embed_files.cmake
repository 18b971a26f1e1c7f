# Writes a C++ file holding text files as named texts, so that the program needs no files at run
# time: `NAMESPACE::files()` maps each file's path below BASE to its content.
# Arguments: OUT (the C++ file), BASE (the folder the names are relative to), NAMESPACE, FILES.
set(body "// Generated from ${BASE}; do not edit.\n#include <map>\n#include <string>\nnamespace ${NAMESPACE} {\nconst std::map<std::string, std::string>& files() {\n  static const std::map<std::string, std::string> all = {\n")
# The file list reaches this script as one space-separated argument of the build command.
separate_arguments(FILES)
foreach(f IN LISTS FILES)
  file(RELATIVE_PATH rel ${BASE} ${f})
  file(READ ${f} content)
  set(body "${body}    {\"${rel}\", R\"orvane_embedded(${content})orvane_embedded\"},\n")
endforeach()
set(body "${body}  };\n  return all;\n}\n}  // namespace ${NAMESPACE}\n")
file(WRITE ${OUT}.tmp "${body}")
file(COPY_FILE ${OUT}.tmp ${OUT} ONLY_IF_DIFFERENT)
