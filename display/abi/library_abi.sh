#!/usr/bin/env bash
# library_abi.sh update|check BUILD_DIR
#   update: writes the ABI of BUILD_DIR's libbrevolodisplay (its public headers' types and its exported symbols)
#           into libbrevolodisplay.so.N.abi beside this script, N the library's major version, its SONAME
#           (cmake/BrevoloVersion.cmake).
#   check:  compares BUILD_DIR's library with that description. Added functions, variables and types pass; a removed
#           or changed export, or a changed public type (size, layout, members, virtual table), fails.
# The library must carry debug information (a RelWithDebInfo or Debug build). Only the installed headers count as
# public: the library is installed into a scratch prefix and read with its headers from there.
set -euo pipefail
mode=$1 build=$2
here=$(cd "$(dirname "$0")" && pwd)
major=$(sed -n 's/^set(BREVOLO_DISPLAY_VERSION \([0-9][0-9]*\)\..*/\1/p' "$here/../../cmake/BrevoloVersion.cmake")
soname=libbrevolodisplay.so.$major
description=$here/$soname.abi
work=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-abi.XXXXXX")
trap 'rm -rf "$work"' EXIT

cmake --install "$build" --prefix "$work/prefix" >"$work/install.log"
library=$(find "$work/prefix" -name "$soname" -print -quit)
headers=$work/prefix/include/brevolo/display
if [ -z "$library" ] || [ ! -d "$headers" ]; then
  echo "FAIL: the library or its headers are not installed"; exit 1
fi

case $mode in
update)
  # Locations by file name alone, so that the description does not depend on where the library was built; the
  # check needs them to tell the public headers' types from the others.
  abidw --headers-dir "$headers" --drop-private-types --exported-interfaces-only --no-corpus-path \
        --no-comp-dir-path --short-locs --out-file "$description" "$library"
  echo "wrote $description"
  ;;
check)
  # Both sides are read alike: the public headers' types, the exported interfaces. abidiff's status is a bit set:
  # 1 an error, 2 a usage error, 4 any change of the ABI, 8 an incompatible change (a removed symbol). A change
  # that is not an incompatible one may still be a changed type, so a change is looked at again without the added
  # symbols: whatever is left is not an addition.
  compare=(--drop-private-types --exported-interfaces-only)
  set +e
  abidiff "${compare[@]}" --headers-dir2 "$headers" "$description" "$library" >"$work/report"
  status=$?
  set -e
  cat "$work/report"
  if (( status & 3 )); then
    echo "FAIL: abidiff could not compare (status $status)"
    exit 1
  fi
  if (( status & 8 )); then
    echo "FAIL: an incompatible change of the ABI under the same SONAME (status $status)"
    exit 1
  fi
  if (( status & 4 )); then
    set +e
    abidiff "${compare[@]}" --no-added-syms --headers-dir2 "$headers" "$description" "$library" \
      >"$work/without-additions"
    remaining=$?
    set -e
    if (( remaining != 0 )); then
      cat "$work/without-additions"
      echo "FAIL: a change of the ABI that is not an addition (status $remaining)"
      exit 1
    fi
    echo "ok: additions only"
  else
    echo "ok: the ABI is unchanged"
  fi
  ;;
*)
  echo "usage: $0 update|check BUILD_DIR" >&2
  exit 2
  ;;
esac
