#!/usr/bin/env bash
# check_installed_package.sh DIR: installs the Debian packages that packaging/build_packages.sh left in DIR with
# apt-get, one at a time as a user would, and checks each on its own:
#   1. libbrevolodisplay3 alone: the library is in the dynamic linker's cache;
#   2. brevolo, with none of the development files: its files and data are valid, and the installed program runs
#      on a private X server until its alert has opened the installed sound plugin;
#   3. brevolo purged, libbrevolodisplay-dev added: examples/stopwatch builds against /usr and draws its window;
#   4. libbrevolodisplay-designer: the plugin carries Designer's metadata and every symbol it needs resolves;
#   5. qml6-module-brevolo-display: examples/quick-stopwatch finds the module in Qt's own QML folder, with no
#      import path set, and draws its window.
# The Designer plugin and the QML module depend on the runtime library through its symbols file, as any program.
# Then everything is purged, and none of the packages' files or own folders, nor the linker cache's entry, is left.
# Needs root (or sudo) and must not run beside another copy.
set -euo pipefail
dir=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok $*"; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }
apt_quiet() { as_root env DEBIAN_FRONTEND=noninteractive apt-get "$@" -y -qq --no-install-recommends >/dev/null; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
known() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "installed"; }

arch=$(dpkg --print-architecture)
libdir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
display_version=$(sed -n 's/^set(BREVOLO_DISPLAY_VERSION \([0-9.]*\))$/\1/p' "$here/cmake/BrevoloVersion.cmake")
runtime=libbrevolodisplay${display_version%%.*}
soname=libbrevolodisplay.so.${display_version%%.*}
packages=(brevolo "$runtime" libbrevolodisplay-dev libbrevolodisplay-designer qml6-module-brevolo-display)
declare -A deb
shipped=()
for p in "${packages[@]}"; do
  deb[$p]=$dir/${p}_${version}_${arch}.deb
  [ -f "${deb[$p]}" ] || fail "${deb[$p]} is missing"
  known "$p" && fail "$p is installed already; purge it first"
  mapfile -t -O "${#shipped[@]}" shipped < <(dpkg-deb -c "${deb[$p]}" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')
done
# Only what installed_only names is installed of the five.
installed_only() {
  local p want
  for p in "${packages[@]}"; do
    want=no
    for w in "$@"; do [ "$w" = "$p" ] && want=yes; done
    if [ $want = yes ]; then installed "$p" || fail "$p is not installed"
    else ! known "$p" || fail "$p is installed, though nothing asked for it"; fi
  done
}
depends_of() { dpkg-deb -f "${deb[$1]}" Depends; }
# Read whole: grep -q ending the pipe early would fail ldconfig on a closed pipe, and the test with it.
in_linker_cache() { grep -qF "$soname (" <<<"$(ldconfig -p)"; }

purge_all() {
  local p present=()
  for p in "${packages[@]}"; do known "$p" && present+=("$p"); done
  [ ${#present[@]} -eq 0 ] || apt_quiet purge "${present[@]}"
}
trap purge_all EXIT

# 1. The runtime library on its own; its trigger updates the linker cache.
apt_quiet install "${deb[$runtime]}"
installed_only "$runtime"
in_linker_cache || fail "$soname is not in the linker cache"
ok "$runtime alone: the library is in the linker cache"

# 2. The program, which needs the library but neither the development files nor Qt Designer.
[[ $(depends_of brevolo) == *"$runtime (>= "* ]] || fail "brevolo depends on: $(depends_of brevolo)"
[[ $(depends_of brevolo) != *designer* && $(depends_of brevolo) != *-dev* && $(depends_of brevolo) != *qml* ]] ||
  fail "brevolo depends on: $(depends_of brevolo)"
apt_quiet install "${deb[brevolo]}"
installed_only "$runtime" brevolo
for f in /usr/bin/brevolo "$libdir/brevolo/libbrevolo_sound.so" \
         /usr/share/applications/example.vantreo.brevolo.desktop \
         /usr/share/metainfo/example.vantreo.brevolo.metainfo.xml \
         /usr/share/icons/hicolor/scalable/apps/brevolo.svg /usr/share/icons/hicolor/48x48/apps/brevolo.png \
         /usr/share/man/man1/brevolo.1.gz /usr/share/doc/brevolo/copyright /usr/share/doc/brevolo/changelog.gz \
         "$libdir/$soname" /usr/share/doc/$runtime/copyright; do
  [ -e "$f" ] || fail "$f is missing"
done
for f in /usr/include/brevolo "$libdir/libbrevolodisplay.so" "$libdir/qt6/plugins/designer/libbrevolodisplayplugin.so" \
         "$libdir/qt6/qml/Brevolo"; do
  [ ! -e "$f" ] || fail "$f is installed with the program"
done
ok "brevolo: the program, its sound plugin, desktop data and the library are in place, no development files"
desktop-file-validate /usr/share/applications/example.vantreo.brevolo.desktop
appstreamcli validate --pedantic --no-net /usr/share/metainfo/example.vantreo.brevolo.metainfo.xml >/dev/null
if command -v man >/dev/null; then
  warnings=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/brevolo.1.gz 2>&1 >/dev/null)
  [ -z "$warnings" ] || fail "man -l warns: $warnings"
fi
ok "installed desktop entry, AppStream data and manual page are valid"

# The installed program, a one-second countdown: its window, then the alert, which opens the sound plugin. The X
# session is a subshell's own, ended with it.
(
  set -euo pipefail
  source "$here/tests/e2e/x_session.sh"
  x_require_tools
  x_session_start
  /usr/bin/brevolo 0:01 /START >"$x_work/brevolo.log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
  main=$(x_wait_window_of "$pid" 15) || { cat "$x_work/brevolo.log"; fail "the installed program showed no window"; }
  ok "the installed program showed window $main: '$(x_title "$main")'"
  plugin="$libdir/brevolo/libbrevolo_sound.so"
  wait_until 10 grep -qF "$plugin" "/proc/$pid/maps" ||
    { cat "$x_work/brevolo.log"; fail "the alert did not load $plugin"; }
  ok "the alert loaded the sound plugin from $plugin"
)

# 3. The development files without the program: the example builds against them and runs.
apt_quiet purge brevolo
[[ $(depends_of libbrevolodisplay-dev) == *"$runtime (= $version)"* ]] ||
  fail "libbrevolodisplay-dev depends on: $(depends_of libbrevolodisplay-dev)"
apt_quiet install "${deb[libbrevolodisplay-dev]}"
installed_only "$runtime" libbrevolodisplay-dev
[ "$(readlink -f "$libdir/libbrevolodisplay.so")" = "$(readlink -f "$libdir/$soname")" ] ||
  fail "libbrevolodisplay.so does not lead to the runtime library"
[ "$(pkg-config --modversion brevolo-display)" = "$display_version" ] ||
  fail "pkg-config sees $(pkg-config --modversion brevolo-display), the library is $display_version"
grep -q "^#define BREVOLO_DISPLAY_VERSION_STRING \"$display_version\"$" \
  /usr/include/brevolo/display/BrevoloDisplayVersion.h ||
  fail "the installed version header does not carry $display_version"
bash "$here/examples/build_against_installed.sh" --installed /usr "$here/examples/stopwatch"
ok "libbrevolodisplay-dev: examples/stopwatch built against /usr and ran"

# 4. The Designer plugin, on the library's public interface: any library of the major version that has its symbols.
[[ $(depends_of libbrevolodisplay-designer) == *"$runtime (>= "* ]] ||
  fail "libbrevolodisplay-designer depends on: $(depends_of libbrevolodisplay-designer)"
apt_quiet install "${deb[libbrevolodisplay-designer]}"
installed_only "$runtime" libbrevolodisplay-dev libbrevolodisplay-designer
plugin=$libdir/qt6/plugins/designer/libbrevolodisplayplugin.so
# qtplugininfo prints the interface and Qt version from the plugin's metadata; it also fails on every Designer
# plugin, Qt's own too, for their metadata carry no JSON object of user data, so its status says nothing here.
metadata=$(/usr/lib/qt6/bin/qtplugininfo "$plugin" 2>&1 || true)
[[ $metadata == 'IID "org.qt-project.Qt.QDesignerCustomWidget'*" Qt 6."* ]] || fail "the plugin's metadata: $metadata"
unresolved=$(ldd -r "$plugin" 2>&1 | grep -E "not found|undefined symbol" || true)
[ -z "$unresolved" ] || fail "the plugin does not resolve: $unresolved"
ok "libbrevolodisplay-designer: $plugin is a Designer plugin (${metadata%%$'\n'*}) and resolves"

# 5. The QML module in Qt's own QML folder: a QML program finds it there with no import path.
[[ $(depends_of qml6-module-brevolo-display) == *"$runtime (>= "* &&
   $(depends_of qml6-module-brevolo-display) == *qml6-module-qtquick* ]] ||
  fail "qml6-module-brevolo-display depends on: $(depends_of qml6-module-brevolo-display)"
apt_quiet install "${deb[qml6-module-brevolo-display]}"
installed_only "$runtime" libbrevolodisplay-dev libbrevolodisplay-designer qml6-module-brevolo-display
module=$libdir/qt6/qml/Brevolo/Display
unresolved=$(ldd -r "$module/libbrevolodisplayquickplugin.so" 2>&1 | grep -E "not found|undefined symbol" || true)
[ -z "$unresolved" ] || fail "the QML plugin does not resolve: $unresolved"
bash "$here/examples/build_against_installed.sh" --installed /usr "$here/examples/quick-stopwatch"
ok "qml6-module-brevolo-display: examples/quick-stopwatch found the module in $module and ran"

# Everything purged: nothing of the five is left.
trap - EXIT
purge_all
for p in "${packages[@]}"; do
  ! known "$p" || fail "$p is still known to dpkg after the purge"
done
left=()
for f in "${shipped[@]}"; do
  [ -e "$f" ] || [ -L "$f" ] && left+=("$f")
done
for d in /usr/include/brevolo "$libdir/brevolo" "$libdir/cmake/BrevoloDisplay" \
         /usr/share/doc/brevolo /usr/share/doc/$runtime /usr/share/doc/libbrevolodisplay-dev \
         /usr/share/doc/libbrevolodisplay-designer /usr/share/doc/qml6-module-brevolo-display \
         "$libdir/qt6/qml/Brevolo"; do
  [ -e "$d" ] && left+=("$d")
done
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
! in_linker_cache || fail "the linker cache still lists $soname"
ok "purged; none of the packages' ${#shipped[@]} files or their own folders is left"
