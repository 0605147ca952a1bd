#!/usr/bin/env bash
# End-to-end run of the real program in a real KDE Plasma 5.27 session: KWin on Wayland, headless on a virtual
# output of its own, with Plasma's shell (panel, task manager, system tray, notifications) and a private sound
# server. Everything runs as in a user's session: its own session bus (private_bus.sh, which may start only Plasma's
# activity manager and KDE's module daemon, which serves the tray's watcher), private folders, and the program's desktop entry and icons on XDG_DATA_DIRS, so that Plasma
# knows the program by its desktop entry. The test's keyboard and pointer come from kwin_fake_input (KWin's
# fake-input protocol); KWin's windows are read through KWin scripts (kwin_probe.js and one-shot ones) that report
# to kwin_probe_recorder.py; kde_plasma_e2e.py holds the checks.
#
# Usage: brevolo_kde_e2e.sh BREVOLO CHIME-LISTEN KWIN-FAKE-INPUT PICTURES-FOLDER
#   The screenshots (the alert, the task bar and the tray while counting) are written to PICTURES-FOLDER.
# Exit status: 0 passed, 1 failed, 77 skipped (KWin, Plasma, PulseAudio or a D-Bus tool is missing).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
private_bus_services=(org.kde.ActivityManager org.kde.kded5)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=sound_server.sh
source "$here/sound_server.sh"
x_required_tools=(kwin_wayland plasmashell dbus-daemon "${sound_tools[@]}")
x_require_tools
[ -x "${3:-}" ] || { echo "SKIP: no kwin_fake_input (the build needs libwayland-dev and plasma-wayland-protocols)"; exit 77; }
private_bus_enter "$@"

usage="usage: $0 BREVOLO CHIME-LISTEN KWIN-FAKE-INPUT PICTURES-FOLDER"
brevolo=$(realpath "${1:?$usage}")
sound_listen=$(realpath "${2:?$usage}")
fake_input=$(realpath "${3:?$usage}")
pictures=$(realpath -m "${4:?$usage}")

x_private_folders
# Everything the session started, bus-activated services included, carries the private runtime folder: what is
# left of it at the end goes, so that nothing outlives the test (a lingering child keeps ctest waiting).
session_sweep() {
  local pid
  grep -lszFx "XDG_RUNTIME_DIR=$XDG_RUNTIME_DIR" /proc/[0-9]*/environ | cut -d/ -f3 | while read -r pid; do
    [ "$pid" != "$$" ] && kill "$pid" 2>/dev/null
  done
}
trap 'x_session_stop_processes; session_sweep; x_session_stop' EXIT

unset DISPLAY
export QT_QPA_PLATFORM=wayland XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=KDE KDE_FULL_SESSION=true
export KDE_SESSION_VERSION=5
# Screenshots for every caller; software rendering everywhere. KWin's Wayland interfaces keep their permission
# checks: switched off (KWIN_WAYLAND_NO_PERMISSION_CHECKS), KWin also stops knowing Plasma as privileged and refuses
# it the activation token with which a click in the tray brings a program's window back.
export KWIN_SCREENSHOT_NO_PERMISSION_CHECKS=1 LIBGL_ALWAYS_SOFTWARE=1

# The program's desktop entry and icons where an installed package puts them, in a data folder of their own.
apps=$(x_install_desktop_entry "$brevolo")
# KWin lets a program use its fake input when the program's desktop entry asks for it.
cat >"$apps/applications/example.vantreo.brevolo.fake-input.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Brevolo test input
Exec=$fake_input
NoDisplay=true
X-KDE-Wayland-Interfaces=org_kde_kwin_fake_input
ENTRY
export XDG_DATA_DIRS="$apps:/usr/local/share:/usr/share"

# KDE's module daemon serves the tray's watcher; its other modules, which start with it, wait on services this
# session does not have (disks, networks, time zones) and keep it from answering for seconds: they stay off.
{
  for module in appmenu colorcorrectlocationupdater desktopnotifier device_automounter freespacenotifier kcookiejar \
                kded_touchpad keyboard ksysguard ktimezoned plasma_accentcolor_service proxyscout remotenotifier \
                soliduiserver; do
    printf '[Module-%s]\nautoload=false\n\n' "$module"
  done
} >"$XDG_CONFIG_HOME/kded5rc"

# /usr/bin/kwin_wayland carries the file capability cap_sys_resource, which a sandbox without it in its bounding
# set refuses to run; a copy has none. It must keep the name kwin_wayland, under which KWin uses its own platform.
mkdir -p "$x_work/bin"
cp "$(command -v kwin_wayland)" "$x_work/bin/kwin_wayland"
export WAYLAND_DISPLAY="brevolo-kde-$$"
# The bus starts Plasma's activity manager and KDE's module daemon; they must know the Wayland display first, or
# they fall back to X11 and Plasma aborts its shell.
private_bus_use WAYLAND_DISPLAY QT_QPA_PLATFORM XDG_SESSION_TYPE XDG_CURRENT_DESKTOP KDE_FULL_SESSION \
  KDE_SESSION_VERSION LIBGL_ALWAYS_SOFTWARE
"$x_work/bin/kwin_wayland" --virtual --width 1024 --height 768 --no-lockscreen --no-global-shortcuts \
  --no-kactivities --socket "$WAYLAND_DISPLAY" >"$x_work/kwin.log" 2>&1 &
kwin_pid=$!
x_pids+=("$kwin_pid")
if ! wait_until 20 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
  echo "FAIL: KWin did not start:"; cat "$x_work/kwin.log"; exit 1
fi

# The test's keyboard and pointer, connected before Plasma and the program: KWin gives pointer events only to
# windows that appeared while the fake device was there. Commands go in through a FIFO, answers come back in a
# file.
mkfifo "$x_work/input"
"$fake_input" <"$x_work/input" >"$x_work/input.out" 2>&1 &
x_pids+=($!)
exec 7>"$x_work/input"
if ! wait_until 10 grep -qx ready "$x_work/input.out"; then
  echo "FAIL: the fake input device did not connect:"; cat "$x_work/input.out"; exit 1
fi

plasmashell --no-respawn >"$x_work/plasmashell.log" 2>&1 &
plasma_pid=$!
x_pids+=("$plasma_pid")
sound_server_start || exit 1

"$e2e_python" "$here/kde_plasma_e2e.py" "$brevolo" "$sound_listen" "$here/sound_record.sh" "$x_work" "$pictures" \
  "$here"
status=$?
for name in KWin:$kwin_pid plasmashell:$plasma_pid; do
  if ! kill -0 "${name#*:}" 2>/dev/null; then
    echo "FAIL: ${name%:*} ended during the run"
    status=1
  fi
done
if [ "$status" -ne 0 ]; then
  echo "--- KWin (last lines):"; tail -n 30 "$x_work/kwin.log"
  echo "--- plasmashell (last lines):"; tail -n 30 "$x_work/plasmashell.log"
  for log in "$x_work"/program-*.log; do [ -s "$log" ] && { echo "--- $log:"; cat "$log"; }; done
fi
exit "$status"
