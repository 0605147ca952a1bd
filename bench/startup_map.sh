# shellcheck shell=bash
# Sourced by the start-up measurements on the private X session of tests/e2e/x_session.sh (needs xev and stdbuf):
# the time from starting a program to the window manager mapping the frame around its window.
#
# Call startup_map_watch once, then startup_ms COMMAND... for each run.

# Every root-window substructure event, read by this shell as it arrives: the start-up wait blocks in read, so it
# takes no CPU from the program being measured.
startup_map_watch() {
  coproc XEV { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }
  x_pids+=("$XEV_PID")
}

drain_events() {
  while IFS= read -r -t 0.3 -u "${XEV[0]}" _; do :; done
}

# Prints the milliseconds from the start of "$@" to the first MapNotify on the root window of a window that is not
# override-redirect (the window manager mapping the frame around the program's window).
startup_ms() {
  local t0 pid line mapped="" stamp=""
  drain_events
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 &
  pid=$!
  x_pids+=("$pid")
  while IFS= read -r -t 15 -u "${XEV[0]}" line; do
    if [[ $line == MapNotify* ]]; then
      mapped=$EPOCHREALTIME
    elif [ -n "$mapped" ] && [[ $line == *override* ]]; then
      [[ $line == *"override NO"* ]] && { stamp=$mapped; break; }
      mapped=""
    fi
  done
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$stamp" ] || { echo "no window mapped for $*" >&2; return 1; }
  awk -v a="$t0" -v b="$stamp" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}

