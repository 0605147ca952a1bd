#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/setup.sh run [ARGS...]  install what is missing, build the program alone, start it with ARGS
#   scripts/setup.sh test   install what is missing, build twice (warnings as errors;
#                           AddressSanitizer + UndefinedBehaviorSanitizer), run every test, fuzz each fuzz target
#                           for a minute, then build the Debian packages and install, start and purge them, and
#                           cross-build for arm64 and run the display tests there under qemu
#   scripts/setup.sh package  install what is missing, build the Debian packages (build-package/*.deb) and
#                           check them with lintian
#   scripts/setup.sh fuzz [SECONDS]  install what is missing, build the fuzz targets with clang and libFuzzer
#                           (AddressSanitizer + UndefinedBehaviorSanitizer) and run each for SECONDS (60)
# Each build is a preset of CMakePresets.json (run, ci, asan, fuzz, arm64), which `cmake --preset` and IDEs
# build the same way; the packages' own build is debian/rules.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)
cd "$here"  # cmake --preset and ctest --preset read the presets from here

# What the program needs to build and run.
build_packages=(build-essential cmake ninja-build pkg-config
                qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev
                qt6-wayland)  # the program runs natively on a Wayland session
# The compiler cache every build goes through (cmake/BrevoloCompilerCache.cmake); optional for a build by hand.
build_packages+=(ccache)
# fontconfig, whose configuration the program loads beside its connection to the display.
build_packages+=(libfontconfig-dev)
# The Designer plugin, in the package and in the tests with their QUiLoader test (the UiTools CMake package also
# needs the OpenGL ones).
designer_packages=(qt6-tools-dev qt6-tools-dev-tools libqt6opengl6-dev)
# The display's QML module Brevolo.Display, in the package and in the tests, which run QML with Qt Quick's own
# modules (QtQuick and the QtQml modules it imports). The module's build runs Qt's QML code generators
# (qmltyperegistrar, qmlcachegen), which qt6-declarative-dev-tools holds; qt6-declarative-dev brings it along, and
# it is named here because the build calls it.
quick_packages=(qt6-declarative-dev qt6-declarative-dev-tools qml6-module-qtquick qml6-module-qtqml
                qml6-module-qtqml-models qml6-module-qtqml-workerscript)
# Building, linting and validating the Debian package, its desktop data and manual page.
package_packages=(dpkg-dev debhelper fakeroot file lintian appstream desktop-file-utils mandoc groff)
# The arm64 cross build: compiler and emulator, then the arm64 libraries and headers the program and the display
# tests link (installed beside the native ones by scripts/arm64_cross_test.sh, which adds the architecture).
cross_packages=(crossbuild-essential-arm64 qemu-user-static)
arm64_packages=(qt6-base-dev:arm64 qt6-multimedia-dev:arm64 qt6-tools-dev:arm64 libqt6opengl6-dev:arm64
                qt6-declarative-dev:arm64 libgl-dev:arm64 libxcb1-dev:arm64 libfontconfig-dev:arm64)
# The tests and benchmarks. The end-to-end runs need a real X server, a window manager and X tools, a private
# D-Bus session with the accessibility bus read by a real AT-SPI client, and for the Wayland run a headless weston
# with the recording notification service.
test_packages=(libbenchmark-dev libxcb1-dev locales abigail-tools
               xvfb openbox xdotool wmctrl x11-utils imagemagick time
               dbus-daemon dbus-bin at-spi2-core python3-pyatspi
               weston python3-dbus python3-gi)
# The session-end run: GNOME's desktop portal with its GTK backend, and GNOME's session manager.
test_packages+=(xdg-desktop-portal xdg-desktop-portal-gtk gnome-session-bin)
# The GNOME Shell run: the shell itself and gjs for its notification service; and the private sound server with
# its recording tools, which the X11 and GNOME runs listen to the chime through.
test_packages+=(gnome-shell gjs libglib2.0-bin pulseaudio pulseaudio-utils)
# The tray item: Qt's SVG renderer draws its pictures in the unit test, and GNOME's AppIndicator extension shows it
# in the GNOME Shell run.
test_packages+=(qt6-svg-dev gnome-shell-extension-appindicator)
# The KDE Plasma run: KWin on Wayland with Plasma's shell, Qt 5's Wayland plugin that Plasma draws with, and for the
# test's own keyboard and pointer KDE's protocol descriptions and the Wayland client library; gdb keeps the stack of
# a run that does not end, as it does in the start and whole-run soaks in bench/.
test_packages+=(kwin-wayland plasma-workspace plasma-desktop qtwayland5 plasma-wayland-protocols libwayland-dev gdb)
# The style check: clang-format for the C++ sources, shellcheck for the scripts.
test_packages+=(clang-format shellcheck)
# clang with libFuzzer, for the fuzz build.
fuzz_packages=(clang libclang-rt-14-dev)
# Locales the tests switch to; the time separator test needs one with ".".
test_locales=(en_US.UTF-8 fi_FI.UTF-8 de_DE.UTF-8 cs_CZ.UTF-8)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_missing() {
  local missing=()
  for p in "$@"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    as_root apt-get update -qq
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
}

