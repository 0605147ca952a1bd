#!/usr/bin/env bash
# update_symbols.sh [WORK_DIR]: rewrites debian/libbrevolodisplayN.symbols (N the library's major version) from the
# library that the package build makes (same flags, built by debian/rules in a copy of the tree under WORK_DIR,
# default build-symbols/). Run it after a meant change of the library's exports, read the diff it prints, and commit
# the file; the package build fails while the file and the exports differ.
#
# The file names each symbol by a demangled C++ pattern, "(c++)", so that it serves every architecture; the
# standard library's template instances the compiler exports are optional. A symbol already in the file keeps its
# version; a new one gets the version of debian/changelog's top entry; a symbol the library no longer exports is
# dropped (and shown in the diff): that is an incompatible change, which under the same SONAME is only right for
# names that were never part of the interface.
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
work=$(realpath -m "${1:-$here/build-symbols}")
source "$here/packaging/symbols_patterns.sh"
runtime=libbrevolodisplay$(display_major "$here")
symbols=$here/debian/$runtime.symbols

source "$here/packaging/source_copy.sh"
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
tree=$work/brevolo-$version
copy_source_tree "$here" "$tree"
echo "Building the library in $tree (log: $work/build.log)"
# Built and staged by the package build's own steps, short of dh_makeshlibs, which checks the file to be rewritten.
(cd "$tree" && debian/rules build && dh_auto_install && dh_install -p"$runtime") >"$work/build.log" 2>&1 ||
  { tail -n 40 "$work/build.log"; echo "FAIL: debian/rules build, dh_auto_install, dh_install" >&2; exit 1; }

fresh=$work/$runtime.symbols
# The exports as they are, each with the version of debian/changelog's top entry (no symbols file to start from,
# no check: the level debian/rules exports would fail on every symbol), as patterns.
: >"$work/empty"
(cd "$tree" && DPKG_GENSYMBOLS_CHECK_LEVEL=0 dpkg-gensymbols -q -p"$runtime" -Pdebian/"$runtime" \
                 -v"$version" -I"$work/empty" -O"$work/exported")
as_patterns "$work/exported" >"$work/patterns"
# Then a symbol the committed file has already keeps its line (and so its version). The header names the package
# with the headers: dpkg-shlibdeps makes the dependency of a program built with them no looser than its build
# dependency on that package.
awk -v old="$symbols" '
  function key(line) {
    sub(/^ /, "", line)
    if (line ~ /"/) sub(/"[^"]*$/, "\"", line); else sub(/ [^ ]*$/, "", line)
    return line
  }
  BEGIN { while ((getline line < old) > 0) if (line ~ /^ /) kept[key(line)] = line }
  FNR == 1 { print; print "* Build-Depends-Package: libbrevolodisplay-dev"; next }
  /^ / { k = key($0); print (k in kept) ? kept[k] : $0 }
' "$work/patterns" >"$fresh"

if [ -f "$symbols" ] && cmp -s "$symbols" "$fresh"; then
  echo "debian/$runtime.symbols is up to date ($(grep -c '^ ' "$fresh") symbols)"
  exit 0
fi
diff -u "$symbols" "$fresh" 2>/dev/null || true
cp "$fresh" "$symbols"
echo "Rewrote debian/$runtime.symbols ($(grep -c '^ ' "$fresh") symbols): review the diff and commit it"
