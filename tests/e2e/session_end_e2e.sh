#!/usr/bin/env bash
# The session kept from ending while a countdown runs, through a GNOME desktop's own services: the desktop portal
# (xdg-desktop-portal) with its GTK backend, which holds the session through GNOME's session manager
# (gnome-session), on a private session bus, a private system bus and a private X server with openbox.
#   A  "brevolo 0:30 /START": while counting, the session manager lists one inhibitor, of logging out, for the
#      program's application id and with its reason; Stop releases it; the idle program closes with status 0;
#   B  "brevolo /START": kill -TERM while counting ends the program the orderly way (Preset=180 saved) and then by
#      the signal (status 143); the inhibition goes with it;
#   C  "brevolo 0:03 /START": the end of the countdown releases the inhibition while the alert is still open.
# The one stand-in is the screen saver's state (screensaver_standin.py says why).
# The portal tells a program's application id from the control group that the desktop starts it in
# (app-<launcher>-<id>-<n>.scope below a user manager); a program started from a terminal has none there, and
# GNOME's session manager refuses an inhibition without one. The test starts the program in such a group.
#
# Usage: session_end_e2e.sh BREVOLO
# Exit status: 0 passed, 1 failed, 77 skipped (a tool is missing, or no control group can be made: that needs
# root and a writable cgroup2 hierarchy).
set -uo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
private_bus_enter "$@"
# shellcheck source=x_session.sh
source "$here/x_session.sh"

brevolo=$(realpath "${1:?usage: $0 BREVOLO}")
session_manager=/usr/libexec/gnome-session-binary
portal=/usr/libexec/xdg-desktop-portal
portal_gtk=/usr/libexec/xdg-desktop-portal-gtk
permission_store=/usr/libexec/xdg-permission-store
for tool in "$session_manager" "$portal" "$portal_gtk" "$permission_store"; do
  [ -x "$tool" ] || { echo "SKIP: missing $tool (scripts/setup.sh test installs it)"; exit 77; }
done
x_require_tools dbus-daemon

# The control group of a program that the desktop started, in a slice of the test's own.
cgroup_root=""
for candidate in /sys/fs/cgroup /sys/fs/cgroup/unified; do
  if [ "$(stat -f -c %T "$candidate" 2>/dev/null)" = cgroup2fs ]; then
    cgroup_root=$candidate
    break
  fi
done
[ -n "$cgroup_root" ] || { echo "SKIP: no cgroup2 hierarchy mounted"; exit 77; }
uid=$(id -u)
test_slice="$cgroup_root/brevolo-e2e-$$.slice"
scope="$test_slice/user-$uid.slice/user@$uid.service/app-gnome-example.vantreo.brevolo-$$.scope"
if ! mkdir -p "$scope" 2>/dev/null; then
  echo "SKIP: cannot make the control group $scope (needs root and a writable cgroup2 hierarchy)"
  exit 77
fi
remove_scope() {
  local dir=$scope
  while [ "$dir" != "$cgroup_root" ]; do
    rmdir "$dir" 2>/dev/null || break
    dir=$(dirname "$dir")
  done
}

x_session_start || { remove_scope; exit 1; }
# The programs in the control group end first, then the group goes.
trap 'x_session_stop; remove_scope' EXIT
private_bus_use
settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"

# The session manager will not run without a system bus.
private_system_bus_start || exit 1

# What the desktop's services see: a GNOME desktop, settings in memory, no accessibility bus to look for.
export XDG_CURRENT_DESKTOP=GNOME GSETTINGS_BACKEND=memory NO_AT_BRIDGE=1

owned() {
  dbus-send --session --print-reply=literal --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.NameHasOwner "string:$1" 2>/dev/null | grep -qw true
}

# start_service NAME LOG COMMAND...: starts COMMAND and waits until NAME is owned on the session bus.
start_service() {
  local name=$1 log=$2; shift 2
  "$@" >"$x_work/$log" 2>&1 &
  x_pids+=($!)
  if ! wait_until 20 owned "$name"; then
    echo "FAIL: $name did not appear; $log:"; cat "$x_work/$log"
    exit 1
  fi
}

# GNOME's session manager, running a session whose one component is the screen saver stand-in (in GNOME the
# shell, which provides the screen saver, is that component); no autostart programs.
mkdir -p "$x_work/session-data/gnome-session/sessions" "$x_work/session-data/applications" "$x_work/no-autostart"
cat >"$x_work/session-data/gnome-session/sessions/brevolo-e2e.session" <<'SESSION'
[GNOME Session]
Name=Brevolo test session
RequiredComponents=brevolo-e2e-screensaver;
SESSION
cat >"$x_work/session-data/applications/brevolo-e2e-screensaver.desktop" <<ENTRY
[Desktop Entry]
Type=Application
Name=Screen saver stand-in
Exec=$e2e_python $here/screensaver_standin.py
X-GNOME-AutoRestart=false
ENTRY
XDG_DATA_DIRS="$x_work/session-data:/usr/share" start_service org.gnome.SessionManager session-manager.log \
  "$session_manager" --builtin --session=brevolo-e2e --autostart="$x_work/no-autostart" \
  --disable-acceleration-check --debug
wait_until 15 owned org.gnome.ScreenSaver || { echo "FAIL: no screen saver stand-in"; exit 1; }
start_service org.freedesktop.impl.portal.PermissionStore permission-store.log "$permission_store" --replace
start_service org.freedesktop.impl.portal.desktop.gtk portal-gtk.log "$portal_gtk"
start_service org.freedesktop.portal.Desktop portal.log "$portal"

