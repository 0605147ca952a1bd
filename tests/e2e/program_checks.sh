# shellcheck shell=bash
# Sourced by the end-to-end scripts that stop at the first failed check: ok counts a passed check; fail prints
# the program's output ($run_log), then whatever the script's fail_details prints, and ends the script with
# status 1. now_ms gives the wall-clock time in milliseconds.

run_log=""
checks=0

fail() {
  echo "FAIL: $*"
  if [ -n "$run_log" ] && [ -s "$run_log" ]; then
    echo "--- program output:"; cat "$run_log"
  fi
  fail_details
  exit 1
}

ok() {
  checks=$((checks + 1))
  echo "ok - $*"
}

now_ms() { echo $(($(date +%s%N) / 1000000)); }
