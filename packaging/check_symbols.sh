#!/usr/bin/env bash
# check_symbols.sh SYMBOLS PACKAGE STAGING_DIR: fails, showing the difference, unless the symbols file SYMBOLS names
# exactly the symbols that the libraries staged for PACKAGE in STAGING_DIR export. Run by debian/rules after
# dh_makeshlibs. dpkg-gensymbols fails on a new export, but passes over a vanished one whose version is the
# package's own (every symbol, until the version moves on) and even keeps it in the package's symbols file.
set -euo pipefail
symbols=$1 package=$2 staging=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The library's exports as dpkg-gensymbols lists them, with no symbols file to start from and no check (the
# check level that debian/rules exports would fail on every symbol).
: >"$work/empty"
DPKG_GENSYMBOLS_CHECK_LEVEL=0 dpkg-gensymbols -q -p"$package" -P"$staging" -I"$work/empty" -O"$work/exported"
names() { sed -n 's/^ \([^ ]*\) .*/\1/p' "$1" | LC_ALL=C sort; }
if ! diff -u --label "$symbols" --label "the library's exports" <(names "$symbols") <(names "$work/exported"); then
  echo "check_symbols.sh: the library's exports differ from $symbols; after a meant change run" \
       "packaging/update_symbols.sh and commit the file" >&2
  exit 1
fi
