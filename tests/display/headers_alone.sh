#!/usr/bin/env bash
# headers_alone.sh BUILD_DIR CXX: installs BUILD_DIR into a scratch prefix and compiles each installed header of the
# display on its own, as the first and only include of a file, with the flags pkg-config gives, in C++17 (the
# standard Qt 6 asks of its users) and C++20, warnings as errors.
set -euo pipefail
build=$1 cxx=$2
work=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-headers.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
pc_dir=$(dirname "$(find "$work/prefix" -name brevolo-display.pc)")
read -r -a cflags <<<"$(PKG_CONFIG_PATH=$pc_dir pkg-config --cflags brevolo-display)"

failed=0 checked=0
for header in "$work"/prefix/include/brevolo/display/*.h; do
  name=display/$(basename "$header")
  for standard in c++17 c++20; do
    # Qt's headers ask for position-independent code.
    if "$cxx" -std=$standard -fPIC -Wall -Wextra -Wpedantic -Werror -fsyntax-only "${cflags[@]}" -x c++ - \
         <<<"#include <$name>" 2>"$work/errors"; then
      echo "ok $name as $standard"
    else
      echo "FAIL: $name does not compile alone as $standard"
      cat "$work/errors"
      failed=1
    fi
    checked=$((checked + 1))
  done
done
[ "$checked" -ge 8 ] || { echo "FAIL: only $checked compilations; are the headers installed?"; exit 1; }
exit $failed
