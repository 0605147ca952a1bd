#!/usr/bin/env bash
# End-to-end run of the real program natively on Wayland: a headless weston with its own runtime folder and
# socket, and a private session bus with the recording notification service (notification_recorder.py).
#
# Usage: brevolo_wayland_e2e.sh BREVOLO
#   A  started without any platform setting on a Wayland session (no DISPLAY), the program opens its window
#      on the Wayland socket;
#   B  "brevolo 0:02 /START" with QT_QPA_PLATFORM=wayland: the window asks to be minimised, its title and the
#      launcher entry's progress follow the countdown, the alert opens a second surface with content, the
#      notification goes out with the alert's texts; a forged ActionInvoked from a connection that does not own
#      the notification service changes nothing; the service's own ActionInvoked for the action ends the program
#      with status 0, the notification is withdrawn, and nothing is saved.
# What the program asks of the compositor is read from the client's protocol log (WAYLAND_DEBUG=1).
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
private_bus_enter "$@"
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=wayland_session.sh
source "$here/wayland_session.sh"

brevolo=$(realpath "${1:?usage: $0 BREVOLO}")
x_required_tools=(weston)
x_require_tools
x_private_folders
private_bus_use
unset DISPLAY QT_QPA_PLATFORM
settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"
record="$x_work/record.jsonl"

dump_logs() {
  echo "--- weston:"; tail -n 20 "$x_work/weston.log"
  echo "--- record:"; cat "$record"
  echo "--- program (last protocol lines):"; tail -n 20 "$x_work/program.log"
}

# Headless weston on a socket of our own, in our own runtime folder.
wayland_session_start || exit 1

# Client requests in the protocol log look like " -> xdg_toplevel@14.set_minimized()".
requested() { grep -E -- "-> $1" "$x_work/program.log"; }

# --- A: no setting at all ----------------------------------------------------------------------------------
XDG_SESSION_TYPE=wayland WAYLAND_DEBUG=1 "$brevolo" >/dev/null 2>"$x_work/program.log" &
pid=$!
x_pids+=("$pid")
if wait_until 10 requested 'xdg_surface@[0-9]+\.get_toplevel' >/dev/null; then
  ok "A: without a platform setting the window opens on Wayland"
else
  fail "A: no Wayland window without a platform setting"
  dump_logs
fi
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null

# --- B: a countdown to the alert, ended from the notification --------------------------------------------
recorder_start "$record" || exit 1
rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
QT_QPA_PLATFORM=wayland WAYLAND_DEBUG=1 "$brevolo" 0:02 /START >/dev/null 2>"$x_work/program.log" &
pid=$!
x_pids+=("$pid")

if wait_until 10 requested 'xdg_toplevel@[0-9]+\.set_minimized\(\)' >/dev/null; then
  ok "B: the window asks to be minimised after Start"
else
  fail "B: no minimise request"
fi
if wait_until 10 requested 'xdg_toplevel@[0-9]+\.set_title\(".*Brevolo - \[00:01\]' >/dev/null; then
  ok "B: the title shows the remaining time"
else
  fail "B: the title never showed 00:01"
fi

# The alert: a second toplevel, and its surface given a buffer.
toplevels() { requested 'xdg_surface@[0-9]+\.get_toplevel' | sed -E 's/.*-> xdg_surface@([0-9]+)\..*/\1/'; }
wait_until 10 sh -c "[ \$(grep -cE -- '-> xdg_surface@[0-9]+\.get_toplevel' '$x_work/program.log') -ge 2 ]"
alert_xdg=$(toplevels | sed -n 2p)
if [ -z "$alert_xdg" ]; then
  fail "B: no alert surface"
else
  # The wl_surface behind the alert's xdg_surface, then a buffer attached to it.
  alert_surface=$(requested "xdg_wm_base@[0-9]+\.get_xdg_surface\(new id xdg_surface@$alert_xdg," |
    sed -E 's/.*wl_surface@([0-9]+)\).*/\1/' | tail -n1)
  if [ -n "$alert_surface" ] && wait_until 5 requested "wl_surface@$alert_surface\.attach\(wl_buffer@" >/dev/null; then
    ok "B: the alert's surface is created and drawn"
  else
    fail "B: the alert's surface (xdg_surface@$alert_xdg, wl_surface@${alert_surface:-?}) never got a buffer"
  fi
fi

if wait_until 5 recorded "$record" Notify >/dev/null; then
  ok "B: a notification went out with the alert"
else
  fail "B: no notification"
fi

record_check "$record" B 2 || failures=$((failures + 1))

id=$(recorded_id "$record")
if [ -n "$id" ]; then
  # A signal with the right id and key, but from a connection that does not own the service's name.
  recorder_call Forge "$id" ok
  sleep 1
  if kill -0 "$pid" 2>/dev/null; then
    ok "B: an ActionInvoked from another sender is ignored"
  else
    fail "B: a forged ActionInvoked ended the program"
  fi
  recorder_call InvokeAction "$id" ok
fi
if wait_until 10 sh -c "! kill -0 $pid 2>/dev/null"; then
  wait "$pid"
  status=$?
  if [ "$status" -eq 0 ]; then
    ok "B: the notification's action ends the program with status 0"
  else
    fail "B: the program ended with status $status"
  fi
else
  fail "B: the notification's action did not end the program"
  kill "$pid" 2>/dev/null
fi
if wait_until 3 withdrawn "$record" "${id:-0}"; then
  ok "B: the notification is withdrawn when the alert closes"
else
  fail "B: the notification was not withdrawn"
fi
if [ -f "$settings" ] && grep -q '^Preset=' "$settings"; then
  fail "B: a preset from the command line was saved"
else
  ok "B: no preset saved"
fi
if grep -q 'xdg_activation_v1' "$x_work/program.log"; then
  echo "note: the compositor offers xdg_activation_v1"
else
  echo "note: the compositor offers no xdg_activation_v1; the alert's activation request is dropped"
fi

[ "$failures" -eq 0 ] || { dump_logs; echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
