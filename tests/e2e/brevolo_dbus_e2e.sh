#!/usr/bin/env bash
# End-to-end run of the real program on a private X server with openbox (x_session.sh) and a private session bus
# (private_bus.sh), checking what it says on the bus.
#
# Usage: brevolo_dbus_e2e.sh BREVOLO
#   A  "brevolo 0:02 /START" with the recording notification service: launcher-entry progress while counting and
#      cleared at the end, one notification with the alert's texts when the alert shows, OK ends the program with
#      status 0 and withdraws the notification;
#   B  the same with no notification service on the bus and no sound server at all: the alert shows, OK ends the
#      program with status 0.
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
private_bus_enter "$@"
# shellcheck source=x_session.sh
source "$here/x_session.sh"

brevolo=$(realpath "${1:?usage: $0 BREVOLO}")
x_require_tools
x_session_start || exit 1
private_bus_use
record="$x_work/record.jsonl"

# Runs "brevolo 0:02 /START" to the alert and presses OK there; LABEL marks the output. Sets $pid.
countdown_to_ok() {
  local label=$1 main alert status
  "$brevolo" 0:02 /START >"$x_work/program.log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
  main=$(x_wait_window_of "$pid" 10) || { fail "$label: no main window"; return; }
  if ! wait_until 10 x_other_window_of "$pid" "$main" >/dev/null; then
    fail "$label: no alert window"
    return
  fi
  alert=$(x_other_window_of "$pid" "$main")
  if wait_until 3 x_is_active "$alert"; then
    ok "$label: the alert shows and has the focus"
  else
    fail "$label: the alert is not the active window"
  fi
  # Let the asynchronous notification arrive before the alert closes.
  [ -n "$recorder_pid" ] && wait_until 3 recorded "$record" Notify >/dev/null
  xdotool windowactivate --sync "$alert" >/dev/null 2>&1
  xdotool key Return
  if wait_until 5 sh -c "! kill -0 $pid 2>/dev/null"; then
    wait "$pid"
    status=$?
    if [ "$status" -eq 0 ]; then
      ok "$label: OK ends the program with status 0"
    else
      fail "$label: the program ended with status $status"
    fi
  else
    fail "$label: OK did not end the program"
    kill "$pid" 2>/dev/null
  fi
}

# --- A: with the recording notification service ----------------------------------------------------------
recorder_start "$record" || exit 1
countdown_to_ok A
record_check "$record" A 2 || failures=$((failures + 1))
id=$(recorded_id "$record")
if [ -n "$id" ] && wait_until 3 withdrawn "$record" "$id"; then
  ok "A: the notification is withdrawn after OK"
else
  fail "A: the notification was not withdrawn"
fi
recorder_stop

# --- B: nobody serves notifications or sound ----------------------------------------------------------------
: >"$record"
if ! command -v pactl >/dev/null; then
  echo "note: no pactl to ask whether a sound server answers"
elif pactl info >/dev/null 2>&1; then
  fail "B: a sound server answers: $(pactl info 2>&1 | head -n1)"
else
  ok "B: no sound server answers"
fi
countdown_to_ok B
if grep -qi "dbus\|notif" "$x_work/program.log"; then
  fail "B: the program wrote about the bus:"; cat "$x_work/program.log"
else
  ok "B: nothing about the missing service"
fi

[ "$failures" -eq 0 ] || { echo "--- record:"; cat "$record"; echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
