#!/usr/bin/env bash
# build_against_installed.sh BUILD_DIR EXAMPLE_DIR [SNAPSHOT.png]: installs BUILD_DIR into a scratch prefix, checks
# what the headers and the pkg-config file offer, builds the example against that prefix alone and draws its window
# offscreen (into SNAPSHOT.png when given).
# build_against_installed.sh --installed PREFIX EXAMPLE_DIR [SNAPSHOT.png]: the same against a library installed
# in PREFIX already (/usr for the Debian package), found through pkg-config's and CMake's own search paths.
# An example with a Main.qml is a QML program: it needs the QML module Brevolo.Display, found through
# QML_IMPORT_PATH in the scratch prefix and through Qt's own QML folder in an installed one; the run checks that
# the module was loaded from there.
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

program=brevolo-$(basename "$example")
quick=no
[ -f "$example/Main.qml" ] && quick=yes
if [ $quick = yes ]; then
  # The module's files: qmldir, type information and plugin, in Qt's QML folder of the prefix.
  qmldir=$(find "$prefix" -path '*/qt6/qml/Brevolo/Display/qmldir' -print -quit)
  [ -n "$qmldir" ] || fail "the QML module's qmldir is not installed"
  module_dir=$(dirname "$qmldir")
  for f in "$module_dir"/*.qmltypes "$module_dir"/libbrevolodisplayquickplugin.so; do
    [ -e "$f" ] || fail "$f of the QML module is missing"
  done
  grep -q '^module Brevolo.Display$' "$qmldir" || fail "$qmldir does not name the module"
  if [ -n "$build" ]; then
    # The plugin links the library, which the dynamic linker finds on its own in /usr but not in a scratch prefix;
    # a program that links the library itself names it in its run path, a QML plugin does not.
    export QML_IMPORT_PATH=${module_dir%/Brevolo/Display}
    export LD_LIBRARY_PATH=$lib_dir${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}
  else
    unset QML_IMPORT_PATH
  fi
  echo "ok the QML module is installed in $module_dir"
fi

cmake -S "$example" -B "$work/build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_PREFIX_PATH="$prefix" \
      -DCMAKE_FIND_PACKAGE_NO_PACKAGE_REGISTRY=ON >"$work/configure.log" || { cat "$work/configure.log"; fail "configure"; }
if [ $quick = no ]; then
  found=$(sed -n 's/^BrevoloDisplay_DIR:PATH=//p' "$work/build/CMakeCache.txt")
  [[ $found == "$prefix"/* ]] || fail "found BrevoloDisplay at $found, not in the scratch prefix"
else
  found=$module_dir
fi
cmake --build "$work/build" >"$work/build.log" || { cat "$work/build.log"; fail "build"; }
echo "ok built against $found"

shot=${snapshot:-$work/stopwatch.png}
# Qt Quick draws with its software renderer where the offscreen platform has no graphics driver. QML says where it
# found each module's plugin when asked to trace its imports.
QT_QPA_PLATFORM=offscreen QT_QUICK_BACKEND=software QML_IMPORT_TRACE=$([ $quick = yes ] && echo 1 || echo 0) \
  timeout 30 "$work/build/$program" --snapshot "$shot" >"$work/run.log" 2>&1 ||
  { cat "$work/run.log"; fail "the example did not run"; }
if [ $quick = yes ]; then
  # The module's qmldir read from there, and the QML type made by its plugin's C++ class.
  if ! grep -qF "loaded \"$module_dir/qmldir\"" "$work/run.log" ||
    ! grep -qF '"TQuelvorLiquidIndicator"  =>  "BrevoloDisplay::IndicatorItem"' "$work/run.log"; then
    grep -i brevolo "$work/run.log"
    fail "the module was not loaded from $module_dir"
  fi
  echo "ok the example loaded the module from $module_dir"
fi
# Two displays in two colour schemes, lit and unlit elements, bevels: many colours, not a blank window.
colours=$(convert "$shot" -format %k info:)
[ "$colours" -ge 8 ] || fail "the snapshot has only $colours colours"
echo "ok the example drew its window ($colours colours)"
