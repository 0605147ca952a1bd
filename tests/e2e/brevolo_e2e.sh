#!/usr/bin/env bash
# End-to-end run of the real program on a private X server with a real window manager (Xvfb + openbox):
#   A  "brevolo 0:02 /START": minimised at once, remaining time in the title, alert on top and focused at the
#      end with its chime heard on a private sound server (sound_server.sh), the main window restored behind it
#      with its caption, OK ends the program and the chime, nothing saved;
#   B  "brevolo": idle window, Page Up twice, closed by the window manager, 210 saved;
#   C  "brevolo 0:30 /START": the window manager's close request is refused while counting;
#   D  "brevolo": Page Up, then kill -TERM: the program ends by the signal after saving 195;
#   E  "brevolo": F1 opens the About box centred over the main window, frame over frame; Escape closes it;
#   F  "brevolo", kill -TERM while it starts, at moments spread over most of the time its window takes to appear:
#      it ends by the signal every time.
# Usage: brevolo_e2e.sh PATH-TO-BREVOLO SHORT-VERSION PATH-TO-X-ATTENTION-WATCH PATH-TO-CHIME-LISTEN   (e.g. 2.1)
# Exit status 77 (skipped) when Xvfb, openbox, xdotool, wmctrl, ImageMagick's import, the X utilities or PulseAudio
# are missing.
set -uo pipefail

usage="usage: $0 PATH-TO-BREVOLO SHORT-VERSION PATH-TO-X-ATTENTION-WATCH PATH-TO-CHIME-LISTEN"
brevolo=${1:?$usage}
version=${2:?$usage}
attention_watch=${3:?$usage}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=sound_server.sh
source "$here/sound_server.sh"
sound_listen=${4:?$usage}

x_require_tools import "${sound_tools[@]}"
x_session_start || exit 1
sound_server_start || exit 1

caption="Brevolo $version"
# Each window shows its caption alone; the main window, while counting, shows the application title
# "Brevolo - [mm:ss]" instead, so the task bar carries the remaining time.
idle_title="$caption"
settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"

# shellcheck source=program_checks.sh
source "$here/program_checks.sh"
fail_details() { if [ -f "$settings" ]; then echo "--- $settings:"; cat "$settings"; fi; }

# Starts the program with the given arguments and a fresh, empty settings folder; sets $pid and $run_log.
start_program() {
  local name=$1; shift
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  run_log="$x_work/$name.log"
  "$brevolo" "$@" >"$run_log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
}

# Waits (bounded) for the program to end and checks its exit status.
expect_exit_status() {
  local expected=$1 status
  wait_until 10 sh -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end"
  wait "$pid"; status=$?
  [ "$status" -eq "$expected" ] || fail "exit status $status, expected $expected"
  ok "exit status $status"
}

title_is() { [ "$(x_title "$1")" = "$2" ]; }

title_counts() { x_title "$1" | grep -Eq "^Brevolo - \[[0-9]{2}:[0-9]{2}\]\$"; }

# Starts x_attention_watch; every attention request of a window created from now on goes to $attention_log.
watch_attention() {
  attention_log="$x_work/attention.log"
  "$attention_watch" >"$attention_log" 2>&1 &
  x_pids+=($!)
  wait_until 5 grep -qx ready "$attention_log" || fail "x_attention_watch did not start: $(cat "$attention_log")"
}

# --- Run A: a two-second countdown from the command line -------------------------------------------------------
echo "# run A: brevolo 0:02 /START"
watch_attention
sound_record_start "$x_work/run-a.s16" || fail "the sound server's output cannot be recorded"
start_program run-a 0:02 /START
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
shown_ms=$(now_ms)
ok "main window $main appeared"

wait_until 2 x_is_iconic "$main" || fail "main window not minimised (WM_STATE: $(x_wm_state "$main"))"
x_has_net_state "$main" _NET_WM_STATE_HIDDEN || fail "minimised window lacks _NET_WM_STATE_HIDDEN"
ok "main window minimised after $(($(now_ms) - shown_ms)) ms"

# The audio stack comes with the sound plugin, which only the alert opens.
loaded() { grep -q "$1" "/proc/$pid/maps"; }
if loaded libbrevolo_sound.so || loaded libQt6Multimedia; then
  fail "the sound plugin was loaded before the alert"
