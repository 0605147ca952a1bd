#!/usr/bin/env bash
# CPU time and wake-ups of brevolo while it counts down, side by side with a stock Qt window that ticks and retitles
# itself the same way (bench/baseline/ticking_lcd_window), on a private Xvfb with openbox. A measurement run by hand,
# not a test.
#
# Usage: bench/measure_countdown_cpu.sh [-r ROUNDS] [-s SECONDS] [-b OTHER_BREVOLO] BREVOLO TICKING_LCD_WINDOW
#   e.g. bench/measure_countdown_cpu.sh build/app/brevolo build/bench/baseline/ticking_lcd_window
# -b adds a second brevolo (another build, say the one before a change), counting, to the same rounds.
# Build both in Release or RelWithDebInfo, without sanitizers. Needs Xvfb, openbox, xdotool, wmctrl.
#
# Each round starts "brevolo 5:00 /START", the stock window, and an idle brevolo (no countdown: its 200 ms tick
# alone), one after the other. Each is left 4 s to settle (start-up and Start's pause are not counted), then the
# CPU time of all its threads is read from /proc/PID/task/*/schedstat (nanoseconds, exact, no sampling) before and
# after SECONDS of counting. Printed per program: CPU milliseconds per minute of counting and wake-ups per second
# (times a thread was put on a CPU), the medians over the rounds, then the ratios.
set -uo pipefail

rounds=5
seconds=30
other=""
while getopts "r:s:b:" option; do
  case $option in
    r) rounds=$OPTARG ;;
    s) seconds=$OPTARG ;;
    b) other=$(realpath "$OPTARG") ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
usage="usage: $0 [-r ROUNDS] [-s SECONDS] [-b OTHER_BREVOLO] BREVOLO TICKING_LCD_WINDOW"
brevolo=$(realpath "${1:?$usage}")
ticking=$(realpath "${2:?$usage}")
[ "$seconds" -le 280 ] || { echo "SECONDS must stay below the 5:00 countdown" >&2; exit 2; }

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../tests/e2e/x_session.sh
source "$here/../tests/e2e/x_session.sh"
x_require_tools
x_session_start || exit 1

# Prints "cpu-ns wakeups" summed over every thread of PID.
thread_totals() {
  cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ ns += $1; runs += $3 } END { printf "%d %d\n", ns, runs }'
}

# Runs "$@" for SECONDS after 4 s of settling; prints "ms-per-minute wakeups-per-second".
measure() {
  local pid before_ns before_runs after_ns after_runs
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  "$@" >/dev/null 2>&1 &
  pid=$!
  x_pids+=("$pid")
  sleep 4
  kill -0 "$pid" 2>/dev/null || { echo "$* ended early" >&2; return 1; }
  read -r before_ns before_runs < <(thread_totals "$pid")
  sleep "$seconds"
  read -r after_ns after_runs < <(thread_totals "$pid")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  awk -v ns=$((after_ns - before_ns)) -v runs=$((after_runs - before_runs)) -v s="$seconds" \
    'BEGIN { printf "%.2f %.2f\n", ns / 1e6 * 60 / s, runs / s }'
}

median() { sort -g | awk '{ v[NR] = $1 } END { printf "%.1f", (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); Qt $(qtpaths6 --qt-version 2>/dev/null || echo '?')"
echo "brevolo: $brevolo"
echo "stock:   $ticking"
[ -n "$other" ] && echo "other:   $other"
echo "$rounds rounds of $seconds s each"

names=(counting stock idle)
[ -n "$other" ] && names+=(other)
for name in "${names[@]}"; do : >"$x_work/$name.cpu"; : >"$x_work/$name.wake"; done
for ((round = 0; round < rounds; round++)); do
  for name in "${names[@]}"; do
    case $name in
      counting) out=$(measure "$brevolo" 5:00 /START) ;;
      stock) out=$(measure "$ticking" 300) ;;
      idle) out=$(measure "$brevolo") ;;
      other) out=$(measure "$other" 5:00 /START) ;;
    esac || exit 1
    read -r cpu wake <<<"$out"
    echo "$cpu" >>"$x_work/$name.cpu"
    echo "$wake" >>"$x_work/$name.wake"
  done
done

echo
echo "CPU per minute (ms) and wake-ups per second, medians:"
declare -A cpu_median
for name in "${names[@]}"; do
  cpu_median[$name]=$(median <"$x_work/$name.cpu")
  printf '  %-30s %6s ms/min  %5s wake-ups/s   (all: %s)\n' \
    "$(case $name in counting) echo "brevolo 5:00 /START, counting" ;; stock) echo "ticking_lcd_window" ;;
         idle) echo "brevolo idle" ;; other) echo "other brevolo, counting" ;; esac)" \
    "${cpu_median[$name]}" "$(median <"$x_work/$name.wake")" "$(sort -g "$x_work/$name.cpu" | tr '\n' ' ')"
done
awk -v c="${cpu_median[counting]}" -v s="${cpu_median[stock]}" \
  'BEGIN { printf "  counting / stock: %.2f; counting: %.1f ms per minute (target <= 50)\n", c / s, c }'
if [ -n "$other" ]; then
  awk -v c="${cpu_median[counting]}" -v o="${cpu_median[other]}" 'BEGIN { printf "  counting / other: %.2f\n", c / o }'
fi
