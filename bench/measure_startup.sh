#!/usr/bin/env bash
# Start-up time, peak memory and countdown CPU time of brevolo, side by side with two stock Qt windows
# (bench/baseline): one with the same kinds of widgets as brevolo's main window, and a bare QLCDNumber window. On a
# private Xvfb with openbox. A measurement run by hand, not a test.
#
# Usage: bench/measure_startup.sh [-n RUNS] [-m MEMORY-RUNS] [-c COUNTDOWN-SECONDS] [-b OTHER_BREVOLO] [-s] [-p]
#                                 [-l BUILD-DIR] BREVOLO SAME_WIDGETS_WINDOW BARE_LCD_WINDOW
#   e.g. bench/measure_startup.sh build/app/brevolo build/bench/baseline/same_widgets_window \
#          build/bench/baseline/bare_lcd_window
# -b adds a second brevolo (another build, say the one before a change) to every measurement, in the same runs.
# -s runs everything on a private session bus, as on a desktop. Without one (the default), Qt's accessibility
# bridge in every program makes libdbus autolaunch a bus (dbus-launch) at each start, and waits for it: 4-20 ms
# of each start-up, in brevolo and in the stock windows alike, and most of the runs' spread.
# -p (as root) runs it all in a scheduling group of its own with a raised weight, so that other work on a shared
# machine (each session in a group of its own) disturbs it less: the start-up times then come close to an idle
# machine's, where without -p they include the waits for a CPU. The load is printed either way.
# -l measures beside a compile (bench/compile_beside.sh, with the flags of BUILD-DIR/compile_commands.json), which
# keeps a CPU busy the whole time, in a scheduling group of its own as a developer's compile would be.
# Build them all in Release or RelWithDebInfo, without sanitizers. Needs Xvfb, openbox, xdotool, wmctrl, xev
# (x11-utils) and GNU time (/usr/bin/time, package "time").
#
# Start-up: the time from starting the process to the window manager mapping its frame window (MapNotify on the
# root window, seen by xev), RUNS times each after one warm-up run, the programs taking turns.
# Memory: peak resident set size (GNU time's %M) of a whole run: brevolo idle and closed, brevolo "0:01 /START" to
# the alert and OK, each stock window shown and closed.
# CPU: user + system time of "brevolo S:00 /START" counting down to the alert, dismissed with OK at once.
set -uo pipefail

