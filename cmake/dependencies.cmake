# Every third-party library that the library's own code links, in one place. Each dependency is
# found here and appended to ORVANE_DEPENDENCIES; the internal object library links that list, so
# the shared library, the program, the tests and the benchmarks all get it. Their headers stay out
# of include/orvane/, so users of the installed library need none of them.
#
# To add one: find it below (a Debian -dev package, listed in scripts/install-deps) and append its
# imported target, e.g.
#   pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
#   list(APPEND ORVANE_DEPENDENCIES PkgConfig::LIBZIP)
find_package(PkgConfig REQUIRED)
set(ORVANE_DEPENDENCIES)

pkg_check_modules(SQLITE3 REQUIRED IMPORTED_TARGET sqlite3)
list(APPEND ORVANE_DEPENDENCIES PkgConfig::SQLITE3)

pkg_check_modules(ICU REQUIRED IMPORTED_TARGET icu-uc icu-i18n)
list(APPEND ORVANE_DEPENDENCIES PkgConfig::ICU)

pkg_check_modules(ODBC REQUIRED IMPORTED_TARGET odbc)
list(APPEND ORVANE_DEPENDENCIES PkgConfig::ODBC)

# The document engine: .docx files are zip archives of XML parts.
pkg_check_modules(LIBZIP REQUIRED IMPORTED_TARGET libzip)
list(APPEND ORVANE_DEPENDENCIES PkgConfig::LIBZIP)

pkg_check_modules(PUGIXML REQUIRED IMPORTED_TARGET pugixml)
list(APPEND ORVANE_DEPENDENCIES PkgConfig::PUGIXML)

# The MD5 primitive of the report checksums; the text-to-bytes rule of the digest is the library's.
find_package(OpenSSL REQUIRED)
list(APPEND ORVANE_DEPENDENCIES OpenSSL::Crypto)

# The Python module's own dependencies, which the library does not link. The module is built for
# Debian's python3, also when another interpreter (pyenv, a virtual environment) comes first on
# PATH: python3-dev, python3-flask and python3-pytest belong to that one. -DPython3_EXECUTABLE=...
# chooses another.
if(ORVANE_BUILD_PYTHON)
  if(NOT DEFINED Python3_EXECUTABLE AND EXISTS /usr/bin/python3)
    set(Python3_EXECUTABLE /usr/bin/python3)
  endif()
  find_package(Python3 REQUIRED COMPONENTS Interpreter Development.Module)
  find_package(pybind11 CONFIG REQUIRED)
endif()

# The reference web site (web/, `orvane serve`) alone needs these; the library does not link them.
# The site's programs link ORVANE_WEB_DEPENDENCIES besides the library's list.
set(ORVANE_WEB_DEPENDENCIES)

# The site's HTTP server: an event loop that reads requests whole for a pool of workers.
pkg_check_modules(MICROHTTPD REQUIRED IMPORTED_TARGET libmicrohttpd)
list(APPEND ORVANE_WEB_DEPENDENCIES PkgConfig::MICROHTTPD)

# The HTTP client of the site's tests.
pkg_check_modules(HTTPLIB REQUIRED IMPORTED_TARGET cpp-httplib)
list(APPEND ORVANE_WEB_DEPENDENCIES PkgConfig::HTTPLIB)

# Password hashes (PBKDF2), session tokens and constant-time comparison.
list(APPEND ORVANE_WEB_DEPENDENCIES OpenSSL::Crypto)
