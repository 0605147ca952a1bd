#!/usr/bin/env bash
# arm64_cross_test.sh [PACKAGE...]: cross-builds the program and the display tests for arm64 in build-arm64/ (the
# preset arm64, with cmake/toolchains/aarch64-linux-gnu.cmake), runs the display tests, golden frames among them,
# under qemu-user on the offscreen platform, and starts the arm64 program on a private X server until its alert
# window opens. Then it cross-builds the Debian packages for arm64 (dpkg-buildpackage -a arm64, in
# build-package-arm64/) from the same debian/ and the same symbols file as the native ones, lintian-checked.
#
# The PACKAGEs (arm64 libraries and headers, "name:arm64") are installed first where missing, after adding the
# arm64 architecture to dpkg. Installing them must not remove any package: apt is asked first, and the script
# stops when it would remove one (a native -dev package that cannot live beside its arm64 twin, say).
set -euo pipefail
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=$here/build-arm64
# The accessibility run needs a session bus; the Qt Quick item's test, hundreds of QML windows drawn by the software
# renderer, is the native builds' (its code is the pipeline's, which the other tests run here).
native_only='^(tst_display_indicator_accessibility|tst_display_quick_indicator)$'
jobs=$(nproc 2>/dev/null || echo 2)
fail() { echo "FAIL: $*" >&2; exit 1; }
as_root() { if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi; }

install_arm64_packages() {
  local missing=() p plan
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  [ ${#missing[@]} -eq 0 ] && return 0
  dpkg --print-foreign-architectures | grep -qx arm64 || as_root dpkg --add-architecture arm64
  as_root apt-get update -qq
  plan=$(apt-get install -s --no-install-recommends "${missing[@]}")
  if grep -q '^Remv' <<<"$plan"; then
    grep '^Remv' <<<"$plan"
    fail "installing ${missing[*]} would remove the packages above"
  fi
  echo "Installing: ${missing[*]}"
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
}

install_arm64_packages "$@"

start=$(date +%s)
(cd "$here" && cmake --preset arm64 >/dev/null)
# The display tests are the QtTest programs named tst_display_*, each registered under its target's name; the tool
# and the Designer plugin that some of them start or load are their dependencies. The accessibility run, a script
# that needs a session bus and an AT-SPI client, is left to the native build.
mapfile -t display_tests < <(cd "$build" && ctest -N -R '^tst_display_' -E "$native_only" |
                             sed -n 's/^ *Test *#[0-9]*: *//p')
[ ${#display_tests[@]} -gt 0 ] || fail "no display test in $build"
cmake --build "$build" -j "$jobs" --target brevolo "${display_tests[@]}"
built=$(date +%s)
program=$build/app/brevolo
file -b "$program" | grep -q 'ARM aarch64' || fail "$program is not an arm64 program: $(file -b "$program")"
echo "ok cross-built the program and ${#display_tests[@]} display tests for arm64 in $((built - start)) s"

# ctest runs each test through the toolchain's emulator, with the tests' own environment (offscreen platform).
(cd "$build" && ctest --output-on-failure -j "$jobs" -R '^tst_display_' -E "$native_only")
tested=$(date +%s)
echo "ok the display tests passed under qemu in $((tested - built)) s"

# The arm64 program on a real X server: its main window, then after a one-second countdown its alert window.
source "$here/tests/e2e/x_session.sh"
x_require_tools
x_session_start
emulator=$(sed -n 's/^BREVOLO_QEMU_AARCH64:FILEPATH=//p' "$build/CMakeCache.txt")
"$emulator" "$program" 0:01 /START >"$x_work/brevolo.log" 2>&1 &
pid=$!
x_pids+=("$pid")
main=$(x_wait_window_of "$pid" 60) || { cat "$x_work/brevolo.log"; fail "the arm64 program showed no window"; }
echo "ok the arm64 program showed window $main: '$(x_title "$main")'"
wait_until 60 x_other_window_of "$pid" "$main" >/dev/null ||
  { cat "$x_work/brevolo.log"; fail "the arm64 program showed no alert"; }
alert=$(x_other_window_of "$pid" "$main")
echo "ok the arm64 program's alert opened: '$(x_title "$alert")'"

# The arm64 packages, lintian-checked; their build checks the arm64 library's exports against the symbols file.
packaged=$(date +%s)
bash "$here/packaging/build_packages.sh" "$here/build-package-arm64" arm64
for deb in "$here"/build-package-arm64/*_arm64.deb; do
  library=$(dpkg-deb -c "$deb" | awk '$6 ~ /libbrevolodisplay\.so\.[0-9]+\.[0-9.]+$/ { print $6 }')
  [ -z "$library" ] && continue
  dpkg-deb --fsys-tarfile "$deb" | tar -xOf - "$library" | file -b - | grep -q 'ARM aarch64' ||
    fail "$(basename "$deb") does not hold an arm64 library"
done
echo "ok cross-built and lintian-checked the arm64 packages in $(( $(date +%s) - packaged )) s"
