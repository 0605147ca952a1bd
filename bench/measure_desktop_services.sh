#!/usr/bin/env bash
# Start-up on Wayland beside X11, the cost of a session bus at start, and the peak memory of a run that sends the
# alert's notification. A measurement run by hand, not a test.
#
# Usage: bench/measure_desktop_services.sh [-n RUNS] BREVOLO
# Build in Release or RelWithDebInfo, without sanitizers. Needs what the end-to-end tests need: Xvfb, openbox,
# xdotool, wmctrl, xev, weston, dbus-run-session, Python's D-Bus bindings, GNU time.
#
# Start-up, RUNS times each after a warm-up, the variants alternating:
#   X11        from starting the process to openbox mapping its frame (MapNotify on the root window, seen by xev);
#              once with no session bus, once on the private bus with the recording notification service;
#   Wayland    from starting the process to its first buffer attached to a surface, read from the client's protocol
#              log (WAYLAND_DEBUG=1, whose stamps are microseconds of the real-time clock modulo 2^32) on a headless
#              weston; the logging itself costs the client some time, so this errs on the slow side.
# Memory: GNU time's peak RSS of "brevolo 0:01 /START" to the alert and OK, with the notification sent (recording
# service on the bus) and with no bus.
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=../tests/e2e/private_bus.sh
source "$here/../tests/e2e/private_bus.sh"
private_bus_enter "$@"

runs=15
while getopts "n:" option; do
  case $option in
    n) runs=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
# shellcheck source=../tests/e2e/x_session.sh
source "$here/../tests/e2e/x_session.sh"
brevolo=$(realpath "${1:?usage: $0 [-n RUNS] BREVOLO}")
x_require_tools xev weston /usr/bin/time stdbuf
x_session_start || exit 1
# The recording service joins the private bus; each run below chooses the bus or none.
private_bus_use
bus=$BREVOLO_E2E_BUS

export WAYLAND_DISPLAY="brevolo-bench-$$"
weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
  >"$x_work/weston.log" 2>&1 &
x_pids+=($!)
wait_until 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY" || { echo "weston did not start"; exit 1; }

recorder_start "$x_work/record.jsonl" || exit 1
# shellcheck source=startup_map.sh
source "$here/startup_map.sh"
startup_map_watch

# X11: milliseconds to the frame's mapping. BUS: "none" or "private".
x11_ms() {
  if [ "$1" = private ]; then
    startup_ms env DBUS_SESSION_BUS_ADDRESS="$bus" QT_QPA_PLATFORM=xcb "$brevolo"
  else
    startup_ms env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb "$brevolo"
  fi
}

# Wayland: milliseconds to the first buffer attached to a surface.
wayland_ms() {
  local t0 pid log="$x_work/wayland.log" line=""
  t0=$EPOCHREALTIME
  env -u DISPLAY -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$brevolo" >/dev/null 2>"$log" &
  pid=$!
  wait_until 15 grep -qE -- '-> wl_surface@[0-9]+\.attach\(wl_buffer@' "$log"
  line=$(grep -m1 -E -- '-> wl_surface@[0-9]+\.attach\(wl_buffer@' "$log")
  kill "$pid" 2>/dev/null
  wait "$pid" 2>/dev/null
  [ -n "$line" ] || return 1
  # "[ 671635.886]  -> ...": microseconds modulo 2^32 as milliseconds with three decimals.
  awk -v a="$t0" -v l="$line" 'BEGIN {
      sub(/^\[ */, "", l); sub(/\].*/, "", l)
      start = (a * 1000000) % 4294967296; frame = l * 1000
      d = frame - start; if (d < 0) d += 4294967296
      printf "%.1f\n", d / 1000 }'
}

stats() {
  sort -g | awk '{ v[NR] = $1 }
    END {
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "median %.1f  min %.1f  max %.1f  (n=%d)\n", m, v[1], v[NR], NR
    }'
}

echo "machine: $(nproc) cores, load $(cut -d' ' -f1-3 /proc/loadavg); $(weston --version)"
echo
echo "start-up to the first shown frame, $runs runs each (ms):"
x11_ms none >/dev/null; x11_ms private >/dev/null; wayland_ms >/dev/null   # warm-up
: >"$x_work/x11.ms"; : >"$x_work/x11bus.ms"; : >"$x_work/wayland.ms"
for ((i = 0; i < runs; i++)); do
  x11_ms none >>"$x_work/x11.ms" || echo "X11 run failed" >&2
  x11_ms private >>"$x_work/x11bus.ms" || echo "X11 run on the bus failed" >&2
  wayland_ms >>"$x_work/wayland.ms" || echo "Wayland run failed" >&2
done
printf '  X11, no session bus          %s\n' "$(stats <"$x_work/x11.ms")"
printf '  X11, private session bus     %s\n' "$(stats <"$x_work/x11bus.ms")"
printf '  Wayland (weston, headless)   %s\n' "$(stats <"$x_work/wayland.ms")"
echo "  Update signals and notifications seen on the bus during these runs: $(wc -l <"$x_work/record.jsonl")"

# Peak RSS of "0:01 /START" to the alert, OK pressed there; BUS: "none" or "private".
alert_rss_kb() {
  local report="$x_work/time.out" timepid pid main alert
  if [ "$1" = private ]; then
    DBUS_SESSION_BUS_ADDRESS=$bus QT_QPA_PLATFORM=xcb /usr/bin/time -f '%M' -o "$report" "$brevolo" 0:01 /START \
      >/dev/null 2>&1 &
  else
    env -u DBUS_SESSION_BUS_ADDRESS QT_QPA_PLATFORM=xcb /usr/bin/time -f '%M' -o "$report" "$brevolo" 0:01 /START \
      >/dev/null 2>&1 &
  fi
  timepid=$!
  wait_until 10 pgrep -P "$timepid" >/dev/null || return 1
  pid=$(pgrep -P "$timepid")
  main=$(x_wait_window_of "$pid" 15) || return 1
  wait_until 10 x_other_window_of "$pid" "$main" >/dev/null || return 1
  alert=$(x_other_window_of "$pid" "$main")
  wait_until 3 x_is_active "$alert"
  [ "$1" = private ] && wait_until 3 recorded "$x_work/record.jsonl" Notify >/dev/null
  sleep 0.3
  xdotool windowactivate --sync "$alert" >/dev/null 2>&1
  xdotool key Return
  wait "$timepid" 2>/dev/null
  cat "$report"
}

echo
echo "peak resident memory of 'brevolo 0:01 /START' to the alert and OK, 3 runs each (MB = 1024 kB):"
for variant in private none; do
  : >"$x_work/rss"
  : >"$x_work/record.jsonl"
  for i in 1 2 3; do
    kb=$(alert_rss_kb "$variant") || { echo "run failed" >&2; continue; }
    awk -v k="$kb" 'BEGIN { printf "%.2f\n", k / 1024 }' >>"$x_work/rss"
  done
  case $variant in
    private) label="notification sent ($(recorded "$x_work/record.jsonl" Notify | wc -l) recorded)" ;;
    none) label="no session bus" ;;
  esac
  printf '  %-34s %s\n' "$label" "$(stats <"$x_work/rss")"
done
