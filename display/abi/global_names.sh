#!/usr/bin/env bash
# global_names.sh LIBRARY: fails, naming them, unless every symbol the display library exports belongs to the widget
# class TQuelvorLiquidIndicator or to the namespace BrevoloDisplay: a program that links the library gets no other
# global name from it. Left aside: the standard library's template instances the compiler exports along (the
# symbols file marks them optional) and the linker's own section markers.
set -euo pipefail
library=$1
[ -f "$library" ] || { echo "FAIL: $library is missing"; exit 1; }
ours='^((typeinfo|typeinfo name|vtable|non-virtual thunk to|virtual thunk to) (for )?)?(TQuelvorLiquidIndicator|BrevoloDisplay)::'
ours_class='^(typeinfo|typeinfo name|vtable) for TQuelvorLiquidIndicator$'
exported=$(nm -D --defined-only "$library" | awk '{ print $3 }' | c++filt)
count=$(wc -l <<<"$exported")
others=$(grep -vE "$ours" <<<"$exported" | grep -vE "$ours_class" |
         grep -vE '^((typeinfo|typeinfo name|vtable) for )?std::' | grep -vE '^(__bss_start|_edata|_end)$' || true)
if [ -n "$others" ]; then
  printf 'FAIL: the library exports global names outside TQuelvorLiquidIndicator and BrevoloDisplay:\n%s\n' "$others"
  exit 1
fi
echo "ok: the $count exports are the widget class's, BrevoloDisplay's, the standard library's or the linker's"