fi
ok "no sound plugin while counting"

wait_until 2 title_counts "$main" || fail "title does not show the remaining time: '$(x_title "$main")'"
ok "title while counting: '$(x_title "$main")'"

wait_until 8 x_other_window_of "$pid" "$main" >/dev/null || fail "no alert window appeared"
alert=$(x_other_window_of "$pid" "$main")
alert_ms=$(now_ms)
# The countdown runs two seconds from the start, which comes after the window was shown.
[ $((alert_ms - shown_ms)) -ge 1500 ] || fail "alert after only $((alert_ms - shown_ms)) ms"
ok "alert window $alert appeared $((alert_ms - shown_ms)) ms after the main window"

wait_until 3 x_is_viewable "$alert" || fail "alert window not mapped"
mapped_ms=$(now_ms)
x_has_net_state "$alert" _NET_WM_STATE_ABOVE || fail "alert window not on top: $(xprop -id "$alert" _NET_WM_STATE)"
ok "alert window mapped and on top"
loaded libbrevolo_sound.so || fail "the alert did not open the sound plugin"
ok "the alert opened the sound plugin"
wait_until 3 x_is_active "$alert" || fail "alert window not focused (active: $(xdotool getactivewindow 2>&1))"
ok "alert window has the focus"
wait_until 2 title_is "$alert" "$caption" || fail "alert title '$(x_title "$alert")', not the caption '$caption'"
# The countdown is over: the main window, restored behind the alert, shows its caption again.
[ "$(x_title "$main")" = "$caption" ] || fail "main window title '$(x_title "$main")' under the alert"
ok "alert title is the caption '$caption'; so is the main window's"
wait_until 2 sh -c "xprop -id $main WM_STATE | grep -q 'window state: Normal'" || fail "main window not restored"
ok "main window restored behind the alert"

# The restored main window may ask for the focus once more while the alert opens; the program hands it back to
# the alert. Return goes to whichever window has the focus, so press it only once the alert has kept it.
sleep 0.5
wait_until 3 x_is_active "$alert" || fail "alert window lost the focus (active: $(xdotool getactivewindow 2>&1))"
# Past the program's wait for the focus: the alert got it, so no window may have asked for attention meanwhile,
# not even for a moment.
sleep 0.3
! grep -q '^attention' "$attention_log" || fail "a window asked for attention: $(cat "$attention_log")"
ok "the focused alert asked for no attention"
sound_wait_chime || fail "no sound heard from the alert"
ok_ms=$(now_ms)
xdotool key Return
expect_exit_status 0
sound_record_check "$mapped_ms" "$ok_ms" || fail "the chime was not heard as it should be"
ok "the chime was heard with the alert and ended with OK"
if [ -f "$settings" ] && grep -q '^Preset=' "$settings"; then
  fail "a preset from the command line was saved"
fi
ok "no preset saved"

# --- Run B: idle window, two steps up, closed by the window manager --------------------------------------------
echo "# run B: brevolo"
start_program run-b
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
wait_until 3 title_is "$main" "$idle_title" || fail "idle title '$(x_title "$main")', expected '$idle_title'"
ok "idle title '$idle_title'"
wait_until 3 x_is_viewable "$main" || fail "main window not mapped"
[ "$(x_wm_state "$main")" = Normal ] || fail "idle window is $(x_wm_state "$main")"
ok "idle window shown, not minimised"

xdotool windowactivate --sync "$main" >/dev/null 2>&1
wait_until 3 x_is_active "$main" || fail "main window did not take the focus"
for step in 1 2; do
  x_key_and_wait_for_change "$main" Prior 3 || fail "the display did not change on Page Up $step"
done
kill -0 "$pid" 2>/dev/null || fail "the program ended on Page Up"
wmctrl -i -c "$main"
expect_exit_status 0
[ -f "$settings" ] || fail "no settings file written"
grep -qx 'Preset=210' "$settings" || fail "Preset=210 not saved"
ok "Preset=210 saved"