runs=20
memory_runs=5
countdown=60
other=""
session_bus=""
raised=""
load_build=""
arguments=("$@")
while getopts "n:m:c:b:spl:" option; do
  case $option in
    n) runs=$OPTARG ;;
    m) memory_runs=$OPTARG ;;
    c) countdown=$OPTARG ;;
    b) other=$(realpath "$OPTARG") ;;
    s) session_bus=yes ;;
    p) raised=yes ;;
    l) load_build=$(realpath "$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
usage="usage: $0 [-n RUNS] [-m MEMORY-RUNS] [-c SECONDS] [-b OTHER_BREVOLO] [-s] [-p] [-l BUILD-DIR] BREVOLO SAME_WIDGETS_WINDOW BARE_LCD_WINDOW"
brevolo=$(realpath "${1:?$usage}")
same=$(realpath "${2:?$usage}")
bare=$(realpath "${3:?$usage}")

# The programs measured, by the names the results give them.
names=(brevolo)
declare -A program=([brevolo]=$brevolo [same_widgets]=$same [bare_lcd]=$bare)
if [ -n "$other" ]; then
  names+=(other_brevolo)
  program[other_brevolo]=$other
fi
names+=(same_widgets bare_lcd)

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
if [ -n "$raised" ] && [ -z "${BREVOLO_MEASURE_RAISED:-}" ]; then
  # A new session is a new scheduling group (autogroup), whose weight is raised from within.
  BREVOLO_MEASURE_RAISED=1 exec setsid --wait bash "$0" "${arguments[@]}"
fi
[ -n "$raised" ] && { echo -15 >/proc/self/autogroup || echo "could not raise the scheduling group's weight" >&2; }
# The same private X session as the end-to-end test.
# shellcheck source=../tests/e2e/x_session.sh
source "$here/../tests/e2e/x_session.sh"
x_require_tools xev /usr/bin/time stdbuf
if [ -n "$session_bus" ]; then
  # shellcheck source=../tests/e2e/private_bus.sh
  source "$here/../tests/e2e/private_bus.sh"
  # Runs this script again inside dbus-run-session; returns at once in that inner run.
  private_bus_enter "${arguments[@]}"
fi
x_session_start || exit 1
[ -n "$session_bus" ] && private_bus_use

# shellcheck source=startup_map.sh
source "$here/startup_map.sh"
startup_map_watch
if [ -n "$load_build" ]; then
  # shellcheck source=compile_beside.sh
  source "$here/compile_beside.sh"
  # A session of its own, as a compile started from another terminal: its own scheduling group.
  compile_beside_start "$load_build" || exit 1
  trap 'compile_beside_stop; x_session_stop' EXIT
  sleep 2
fi

# median min p25 p75 max of the numbers on standard input, with DIGITS decimals (default 1).
stats() {
  sort -g | awk -v d="${1:-1}" '{ v[NR] = $1 }
    END {
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      p25 = v[int((NR - 1) * 0.25) + 1]; p75 = v[int((NR - 1) * 0.75) + 1]
      printf "median %.*f  min %.*f  p25 %.*f  p75 %.*f  max %.*f  (n=%d)\n", d, m, d, v[1], d, p25, d, p75, d, v[NR], NR
    }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
echo "session bus: ${session_bus:+private, }${DBUS_SESSION_BUS_ADDRESS:-none (autolaunched by each program)}"
echo "scheduling group: $(cat /proc/self/autogroup)"
if [ -n "$load_build" ]; then
  echo "load beside: compiles (g++ -O2) of $(sed 's/.* -c //; s/ -o .*//' "$compile_beside_folder/command"), one after the other"
else
  echo "load beside: none of ours"
fi
for name in "${names[@]}"; do
  printf '%-14s %s\n' "$name:" "${program[$name]}"
done

# --- start-up --------------------------------------------------------------------------------------------------
echo
echo "start-up to mapped window, $runs runs each (ms):"
settings_reset() { rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"; }
settings_reset
declare -A start_median
for name in "${names[@]}"; do
  startup_ms "${program[$name]}" >/dev/null   # warm-up: caches, page cache
  : >"$x_work/$name.ms"
done
for ((i = 0; i < runs; i++)); do
  for name in "${names[@]}"; do
    startup_ms "${program[$name]}" >>"$x_work/$name.ms" || exit 1
    sleep 0.2
  done
done
for name in "${names[@]}"; do
  start_median[$name]=$(median <"$x_work/$name.ms")
  printf '  %-14s %s\n' "$name" "$(stats <"$x_work/$name.ms")"
done
ratio() {
  awk -v x="$1" -v y="$2" -v a="${start_median[$1]}" -v b="${start_median[$2]}" -v t="$3" \
    'BEGIN { printf "  ratio of medians %s / %s: %.3f%s\n", x, y, a / b, t }'
}
for name in "${names[@]}"; do
  [[ $name == *brevolo ]] || continue
  ratio "$name" same_widgets " (target <= 1.05)"
  ratio "$name" bare_lcd ""
done
[ -n "$other" ] && ratio brevolo other_brevolo ""

# --- peak memory ------------------------------------------------------------------------------------------------
# Runs "$@" under GNU time until it has shown its window, then ends it the way WHEN says:
#   close  - the window manager closes the first window;
#   alert  - waits for a second window (the alert), activates it and presses Return.
# Prints "peak-kB user-s system-s".
timed_run() {
  local how=$1 limit=$2; shift 2
  local report="$x_work/time.out" timepid pid main alert
  /usr/bin/time -f '%M %U %S' -o "$report" "$@" >/dev/null 2>&1 &
  timepid=$!
  x_pids+=("$timepid")
  wait_until 10 pgrep -P "$timepid" >/dev/null || { echo "no process" >&2; return 1; }
  pid=$(pgrep -P "$timepid")
  main=$(x_wait_window_of "$pid" 15) || { echo "no window" >&2; return 1; }
  case $how in
    close)
      sleep 0.5
      wmctrl -i -c "$main"
      ;;
    alert)
      # Poll slowly while a long countdown runs.
      [ "$limit" -gt 10 ] && sleep $((limit - 17))
      wait_until "$limit" x_other_window_of "$pid" "$main" >/dev/null || { echo "no alert" >&2; return 1; }
      alert=$(x_other_window_of "$pid" "$main")
      wait_until 3 x_is_viewable "$alert"
      wait_until 3 x_is_active "$alert"
      sleep 0.3
      xdotool windowactivate --sync "$alert" >/dev/null 2>&1
      xdotool key Return
      ;;
  esac
  wait_until 10 sh -c "! kill -0 $timepid 2>/dev/null" || { echo "did not end" >&2; return 1; }
  wait "$timepid" 2>/dev/null
  cat "$report"
}

echo
echo "peak resident memory, $memory_runs runs each (MB = 1024 kB):"
memory_cases=("brevolo idle, closed")
[ -n "$other" ] && memory_cases+=("other_brevolo idle, closed")
memory_cases+=("brevolo 0:01 /START, OK")
[ -n "$other" ] && memory_cases+=("other_brevolo 0:01 /START, OK")
memory_cases+=("same_widgets, closed" "bare_lcd, closed")
for what in "${memory_cases[@]}"; do
  : >"$x_work/rss"
  : >"$x_work/cpu"
  name=${what%% *}
  name=${name%,}
  for ((i = 0; i < memory_runs; i++)); do
    settings_reset
    case $what in
      *"0:01 /START, OK") out=$(timed_run alert 10 "${program[$name]}" 0:01 /START) ;;
      *) out=$(timed_run close 0 "${program[$name]}") ;;
    esac || exit 1
    read -r kb user sys <<<"$out"
    awk -v k="$kb" 'BEGIN { printf "%.2f\n", k / 1024 }' >>"$x_work/rss"
    awk -v u="$user" -v s="$sys" 'BEGIN { printf "%.2f\n", u + s }' >>"$x_work/cpu"
  done
  target=""
  [ "$what" = "brevolo idle, closed" ] && target=" (target <= 29.5)"
  printf '  %-30s peak RSS MB: %s%s\n' "$what" "$(stats 2 <"$x_work/rss")" "$target"
  printf '  %-30s CPU s:       %s\n' "" "$(stats 2 <"$x_work/cpu")"
done

# --- CPU time of a countdown ------------------------------------------------------------------------------------
if [ "$countdown" -gt 0 ]; then
  echo
  minutes=$((countdown / 60)); seconds=$((countdown % 60))
  preset=$(printf '%d:%02d' "$minutes" "$seconds")
  for name in "${names[@]}"; do
    [[ $name == *brevolo ]] || continue
    echo "CPU time of '$name $preset /START' to the alert and OK:"
    settings_reset
    out=$(timed_run alert $((countdown + 15)) "${program[$name]}" "$preset" /START) || exit 1
    read -r kb user sys <<<"$out"
    awk -v u="$user" -v s="$sys" -v k="$kb" \
      'BEGIN { printf "  user %.2f s + system %.2f s = %.2f s (target < 0.20); peak RSS %.2f MB\n", u, s, u + s, k / 1024 }'
  done
fi
