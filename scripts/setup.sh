#!/usr/bin/env bash
# One entry for a fresh Debian 12 machine:
#   scripts/setup.sh run    install what is missing, build, start Brevolo
#   scripts/setup.sh test   install what is missing, build twice (warnings as errors;
#                           AddressSanitizer + UndefinedBehaviorSanitizer), run every test, then build the
#                           Debian packages and install, start and purge them, and cross-build for arm64 and run
#                           the display tests there under qemu
#   scripts/setup.sh package  install what is missing, build the Debian packages (build-package/*.deb) and
#                           check them with lintian
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
jobs=$(nproc 2>/dev/null || echo 2)

build_packages=(build-essential cmake ninja-build pkg-config
                qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev libgl-dev libxcb1-dev
                libbenchmark-dev clang locales
                qt6-wayland)  # the program runs natively on a Wayland session
# The Designer plugin and its QUiLoader test (the UiTools CMake package also needs the OpenGL ones).
build_packages+=(qt6-tools-dev qt6-tools-dev-tools libqt6opengl6-dev)
# fontconfig, whose configuration the program loads beside its connection to the display.
build_packages+=(libfontconfig-dev)
# Building, linting and validating the Debian package, its desktop data and manual page.
package_packages=(dpkg-dev debhelper fakeroot file lintian appstream desktop-file-utils mandoc groff)
# The arm64 cross build: compiler and emulator, then the arm64 libraries and headers the program and the display
# tests link (installed beside the native ones by scripts/arm64_cross_test.sh, which adds the architecture).
cross_packages=(crossbuild-essential-arm64 qemu-user-static)
arm64_packages=(qt6-base-dev:arm64 qt6-multimedia-dev:arm64 qt6-tools-dev:arm64 libqt6opengl6-dev:arm64
                libgl-dev:arm64 libxcb1-dev:arm64 libfontconfig-dev:arm64)
# The end-to-end runs need a real X server, a window manager and X tools, a private D-Bus session with the
# accessibility bus read by a real AT-SPI client, and for the Wayland run a headless weston with the recording
# notification service.
test_packages=(xvfb openbox xdotool wmctrl x11-utils imagemagick time
               dbus-daemon dbus-bin at-spi2-core python3-pyatspi
               weston python3-dbus python3-gi)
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

configure_and_build() { # dir, extra cmake args...
  local dir=$1; shift
  cmake -S "$here" -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@" >/dev/null
  cmake --build "$dir" -j "$jobs"
}

# The packages from debian/ with debhelper, in build-package/; lintian fails on errors and warnings.
build_package() {
  bash "$here/packaging/build_packages.sh" "$here/build-package"
}

case "${1:-}" in
  run)
    install_missing "${build_packages[@]}"
    configure_and_build "$here/build" -DBREVOLO_BENCH=OFF
    shift
    exec "$here/build/app/brevolo" "$@"
    ;;
  test)
    install_missing "${build_packages[@]}" "${test_packages[@]}" "${package_packages[@]}" "${cross_packages[@]}"
    generate_locales
    configure_and_build "$here/build-ci" -DBREVOLO_WERROR=ON
    (cd "$here/build-ci" && ctest --output-on-failure -j "$jobs")
    configure_and_build "$here/build-asan" -DBREVOLO_WERROR=ON -DBREVOLO_SANITIZE=ON -DBREVOLO_BENCH=OFF
    (cd "$here/build-asan" && ctest --output-on-failure -j "$jobs")
    # The packages are built in a copy of the tree of their own; the sanitizer build is never installed.
    build_package
    bash "$here/packaging/check_installed_package.sh" "$here/build-package"
    bash "$here/scripts/arm64_cross_test.sh" "$here/build-arm64" "${arm64_packages[@]}"
    ;;
  package)
    install_missing "${build_packages[@]}" "${package_packages[@]}"
    build_package
    ;;
  *)
    echo "usage: $0 run [ARGS...] | test | package" >&2
    exit 2
    ;;
esac
