#!/usr/bin/env bash
# build_packages.sh OUT_DIR [ARCH]: builds the Debian packages from debian/ with dpkg-buildpackage, in a copy of the
# source tree under OUT_DIR (debhelper writes its staging folders beside debian/, and the packages one folder
# above the tree), then checks each package with lintian, which fails on any error or warning. With ARCH (arm64)
# the packages are cross-built for that architecture (dpkg-buildpackage -a ARCH), whose build dependencies must be
# installed ("qt6-base-dev:arm64" and so on, as scripts/arm64_cross_test.sh installs them): the same symbols file
# serves it.
# Leaves OUT_DIR/*.deb (and the debug symbols, *.ddeb), OUT_DIR/build.log and OUT_DIR/lintian.txt.
set -euo pipefail
out=$(realpath -m "$1")
arch=${2:-$(dpkg --print-architecture)}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
fail() { echo "FAIL: $*" >&2; exit 1; }

source "$here/packaging/source_copy.sh"
version=$(dpkg-parsechangelog -l "$here/debian/changelog" -S Version)
mkdir -p "$out"
rm -rf "$out"/brevolo-*/
rm -f "$out"/*.deb "$out"/*.ddeb "$out"/*.changes "$out"/*.buildinfo
tree=$out/brevolo-$version
copy_source_tree "$here" "$tree"

jobs=$(nproc 2>/dev/null || echo 2)
# debhelper gives the build a HOME of its own: the compiler cache is named here, so that the package build shares
# the user's cache (cmake/BrevoloCompilerCache.cmake) rather than starting an empty one inside the tree each time.
if command -v ccache >/dev/null; then
  CCACHE_DIR=${CCACHE_DIR:-$(ccache -k cache_dir)}
  export CCACHE_DIR
fi
echo "Building the packages in $tree (log: $out/build.log)"
cross=()
[ "$arch" = "$(dpkg --print-architecture)" ] || cross=(-a "$arch")
if ! (cd "$tree" && dpkg-buildpackage --build=binary --no-sign "${cross[@]}" -J"$jobs") >"$out/build.log" 2>&1; then
  tail -n 60 "$out/build.log"
  if grep -q "dpkg-gensymbols: error\|check_symbols.sh: " "$out/build.log"; then
    echo "The library's exports differ from debian/libbrevolodisplay*.symbols (the diff is above). If the change" \
         "is meant, run packaging/update_symbols.sh and commit the file." >&2
  fi
  fail "dpkg-buildpackage"
fi

mapfile -t packages < <(ls "$out"/*_"$version"_"$arch".deb)
[ ${#packages[@]} -gt 0 ] || fail "no package in $out"
: >"$out/lintian.txt"
status=0
for deb in "${packages[@]}"; do
  echo "== lintian $(basename "$deb")" | tee -a "$out/lintian.txt"
  # Every tag is shown (info and pedantic ones too, and overrides with their reasons); errors and warnings fail.
  lintian --fail-on error,warning --display-info --pedantic --show-overrides "$deb" | tee -a "$out/lintian.txt" ||
    status=1
done
[ "$status" -eq 0 ] || fail "lintian found errors or warnings"
echo "Built:"
printf '  %s\n' "${packages[@]}"
