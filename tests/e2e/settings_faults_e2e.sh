#!/usr/bin/env bash
# The real program against what crashes and mistakes leave at the settings path, on a private X server:
#   D  an empty lock file beside the settings file, as a Qt program killed before it wrote its lock leaves it, a
#      left-over of an interrupted save of ours, and a person's backup copy: the program ends soon after its window
#      closes (not after the lock has grown old), saves the new preset, removes its own left-over and leaves the
#      lock and the backup as they were;
#   E  a FIFO in place of the settings file: the window shows with the built-in preset, and the FIFO is still
#      there, untouched, after the program ends.
# Usage: settings_faults_e2e.sh PATH-TO-BREVOLO
# Exit status 77 (skipped) when Xvfb, openbox, xdotool, wmctrl, ImageMagick's import or the X utilities are missing.
set -uo pipefail

brevolo=${1:?usage: $0 PATH-TO-BREVOLO}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"

x_require_tools import
x_session_start || exit 1

folder="$XDG_CONFIG_HOME/Vantreo"
settings="$folder/Brev.conf"
# shellcheck source=program_checks.sh
source "$here/program_checks.sh"
fail_details() { echo "--- $folder:"; ls -la "$folder"; }

start_program() {
  run_log="$x_work/$1.log"
  "$brevolo" >"$run_log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
}

# Asks the window manager to close the main window; sets $closed_ms when the window has gone.
close_main_window() {
  wmctrl -i -c "$main"
  wait_until 5 sh -c "! xwininfo -id $main 2>/dev/null | grep -q IsViewable" || fail "the main window did not close"
  closed_ms=$(now_ms)
}

# --- Run D: a stale empty lock, a left-over of an interrupted save, a backup -------------------------------------
echo "# run D: stale lock"
mkdir -p "$folder"
printf '[General]\nPreset=60\n' >"$settings"
: >"$settings.lock"
printf '[General]\nPreset=15\n' >"$settings.brevolo-save-Ab12Cd"
printf '[General]\nPreset=45\n' >"$settings.backup"
start_program run-d
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared"
wait_until 3 x_is_viewable "$main" || fail "main window not mapped"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
wait_until 3 x_is_active "$main" || fail "main window did not take the focus"
x_key_and_wait_for_change "$main" Prior 3 || fail "the display did not change on Page Up"
close_main_window
# The lock would stall the save for 30 seconds if it were waited for; the bound leaves room for a loaded machine
# and the sanitizers' exit.
wait_until 3 sh -c "! kill -0 $pid 2>/dev/null" || fail "still running $(($(now_ms) - closed_ms)) ms after the close"
ok "ended $(($(now_ms) - closed_ms)) ms after the window closed"
wait "$pid" || fail "exit status $?"
grep -qx 'Preset=75' "$settings" || fail "Preset=75 not saved"
ok "Preset=75 saved"
[ "$(find "$folder" -mindepth 1 -printf '%f\n' | sort | tr '\n' ' ')" = "Brev.conf Brev.conf.backup Brev.conf.lock " ] ||
  fail "not the settings file, the backup and the lock alone"
[ "$(cat "$settings.backup")" = "$(printf '[General]\nPreset=45')" ] || fail "the backup changed"
ok "the left-over removed; the lock and the backup kept"

# --- Run E: a FIFO at the settings path -------------------------------------------------------------------------
echo "# run E: FIFO in place of the settings file"
rm -rf "$folder"; mkdir -p "$folder"
mkfifo "$settings"
fifo_before=$(stat -c '%i %f' "$settings")
start_program run-e
main=$(x_wait_window_of "$pid" 15) || fail "no main window appeared: start-up blocked on the FIFO"
wait_until 3 x_is_viewable "$main" || fail "main window not mapped"
ok "main window shown"
close_main_window
wait_until 5 sh -c "! kill -0 $pid 2>/dev/null" || fail "the program did not end"
wait "$pid" || fail "exit status $?"
if [ ! -p "$settings" ] || [ "$(stat -c '%i %f' "$settings")" != "$fifo_before" ]; then
  fail "the FIFO was replaced"
fi
[ "$(ls -A "$folder")" = "Brev.conf" ] || fail "files left beside the FIFO"
ok "the FIFO is left as it was"

echo "all $checks checks passed"
