#!/usr/bin/env bash
# End-to-end run of teas by name, another infusion and pause, with the real program on a private X server with
# openbox (x_session.sh) and a private session bus with the recording notification service (private_bus.sh):
#   A  "brevolo": a right click on the display opens the context menu; Black tea chosen with the keyboard; closed
#      by the window manager, 240 is saved and the list of teas is not written;
#   B  "brevolo "green TEA" /START": counts Green tea's 2:00 (the title reads [02:00] then [01:59]); Stop; nothing
#      saved;
#   C  "brevolo 0:02 /START": at the alert, "Steep again" picked in the notification closes the alert and counts
#      2 s again, minimised; a second alert and a second notification come; OK ends the program with status 0;
#   D  "brevolo 0:04 /START": P pauses after about a second; the title holds its time, marked paused, for 3 s;
#      P resumes, and the alert comes 4 s plus the time paused after the start, not before.
# Usage: brevolo_teas_e2e.sh BREVOLO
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
settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"
now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Starts the program with the given arguments and a fresh, empty settings folder; sets $pid and $main.
start_program() {
  local name=$1; shift
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  "$brevolo" "$@" >"$x_work/$name.log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
  main=$(x_wait_window_of "$pid" 10) || { fail "$name: no main window"; return 1; }
}

ended() {
  ! kill -0 "$pid" 2>/dev/null
}

title_is() {
  [ "$(x_title "$main")" = "$1" ]
}

# --- A: a tea from the context menu ----------------------------------------------------------------------
if start_program A; then
  wait_until 5 x_is_viewable "$main" >/dev/null
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  # The display's middle: 8 + 96 pixels across and 8 + 32 down in the window.
  eval "$(xdotool getwindowgeometry --shell "$main")"
  xdotool mousemove "$((X + 104))" "$((Y + 40))" click 3
  # The menu is a window of the program's own beside the main window.
  if wait_until 3 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -ge 2 ]"; then
    ok "A: a right click on the display opens a menu"
  else
    fail "A: no menu after a right click on the display"
  fi
  # Green, White, Oolong, Black: the fourth entry.
  xdotool key Down Down Down Down Return
  sleep 0.5
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  wmctrl -ic "$main"
  if wait_until 5 ended; then
    if grep -qx 'Preset=240' "$settings" 2>/dev/null && ! grep -q 'Teas' "$settings"; then
      ok "A: Black tea's 240 saved at exit, the list not written"
    else
      fail "A: settings after choosing Black tea:"; cat "$settings" 2>/dev/null
    fi
  else
    fail "A: the window did not close"
  fi
fi

# --- B: a tea by name on the command line ------------------------------------------------------------------
if start_program B "green TEA" /START; then
  if wait_until 5 title_is "Brevolo - [02:00]" || wait_until 3 title_is "Brevolo - [01:59]"; then
    ok "B: \"green TEA\" counts Green tea's 2:00 ($(x_title "$main"))"
  else
    fail "B: the title reads '$(x_title "$main")'"
  fi
  wait_until 3 title_is "Brevolo - [01:58]" >/dev/null || fail "B: the countdown does not go on"
  kill -TERM "$pid"
  wait_until 5 ended || fail "B: SIGTERM did not end the program"
  if grep -q 'Preset' "$settings" 2>/dev/null; then
    fail "B: a preset from the command line was saved:"; cat "$settings"
  else
    ok "B: nothing saved from the command line's tea"
  fi
fi

# --- C: "Steep again" from the notification -----------------------------------------------------------------
recorder_start "$record" || exit 1
if start_program C 0:02 /START; then
  if wait_until 10 recorded "$record" Notify >/dev/null; then
    alert=$(x_other_window_of "$pid" "$main")
    id=$(recorded_id "$record")
    actions=$(recorded "$record" Notify | head -n1 | "$e2e_python" -c 'import json,sys; print(json.load(sys.stdin)["actions"])')
    ok "C: the notification offers $actions"
    picked=$(now_ms)
    recorder_call InvokeAction "$id" steep-again
    if wait_until 3 sh -c "! xwininfo -id $alert 2>/dev/null | grep -q IsViewable"; then
      ok "C: \"Steep again\" closes the alert"
    else
      fail "C: the alert is still open"
    fi
    if wait_until 3 withdrawn "$record" "$id" >/dev/null; then ok "C: the first notification is withdrawn"; else
      fail "C: the first notification stays"; fi
    if wait_until 3 x_is_iconic "$main"; then ok "C: the main window is minimised again"; else
      fail "C: the main window is $(x_wm_state "$main")"; fi
    if wait_until 6 sh -c "[ \$(grep -c '\"event\": \"Notify\"' '$record') -ge 2 ]"; then
      second=$(now_ms)
      ok "C: a second alert and notification $((second - picked)) ms after \"Steep again\" (2 s counted again)"
      [ $((second - picked)) -ge 1800 ] || fail "C: the second alert came too early"
    else
      fail "C: no second notification"
    fi
    alert=$(x_other_window_of "$pid" "$main")
    if [ -n "$alert" ]; then
      xdotool windowactivate --sync "$alert" >/dev/null 2>&1
      xdotool key Return
    fi
    if wait_until 5 ended; then
      wait "$pid"; status=$?
      if [ "$status" -eq 0 ]; then ok "C: OK ends the program with status 0"; else fail "C: exit status $status"; fi
    else
      fail "C: OK did not end the program"
    fi
  else
    fail "C: no notification"
  fi
fi
recorder_stop

# --- D: pause and resume ----------------------------------------------------------------------------------------
if start_program D 0:04 /START; then
  started=$(now_ms)
  wait_until 5 title_is "Brevolo - [00:03]" >/dev/null || fail "D: no [00:03] in the title: '$(x_title "$main")'"
  xdotool windowactivate --sync "$main" >/dev/null 2>&1
  pressed=$(now_ms)
  xdotool key p
  if wait_until 2 sh -c "xprop -id $main _NET_WM_NAME | grep -q '(paused)'"; then
    held=$(x_title "$main")
    ok "D: P pauses: '$held'"
    sleep 3
    if [ "$(x_title "$main")" = "$held" ]; then ok "D: the title holds '$held' for 3 s"; else
      fail "D: the title moved on to '$(x_title "$main")'"; fi
    x_other_window_of "$pid" "$main" >/dev/null && fail "D: an alert while paused"
    xdotool windowactivate --sync "$main" >/dev/null 2>&1
    resumed=$(now_ms)
    xdotool key p
    paused_for=$((resumed - pressed))
    if wait_until 8 x_other_window_of "$pid" "$main" >/dev/null; then
      alerted=$(now_ms)
      early=$((4000 + paused_for - 400))
      ok "D: the alert came $((alerted - started)) ms after the start, paused about $paused_for ms"
      [ $((alerted - started)) -ge "$early" ] || fail "D: the alert came before 4 s plus the pause"
      [ $((alerted - started)) -le $((4000 + paused_for + 2500)) ] || fail "D: the alert came late"
    else
      fail "D: no alert after resuming"
    fi
    alert=$(x_other_window_of "$pid" "$main")
    xdotool windowactivate --sync "$alert" >/dev/null 2>&1
    xdotool key Return
    wait_until 5 ended || fail "D: OK did not end the program"
  else
    fail "D: P did not pause: '$(x_title "$main")'"
  fi
fi

[ "$failures" -eq 0 ] || { echo "--- record:"; cat "$record" 2>/dev/null; echo "$failures check(s) failed"; exit 1; }
echo "all checks passed"
