#!/usr/bin/env bash
# End-to-end run of the real program in a real GNOME Shell (Debian 12's 43), headless on a virtual monitor of its
# own, natively on Wayland, with a private sound server. The shell runs as in a user's session: its own session
# bus (private_bus.sh, which may start only the shell's notification service), a private system bus (the shell
# needs one for its login-manager code), private settings (GSettings in a key file) and the program's desktop
# entry and icons on XDG_DATA_DIRS, so that the shell knows the program by its app id. The test's extension
# (shell_data/) lets gnome_shell_e2e.py read the shell's windows, message tray and top bar and type and click in
# it; that script holds the checks. Debian's AppIndicator extension, switched on as Ubuntu has it, shows the
# program's tray item in the top bar.
#
# Usage: brevolo_gnome_e2e.sh BREVOLO CHIME-LISTEN PICTURES-FOLDER
#   The screenshot of the alert as GNOME shows it is written to PICTURES-FOLDER.
# Exit status: 0 passed, 1 failed, 77 skipped (GNOME Shell, its gjs, the AppIndicator extension, PulseAudio or a
# D-Bus tool is missing).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
private_bus_services=(org.gnome.Shell.Notifications)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=sound_server.sh
source "$here/sound_server.sh"
x_required_tools=(gnome-shell gjs dbus-daemon gsettings "${sound_tools[@]}")
x_require_tools
appindicator=ubuntu-appindicators@ubuntu.com
if [ ! -f "/usr/share/gnome-shell/extensions/$appindicator/metadata.json" ]; then
  echo "SKIP: missing GNOME's AppIndicator extension (gnome-shell-extension-appindicator; scripts/setup.sh test" \
       "installs it)"
  exit 77
fi
private_bus_enter "$@"

usage="usage: $0 BREVOLO CHIME-LISTEN PICTURES-FOLDER"
brevolo=$(realpath "${1:?$usage}")
sound_listen=$(realpath "${2:?$usage}")
pictures=$(realpath -m "${3:?$usage}")
probe="brevolo-shell-probe@vantreo.example"

x_private_folders
unset DISPLAY QT_QPA_PLATFORM
export XDG_SESSION_TYPE=wayland XDG_CURRENT_DESKTOP=GNOME

# The program's desktop entry and icons where an installed package puts them, in a data folder of their own;
# the test's extension comes from its own data folder.
apps=$(x_install_desktop_entry "$brevolo")
export BREVOLO_E2E_ICONS="$apps/icons"
export XDG_DATA_DIRS="$here/shell_data:$apps:/usr/local/share:/usr/share"

# A returning user's settings: the probe and the AppIndicator extension enabled, the welcome tour and the warning about the missing screen lock
# (there is no display manager) seen before.
export GSETTINGS_BACKEND=keyfile
mkdir -p "$XDG_CONFIG_HOME/glib-2.0/settings" "$XDG_DATA_HOME/gnome-shell"
cat >"$XDG_CONFIG_HOME/glib-2.0/settings/keyfile" <<SETTINGS
[org/gnome/shell]
enabled-extensions=['$probe', '$appindicator']
welcome-dialog-last-shown-version='43'
SETTINGS
touch "$XDG_DATA_HOME/gnome-shell/lock-warning-shown"
private_bus_use GSETTINGS_BACKEND

# The shell dies at start in its login-manager code without a system bus.
private_system_bus_start || exit 1

export WAYLAND_DISPLAY="brevolo-gnome-$$"
gnome-shell --wayland --headless --no-x11 --virtual-monitor 1024x768 --wayland-display="$WAYLAND_DISPLAY" \
  >"$x_work/gnome-shell.log" 2>&1 &
shell_pid=$!
x_pids+=("$shell_pid")
sound_server_start || exit 1

"$e2e_python" "$here/gnome_shell_e2e.py" "$brevolo" "$sound_listen" "$here/sound_record.sh" "$x_work" "$pictures"
status=$?
if ! kill -0 "$shell_pid" 2>/dev/null; then
  echo "FAIL: GNOME Shell ended during the run"
  status=1
fi
if [ "$status" -ne 0 ]; then
  echo "--- GNOME Shell (last lines):"; tail -n 30 "$x_work/gnome-shell.log"
  for log in "$x_work"/program-*.log; do [ -s "$log" ] && { echo "--- $log:"; cat "$log"; }; done
fi
exit "$status"