# --- Run C: closing is refused while the countdown runs --------------------------------------------------------
echo "# run C: brevolo 0:30 /START, close requested"
start_program run-c 0:30 /START
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
wait_until 2 title_counts "$main" || fail "countdown did not start: '$(x_title "$main")'"
wmctrl -i -c "$main"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "the program ended on a close request while counting"
x_windows_of "$pid" | grep -q . || fail "the main window went away"
ok "close refused while counting"
kill "$pid"
wait "$pid" 2>/dev/null

# --- Run D: the session ends the idle program with SIGTERM: the preset is saved on the way out -----------------
echo "# run D: brevolo, Page Up, kill -TERM"
start_program run-d
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
wait_until 3 title_is "$main" "$idle_title" || fail "idle title '$(x_title "$main")', expected '$idle_title'"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
wait_until 3 x_is_active "$main" || fail "main window did not take the focus"
x_key_and_wait_for_change "$main" Prior 3 || fail "the display did not change on Page Up"
kill -TERM "$pid"
# Ended by the signal once the window has been destroyed, as a shell expects of a program that takes SIGTERM.
expect_exit_status 143
grep -qx 'Preset=195' "$settings" 2>/dev/null || fail "Preset=195 not saved on SIGTERM"
ok "Preset=195 saved on SIGTERM"

# --- Run E: the About box, centred over the main window with both frames ----------------------------------------
echo "# run E: brevolo, F1"
started_ms=$(now_ms)
start_program run-e
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
# How long the start takes on this machine and build, until the window manager lists the window: run F's scale.
start_ms=$(($(now_ms) - started_ms))
wait_until 3 title_is "$main" "$idle_title" || fail "idle title '$(x_title "$main")', expected '$idle_title'"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
wait_until 3 x_is_active "$main" || fail "main window did not take the focus"
xdotool key F1
wait_until 5 x_other_window_of "$pid" "$main" >/dev/null || fail "no About box appeared on F1"
about=$(x_other_window_of "$pid" "$main")
wait_until 3 x_is_viewable "$about" || fail "About box not mapped"
# Twice the frames' centres, so that "within a pixel" stays in whole numbers.
frames_centred() {
  local mx my mw mh ax ay aw ah dx dy
  read -r mx my mw mh < <(x_frame_rect "$main") || return 1
  read -r ax ay aw ah < <(x_frame_rect "$about") || return 1
  dx=$(((2 * ax + aw) - (2 * mx + mw))); dy=$(((2 * ay + ah) - (2 * my + mh)))
  [ "${dx#-}" -le 2 ] && [ "${dy#-}" -le 2 ]
}
wait_until 3 frames_centred ||
  fail "About box frame ($(x_frame_rect "$about")) not centred over the main window's ($(x_frame_rect "$main"))"
ok "About box frame ($(x_frame_rect "$about")) centred over the main window's ($(x_frame_rect "$main"))"
xdotool key Escape
wait_until 3 sh -c "! xwininfo -id $about 2>/dev/null | grep -q IsViewable" || fail "Escape did not close the About box"
ok "Escape closed the About box"
wmctrl -i -c "$main"
expect_exit_status 0

# --- Run F: SIGTERM while the program starts ---------------------------------------------------------------------
# The signal may come before the program takes it (the default action ends it), while the main window is being
# built and events are pumped for it, before the event loop runs, or once it runs: it ends the program every time.
# The moments step in fourteenths of the time run E's window took to appear, up to ten of them: the main window is
# built, and pumps events, well before the window manager lists it.
echo "# run F: kill -TERM during start-up (window after $start_ms ms in run E)"
for step in $(seq 1 10); do
  delay_ms=$((start_ms * step / 14))
  start_program "run-f-$step"
  sleep "$(awk -v ms="$delay_ms" 'BEGIN { printf "%.3f", ms / 1000 }')"
  kill -TERM "$pid"
  wait_until 5 sh -c "! kill -0 $pid 2>/dev/null" || fail "still running 5 s after SIGTERM $delay_ms ms into the start"
  wait "$pid"; status=$?
  [ "$status" -eq 143 ] || fail "exit status $status after SIGTERM $delay_ms ms into the start, expected 143"
done
ok "SIGTERM at $((start_ms / 14)) to $((start_ms * 10 / 14)) ms into the start ended the program each time"

echo "all $checks checks passed"
