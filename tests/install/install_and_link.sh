#!/usr/bin/env bash
# Installs the built tree into a temporary prefix and builds a small program against it twice:
# through find_package(orvane) and through pkg-config. Both must run and print what the library
# answers; the shared library must export none of the internal namespaces. With a Python
# interpreter and the module's folder under the prefix, the installed Python module must load the
# installed library, not the build tree's, and answer too.
# Arguments: build folder, library folder under the prefix, version, CMake generator, compiler
# [, python, Python module folder under the prefix].
set -euo pipefail
build=$1 libdir=$2 version=$3 generator=$4 compiler=$5 python=${6:-} python_dir=${7:-}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
prefix=$work/prefix
expected="O''Neil -2147221005 $version"

fail() {
  echo "install_and_link: $*" >&2
  exit 1
}

cmake --install "$build" --prefix "$prefix" >"$work/install.log" || {
  cat "$work/install.log" >&2
  fail "cmake --install failed"
}
for file in bin/orvane include/orvane/address.hpp include/orvane/version.hpp \
  share/orvane/schema/sqlite/10_tables.sql "$libdir/pkgconfig/orvane.pc" \
  "$libdir/cmake/orvane/orvaneConfig.cmake"; do
  [[ -e $prefix/$file ]] || fail "$file is not installed"
done
[[ $(env -u LD_LIBRARY_PATH "$prefix/bin/orvane" --version) == "orvane $version" ]] ||
  fail "the installed program"

library=$prefix/$libdir/liborvane.so
# Every namespace the sources open below orvane:: is private except those in which the public
# headers export something, so that a new folder's namespace is checked without a change here.
public_namespaces=$(awk '
  /^namespace [a-z_]+ \{/ && $2 != "orvane" { inner = $2 }
  /^namespace orvane::[a-z_]+ \{/ { inner = substr($2, 9) }
  /^}  \/\/ namespace ([a-z_]+|orvane::[a-z_]+)$/ { inner = "" }
  /ORVANE_EXPORT/ && inner != "" { print inner }' "$here"/../../include/orvane/*.hpp |
  sort -u | paste -sd'|')
private=$(grep -rhoE 'namespace orvane::[a-z_]+' "$here/../../src" "$here/../../tools" "$here/../../web" |
  sed 's/namespace orvane:://' | sort -u | grep -vxE "$public_namespaces" | paste -sd'|')
for expected_private in catalogue contacts core db docx forms frame general mailmerge reports \
  settings text tool utilities web; do
  grep -qxE "$private" <<<"$expected_private" || fail "namespace $expected_private is not checked"
done
internal=$(nm -D --defined-only "$library" | c++filt | grep -E "orvane::($private)::" || true)
[[ -z $internal ]] || fail "internal symbols are exported:"$'\n'"$internal"
# The program is a user of the shared library, not a second copy of it.
readelf -d "$prefix/bin/orvane" | grep -q 'NEEDED.*\[liborvane\.so' ||
  fail "the installed program does not load liborvane.so"
loaded=$(ldd "$prefix/bin/orvane" | awk '$1 ~ /^liborvane\.so/ {print $3}')
[[ -n $loaded && $(realpath "$loaded") == "$(realpath "$library")" ]] ||
  fail "the installed program loads '$loaded', not the installed liborvane.so"

# A compiler-only environment: the consumer must not see the build tree or the sources.
cmake -S "$here/consumer" -B "$work/with-cmake" -G "$generator" \
  -DCMAKE_CXX_COMPILER="$compiler" -DCMAKE_PREFIX_PATH="$prefix" >"$work/cmake.log" || {
  cat "$work/cmake.log" >&2
  fail "find_package(orvane) failed"
}
cmake --build "$work/with-cmake" >"$work/build.log" || {
  cat "$work/build.log" >&2
  fail "the find_package program does not build"
}
answer=$("$work/with-cmake/consumer")
[[ $answer == "$expected" ]] || fail "find_package program printed '$answer', not '$expected'"

export PKG_CONFIG_PATH=$prefix/$libdir/pkgconfig
read -ra flags <<<"$(pkg-config --cflags --libs orvane)"
"$compiler" -std=c++20 -Wall -Wextra -Werror "$here/consumer/main.cpp" "${flags[@]}" \
  -Wl,-rpath,"$(pkg-config --variable=libdir orvane)" -o "$work/with-pkg-config"
answer=$("$work/with-pkg-config")
[[ $answer == "$expected" ]] || fail "pkg-config program printed '$answer', not '$expected'"

if [[ -n $python ]]; then
  # Installed with the prefix /usr/local, the module is where that interpreter looks by itself.
  "$python" -c 'import sys; sys.exit(sys.argv[1] not in sys.path)' "/usr/local/$python_dir" ||
    fail "$python does not look in /usr/local/$python_dir"
  probe='
import orvane
loaded = {line.split()[-1] for line in open("/proc/self/maps") if "liborvane.so" in line}
print(orvane.create("Orvane.Helper").returnSQLFriendlyString("O\x27Neil"), orvane.__version__,
      *loaded)'
  answer=$(cd "$work" && PYTHONPATH=$prefix/$python_dir "$python" -c "$probe") ||
    fail "the installed Python module does not load"
  library_file=$(realpath "$library")
  [[ $answer == "O''Neil $version $library_file" ]] ||
    fail "the installed Python module printed '$answer', not 'O''Neil $version $library_file'"
fi