session_call() {
  dbus-send --session --print-reply=literal --dest=org.gnome.SessionManager "$@"
}
logout_inhibited() {
  session_call /org/gnome/SessionManager org.gnome.SessionManager.IsInhibited uint32:1 | grep -qw true
}
logout_free() { ! logout_inhibited; }

# One line per inhibitor the session manager holds: application id, reason, flags.
inhibitors() {
  "$e2e_python" - <<'PY'
import dbus
bus = dbus.SessionBus()
manager = bus.get_object("org.gnome.SessionManager", "/org/gnome/SessionManager")
for path in manager.GetInhibitors(dbus_interface="org.gnome.SessionManager"):
    i = bus.get_object("org.gnome.SessionManager", path)
    name = "org.gnome.SessionManager.Inhibitor"
    print(f"{i.GetAppId(dbus_interface=name)}|{i.GetReason(dbus_interface=name)}|{i.GetFlags(dbus_interface=name)}")
PY
}
expected_inhibitor="example.vantreo.brevolo|The tea is steeping|1"

dump_logs() {
  local log
  for log in program.log portal.log portal-gtk.log session-manager.log; do
    echo "--- $log:"; tail -n 15 "$x_work/$log"
  done
}

# The screen position of window ID's top-left corner: "X Y".
window_corner() {
  xwininfo -id "$1" 2>/dev/null | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
                                       END { print x, y }'
}
window_settled() {
  local before
  before=$(window_corner "$1")
  sleep 0.1
  [ "$(window_corner "$1")" = "$before" ]
}

# Starts the program in the desktop's control group with a fresh settings folder; sets $pid.
start_program() {
  rm -rf "$XDG_CONFIG_HOME"; mkdir -p "$XDG_CONFIG_HOME"
  # shellcheck disable=SC2016
  sh -c 'echo $$ >"$0/cgroup.procs" && exec "$@"' "$scope" "$brevolo" "$@" >"$x_work/program.log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
}

# Waits (bounded) for the program to end; sets $status to its exit status, or to "running".
wait_for_exit() {
  status=running
  wait_until 10 sh -c "! kill -0 $pid 2>/dev/null" || return
  wait "$pid"
  status=$?
}

logout_free || fail "logging out is inhibited before the program starts: $(inhibitors)"

# --- A: held while counting, released by Stop --------------------------------------------------------------
start_program 0:30 /START
main=$(x_wait_window_of "$pid" 15) || fail "A: no main window"
if wait_until 10 logout_inhibited; then
  held=$(inhibitors)
  [ "$held" = "$expected_inhibitor" ] || fail "A: the session manager holds '$held', not '$expected_inhibitor'"
  ok "A: while counting the session manager holds: $held"
else
  fail "A: logging out is not inhibited while counting"
  dump_logs
fi
# The window minimises itself after Start; back on screen, and once the window manager has stopped moving it,
# Stop is clicked at the middle of its 113 x 33 pixels at 128, 88 in the window.
wait_until 3 x_is_iconic "$main" || fail "A: the main window did not minimise"
wmctrl -i -a "$main"
wait_until 3 x_is_viewable "$main" || fail "A: the main window did not come back"
wait_until 3 x_is_active "$main" || fail "A: the main window did not take the focus"
wait_until 3 window_settled "$main" || fail "A: the main window keeps moving"
read -r left top <<<"$(window_corner "$main")"
xdotool mousemove --sync $((left + 184)) $((top + 104)) click 1
if wait_until 5 logout_free; then
  ok "A: Stop releases the inhibition"
else
  fail "A: still inhibited after Stop: $(inhibitors)"
fi
kill -0 "$pid" 2>/dev/null || fail "A: the program ended on Stop"
wmctrl -i -c "$main"
wait_for_exit
if [ "$status" = 0 ]; then
  ok "A: closed when idle, status 0"
else
  fail "A: exit status $status after closing"
fi

# --- B: kill -TERM while counting ----------------------------------------------------------------------------
start_program /START
x_wait_window_of "$pid" 15 >/dev/null || fail "B: no main window"
wait_until 10 logout_inhibited || fail "B: logging out is not inhibited while counting"
kill -TERM "$pid"
wait_for_exit
if [ "$status" = 143 ]; then
  ok "B: kill -TERM ends the program by the signal (143)"
else
  fail "B: exit status $status"
fi
if grep -qx 'Preset=180' "$settings" 2>/dev/null; then
  ok "B: Preset=180 saved on the way out"
else
  fail "B: the preset was not saved: $(cat "$settings" 2>&1)"
fi
if wait_until 5 logout_free; then
  ok "B: the inhibition went with the program"
else
  fail "B: still inhibited: $(inhibitors)"
fi

# --- C: the end of the countdown releases before the alert is closed -----------------------------------------
start_program 0:03 /START
main=$(x_wait_window_of "$pid" 15) || fail "C: no main window"
wait_until 10 logout_inhibited || fail "C: logging out is not inhibited while counting"
wait_until 10 x_other_window_of "$pid" "$main" >/dev/null || fail "C: no alert window"
alert=$(x_other_window_of "$pid" "$main")
if wait_until 5 logout_free; then
  ok "C: released at the end of the countdown, with the alert open"
else
  fail "C: still inhibited while the alert is open: $(inhibitors)"
fi
wait_until 3 x_is_active "$alert" || fail "C: the alert has not the focus"
xdotool key Return
wait_for_exit
if [ "$status" = 0 ]; then
  ok "C: OK ends the program, status 0"
else
  fail "C: exit status $status"
fi

[ "$failures" -eq 0 ] || dump_logs
exit $((failures > 0))
