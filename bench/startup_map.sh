# shellcheck shell=bash
# Sourced by the start-up measurements on the private X session of tests/e2e/x_session.sh (needs xev and stdbuf):
# the time from starting a program to the window manager mapping the frame around its window.
#
# Call startup_map_watch once, then startup_ms COMMAND... for each run (or drain_events before a start of your own
# and startup_map_next after it).

# Every root-window substructure event, read by this shell as it arrives: the start-up wait blocks in read, so it
# takes no CPU from the program being measured.
startup_map_watch() {
  coproc XEV { exec stdbuf -oL xev -root -event substructure 2>/dev/null; }
  x_pids+=("$XEV_PID")
}

drain_events() {
  while IFS= read -r -t 0.3 -u "${XEV[0]}" _; do :; done
}

# Waits up to LIMIT seconds for the next MapNotify on the root window of a window that is not override-redirect
# (the window manager mapping the frame around a program's window) and sets startup_map_stamp to the moment it was
# read ($EPOCHREALTIME); fails when none came. Not in a subshell: the stamp would come a fork later.
startup_map_stamp=""
startup_map_next() {
  local limit=$1 line mapped=""
  startup_map_stamp=""
  while IFS= read -r -t "$limit" -u "${XEV[0]}" line; do
    if [[ $line == MapNotify* ]]; then
      mapped=$EPOCHREALTIME
    elif [ -n "$mapped" ] && [[ $line == *override* ]]; then
      [[ $line == *"override NO"* ]] && { startup_map_stamp=$mapped; return 0; }
      mapped=""
    fi
  done
  return 1
}

# Prints the milliseconds from the start of "$@" to the window manager mapping the frame around its window.
startup_ms() {
  local t0 pid
  drain_events
  t0=$EPOCHREALTIME
  "$@" >/dev/null 2>&1 &
  pid=$!
  x_pids+=("$pid")
  startup_map_next 15
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$startup_map_stamp" ] || { echo "no window mapped for $*" >&2; return 1; }
  awk -v a="$t0" -v b="$startup_map_stamp" 'BEGIN { printf "%.1f\n", (b - a) * 1000 }'
}