generate_locales() {
  local want=()
  for l in "${test_locales[@]}"; do
    locale -a 2>/dev/null | grep -qix "${l/UTF-8/utf8}" || want+=("$l")
  done
  [ ${#want[@]} -eq 0 ] && return 0
  for l in "${want[@]}"; do
    grep -q "^$l UTF-8" /etc/locale.gen 2>/dev/null || echo "$l UTF-8" | as_root tee -a /etc/locale.gen >/dev/null
  done
  as_root locale-gen >/dev/null
}

configure_and_build() { # preset, extra cmake args...
  local preset=$1; shift
  cmake --preset "$preset" "$@" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
}

# Builds the fuzz targets with libFuzzer and runs each for the seconds given, two at a time where there are two
# cores for them (one a core, so each still has all its seconds), each with the corpus it grew before
# (build-fuzz/fuzz-corpus/); then shows each one's executions per second. A failing target leaves its input in
# build-fuzz/fuzz-findings/, from where `build-fuzz/fuzz/TARGET INPUT` runs it again.
run_fuzzers() { # seconds
  configure_and_build fuzz -DBREVOLO_FUZZ_SECONDS="$1"
  local status=0
  ctest --preset fuzz -j "$((jobs >= 2 ? 2 : 1))" || status=$?
  awk '/^[0-9]+\/[0-9]+ Testing: / { target = $3 }
       /^stat::number_of_executed_units:/ { runs[target] = $2 }
       /^stat::average_exec_per_sec:/ { printf "%-22s %10d inputs %8d per second\n", target, runs[target], $2 }' \
    "$here/build-fuzz/Testing/Temporary/LastTest.log"
  return "$status"
}

# The packages from debian/ with debhelper, in build-package/; lintian fails on errors and warnings.
build_package() {
  bash "$here/packaging/build_packages.sh" "$here/build-package"
}

# A plain configure with every optional package switched off, as on a machine that has only the program's own
# packages: what README promises builds there must at least configure.
configure_without_optional_packages() {
  local folder=$here/build-minimal
  rm -rf "$folder"
  cmake -S "$here" -B "$folder" -G Ninja -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Test=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6UiTools=ON \
        -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Designer=ON -DCMAKE_DISABLE_FIND_PACKAGE_Qt6Quick=ON >"$folder.log" 2>&1 ||
    { cat "$folder.log"; return 1; }
  rm -rf "$folder" "$folder.log"
}

# One style for every file: the C++ sources as .clang-format says, the shell scripts as shellcheck reads them.
check_style() {
  local status=0
  git -C "$here" ls-files -z '*.cpp' '*.h' | (cd "$here" && xargs -0 clang-format --dry-run --Werror) || status=1
  git -C "$here" ls-files -z '*.sh' | (cd "$here" && xargs -0 shellcheck) || status=1
  return "$status"
}


# Runs one phase of the test run and notes how long it took; a failing phase ends the run (set -e), and the
# summary printed at exit names it.
phase_times=()
current_phase=""
phase_start=0
phase() { # name, command...
  current_phase=$1
  phase_start=$SECONDS
  shift
  echo "== $current_phase"
  "$@"
  phase_times+=("$(printf '%-26s %5d s' "$current_phase" $((SECONDS - phase_start)))")
  current_phase=""
}
print_phase_times() {
  echo "== time by phase"
  [ ${#phase_times[@]} -eq 0 ] || printf '  %s\n' "${phase_times[@]}"
  [ -z "$current_phase" ] || printf '  %-26s %5d s  FAILED\n' "$current_phase" $((SECONDS - phase_start))
}

case "${1:-}" in
  run)
    install_missing "${build_packages[@]}"
    configure_and_build run
    shift
    exec "$here/build/app/brevolo" "$@"
    ;;
  test)
    trap print_phase_times EXIT
    phase "install packages" install_missing "${build_packages[@]}" "${designer_packages[@]}" "${quick_packages[@]}" \
          "${test_packages[@]}" "${package_packages[@]}" "${fuzz_packages[@]}" "${cross_packages[@]}"
    phase "generate locales" generate_locales
    phase "style" check_style
    phase "configure, no optional" configure_without_optional_packages
    phase "build ci" configure_and_build ci
    phase "test ci" ctest --preset ci -j "$jobs"
    phase "build asan" configure_and_build asan
    phase "test asan" ctest --preset asan -j "$jobs"
    phase "fuzz" run_fuzzers 60
    # The packages are built in a copy of the tree of their own; the sanitizer build is never installed.
    phase "packages" build_package
    phase "installed packages" bash "$here/packaging/check_installed_package.sh" "$here/build-package"
    phase "arm64" bash "$here/scripts/arm64_cross_test.sh" "${arm64_packages[@]}"
    ;;
  package)
    install_missing "${build_packages[@]}" "${designer_packages[@]}" "${quick_packages[@]}" "${package_packages[@]}"
    build_package
    ;;
  fuzz)
    seconds=${2:-60}
    [[ $seconds =~ ^[1-9][0-9]*$ ]] || { echo "usage: $0 fuzz [SECONDS]" >&2; exit 2; }
    install_missing "${build_packages[@]}" "${fuzz_packages[@]}"
    run_fuzzers "$seconds"
    ;;
  *)
    echo "usage: $0 run [ARGS...] | test | package | fuzz [SECONDS]" >&2
    exit 2
    ;;
esac
