#!/usr/bin/env bash
# check_installed_package.sh DEB: installs the package with apt-get, checks its files and data, starts the
# installed program on a private X server until its alert has opened the installed sound plugin, then purges
# the package and checks that nothing of it is left. Needs root (or sudo) and must not run beside another copy.
set -euo pipefail
deb=$(realpath "$1")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fail() { echo "FAIL: $*"; exit 1; }
ok() { echo "ok $*"; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

if dpkg-query -W -f='${Status}' brevolo 2>/dev/null | grep -q "install ok installed"; then
  fail "brevolo is installed already; remove it first"
fi
mapfile -t shipped < <(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ { sub(/^\./, "", $6); print $6 }')

as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "$deb" >/dev/null
ok "installed $(basename "$deb")"

status=0
(
  set -euo pipefail
  libdir=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
  for f in /usr/bin/brevolo "$libdir/brevolo/libbrevolo_sound.so" "$libdir/libbrevolodisplay.so.2" \
           "$libdir/qt6/plugins/designer/libbrevolodisplayplugin.so" \
           /usr/share/applications/example.vantreo.brevolo.desktop \
           /usr/share/metainfo/example.vantreo.brevolo.metainfo.xml \
           /usr/share/icons/hicolor/scalable/apps/brevolo.svg /usr/share/icons/hicolor/48x48/apps/brevolo.png \
           /usr/share/man/man1/brevolo.1.gz /usr/share/doc/brevolo/copyright \
           /usr/include/brevolo/display/QuelvorLiquidIndicator.h \
           "$libdir/cmake/BrevoloDisplay/BrevoloDisplayConfig.cmake" "$libdir/pkgconfig/brevolo-display.pc"; do
    [ -e "$f" ] || fail "$f is missing"
  done
  ok "the program, its plugins, library, headers and desktop data are in place"
  desktop-file-validate /usr/share/applications/example.vantreo.brevolo.desktop
  appstreamcli validate --pedantic --no-net /usr/share/metainfo/example.vantreo.brevolo.metainfo.xml >/dev/null
  [ "$(pkg-config --modversion brevolo-display)" = 2.1.15.35 ] || fail "pkg-config sees $(pkg-config --modversion brevolo-display)"
  if command -v man >/dev/null; then
    warnings=$(MANWIDTH=80 man --warnings -l /usr/share/man/man1/brevolo.1.gz 2>&1 >/dev/null)
    [ -z "$warnings" ] || fail "man -l warns: $warnings"
  fi
  ok "installed desktop entry, AppStream data, manual page and pkg-config file are valid"

  # The installed program, a one-second countdown: its window, then the alert, which opens the sound plugin.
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
) || status=$?

as_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -qq brevolo >/dev/null
if dpkg-query -W -f='${Status}' brevolo 2>/dev/null | grep -q "installed"; then
  fail "brevolo is still known to dpkg after the purge"
fi
left=()
for f in "${shipped[@]}"; do
  [ -e "$f" ] || [ -L "$f" ] && left+=("$f")
done
# The folders that belong to the package alone go with it.
multiarch_lib=/usr/lib/$(dpkg-architecture -qDEB_HOST_MULTIARCH)
for d in /usr/include/brevolo "$multiarch_lib/brevolo" "$multiarch_lib/cmake/BrevoloDisplay" /usr/share/doc/brevolo; do
  [ -e "$d" ] && left+=("$d")
done
[ ${#left[@]} -eq 0 ] || fail "left after the purge: ${left[*]}"
ok "purged; none of the package's ${#shipped[@]} files or its own folders is left"
exit "$status"
