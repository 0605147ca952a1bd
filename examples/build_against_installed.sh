#!/usr/bin/env bash
# build_against_installed.sh BUILD_DIR EXAMPLE_DIR [SNAPSHOT.png]: installs BUILD_DIR into a scratch prefix, checks
# what the headers and the pkg-config file offer, builds the example against that prefix alone and draws its window
# offscreen (into SNAPSHOT.png when given).
# build_against_installed.sh --installed PREFIX EXAMPLE_DIR [SNAPSHOT.png]: the same against a library installed
# in PREFIX already (/usr for the Debian package), found through pkg-config's and CMake's own search paths.
set -euo pipefail
if [ "$1" = --installed ]; then
  build="" prefix=$(realpath "$2"); shift 2
else
  build=$1; shift
fi
example=$1 snapshot=${2:-}
work=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-example.XXXXXX")
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

if [ -n "$build" ]; then
  prefix=$work/prefix
  cmake --install "$build" --prefix "$prefix" >"$work/install.log"
fi

headers=$prefix/include/brevolo/display
[ -f "$headers/QuelvorLiquidIndicator.h" ] || fail "the widget's header is not installed"
for internal in FrameDrawing.h MaterialShading.h CellGeometry.h FrameLayout.h PointList.h CharacterPatterns.h \
                IndicatorState.h QuelvorLiquidIndicatorPrivate.h; do
  [ ! -e "$headers/$internal" ] || fail "internal header $internal is installed"
done
[ -f "$headers/BrevoloDisplayExport.h" ] || fail "the export macro's header is not installed"
# An includer's global namespace gets the widget's own names, not another namespace's.
! grep -n 'using namespace' "$headers"/*.h || fail "an installed header has a using-directive"
# Every installed header includes only installed headers or Qt's.
for h in "$headers"/*.h; do
  { grep -o '#include "[^"]*"' "$h" || true; } | sed 's/#include "\(.*\)"/\1/' | while read -r inc; do
    [ -f "$prefix/include/brevolo/$inc" ] || fail "$(basename "$h") includes $inc, which is not installed"
  done
done

if [ -n "$build" ]; then
  export PKG_CONFIG_PATH
  PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name brevolo-display.pc)")
fi
cflags=$(pkg-config --cflags brevolo-display)
libs=$(pkg-config --libs brevolo-display)
include_dir=$(tr ' ' '\n' <<<"$cflags" | sed -n 's/^-I//p' | head -n1)
lib_dir=$(tr ' ' '\n' <<<"$libs" | sed -n 's/^-L//p' | head -n1)
[ "$(realpath -m "$include_dir")" = "$prefix/include/brevolo" ] || fail "pkg-config cflags: $cflags"
if [ ! -e "$lib_dir/libbrevolodisplay.so" ] || [[ " $libs " != *" -lbrevolodisplay "* ]]; then
  fail "pkg-config libs: $libs"
fi
echo "ok pkg-config: $cflags $libs"

cmake -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
found=$(sed -n 's/^BrevoloDisplay_DIR:PATH=//p' "$work/build/CMakeCache.txt")
[[ $found == "$prefix"/* ]] || fail "found BrevoloDisplay at $found, not in the scratch prefix"
cmake --build "$work/build" >"$work/build.log" || { cat "$work/build.log"; fail "build"; }
echo "ok built against $found"

shot=${snapshot:-$work/stopwatch.png}
QT_QPA_PLATFORM=offscreen timeout 30 "$work/build/brevolo-stopwatch" --snapshot "$shot" || fail "the example did not run"
# Two displays in two colour schemes, lit and unlit elements, bevels: many colours, not a blank window.
colours=$(convert "$shot" -format %k info:)
[ "$colours" -ge 8 ] || fail "the snapshot has only $colours colours"
echo "ok the example drew its window ($colours colours)"
