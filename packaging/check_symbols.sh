#!/usr/bin/env bash
# check_symbols.sh SYMBOLS PACKAGE STAGING_DIR: fails, showing the difference, unless the symbols file SYMBOLS names
# exactly the symbols that the libraries staged for PACKAGE in STAGING_DIR export (the ones it marks optional may be
# missing). Run by debian/rules after dh_makeshlibs, on every architecture. dpkg-gensymbols fails on a new export,
# but passes over a vanished one whose version is the package's own (every symbol, until the version moves on) and
# even keeps it in the package's symbols file.
set -euo pipefail
symbols=$1 package=$2 staging=$3
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
source "$here/symbols_patterns.sh"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The library's exports as dpkg-gensymbols lists them, with no symbols file to start from and no check (the
# check level that debian/rules exports would fail on every symbol).
: >"$work/empty"
DPKG_GENSYMBOLS_CHECK_LEVEL=0 dpkg-gensymbols -q -p"$package" -P"$staging" -I"$work/empty" -O"$work/exported"
symbol_names "$symbols" >"$work/listed"
symbol_names "$work/exported" >"$work/found"
[ -s "$work/found" ] || { echo "check_symbols.sh: $package exports nothing" >&2; exit 1; }
# Every export is listed; every listed symbol that is not optional is exported.
missing=$(LC_ALL=C comm -23 <(sed 's/^optional //' "$work/listed" | LC_ALL=C sort) "$work/found" |
          LC_ALL=C comm -23 - <(sed -n 's/^optional //p' "$work/listed" | LC_ALL=C sort))
added=$(LC_ALL=C comm -13 <(sed 's/^optional //' "$work/listed" | LC_ALL=C sort) "$work/found")
if [ -n "$missing$added" ]; then
  [ -z "$missing" ] || printf 'listed in %s, not exported:\n%s\n' "$symbols" "$missing"
  [ -z "$added" ] || printf 'exported, not listed in %s:\n%s\n' "$symbols" "$added"
  echo "check_symbols.sh: the library's exports differ from $symbols; after a meant change run" \
       "packaging/update_symbols.sh and commit the file" >&2
  exit 1
fi
echo "check_symbols.sh: the $(wc -l <"$work/found") exports of $package are those of $symbols"
