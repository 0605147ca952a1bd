# shellcheck shell=bash
# Sourced by the end-to-end scripts that need a session bus. `private_bus_enter "$@"` runs the calling script again
# inside dbus-run-session, on a bus of its own that can start no services: nothing on the machine answers there but
# what the test starts itself. Returns at once in the inner run.
#
# Debian's own interpreter, which has the python3-dbus and python3-gi packages, whatever else is first on the path.
e2e_python=/usr/bin/python3

# The inner run keeps the bus's address in BREVOLO_E2E_BUS too, since the private folders of x_session.sh clear
# DBUS_SESSION_BUS_ADDRESS: call private_bus_use after them.
#
# A script whose run needs a service of the machine on its bus names it in private_bus_services before
# private_bus_enter (e.g. org.gnome.Shell.Notifications): the bus may start those, and no others.
private_bus_services=()

private_bus_enter() {
  [ -n "${BREVOLO_E2E_BUS:-}" ] && return 0
  local tool
  for tool in dbus-run-session dbus-send "$e2e_python"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: missing $tool (scripts/setup.sh test installs it)"; exit 77; }
  done
  "$e2e_python" -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: missing python3-dbus or python3-gi"; exit 77; }

  local folder status name services=""
  folder=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-bus.XXXXXX")
  if [ ${#private_bus_services[@]} -gt 0 ]; then
    mkdir "$folder/services"
    for name in "${private_bus_services[@]}"; do
      cp "/usr/share/dbus-1/services/$name.service" "$folder/services/" ||
        { echo "SKIP: no D-Bus service $name"; rm -rf "$folder"; exit 77; }
    done
    services="<servicedir>$folder/services</servicedir>"
  fi
  cat >"$folder/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$folder</listen>
  <auth>EXTERNAL</auth>
  $services
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  # The inner shell expands the bus address, which dbus-run-session sets for it.
  # shellcheck disable=SC2016
  dbus-run-session --config-file="$folder/session.conf" -- \
    bash -c 'BREVOLO_E2E_BUS=$DBUS_SESSION_BUS_ADDRESS exec bash "$@"' inner "$0" "$@"
  status=$?
  rm -rf "$folder"
  exit "$status"
}

private_bus_use() {
  export DBUS_SESSION_BUS_ADDRESS=$BREVOLO_E2E_BUS
  [ ${#private_bus_services[@]} -gt 0 ] || return 0
  # The services the bus starts from now on live in the private folders too.
  local name pairs=""
  for name in HOME XDG_CONFIG_HOME XDG_CACHE_HOME XDG_DATA_HOME XDG_DATA_DIRS XDG_RUNTIME_DIR "$@"; do
    pairs+="${pairs:+,}$name,${!name-}"
  done
  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
    org.freedesktop.DBus.UpdateActivationEnvironment "dict:string:string:$pairs" >/dev/null
}

# Starts a system bus of our own in $x_work (x_session.sh), for the desktop services that will not run without
# one (GNOME's session manager and shell); like the session bus it starts no services, and anyone may own or call
# any name on it. Exports DBUS_SYSTEM_BUS_ADDRESS; fails, showing the bus's log, when it does not come up.
# shellcheck disable=SC2154 # x_work is x_session.sh's
private_system_bus_start() {
  cat >"$x_work/system.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>system</type>
  <listen>unix:path=$x_work/system_bus</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow user="*"/>
    <allow send_destination="*"/>
    <allow receive_sender="*"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-daemon --config-file="$x_work/system.conf" --nofork --nopidfile >"$x_work/system-bus.log" 2>&1 &
  x_pids+=($!)
  wait_until 10 test -S "$x_work/system_bus" || { echo "FAIL: no system bus:"; cat "$x_work/system-bus.log"; return 1; }
  export DBUS_SYSTEM_BUS_ADDRESS="unix:path=$x_work/system_bus"
}

# Checks print one line each; `failures` counts the failed ones.
failures=0
ok() { echo "ok   $*"; }
fail() {
  echo "FAIL $*"
  failures=$((failures + 1))
}

recorder_pid=""
recorder_log=""

# Starts the recording notification service (notification_recorder.py) writing to FILE; waits until it owns its
# name. Needs x_work and x_pids (x_session.sh).
recorder_start() {
  local record=$1 here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  recorder_log="$x_work/recorder.log"
  : >"$record"
  "$e2e_python" "$here/notification_recorder.py" "$record" >"$x_work/recorder.out" 2>"$recorder_log" &
  recorder_pid=$!
  x_pids+=("$recorder_pid")
  if ! wait_until 10 grep -qx ready "$x_work/recorder.out"; then
    echo "FAIL: the notification recorder did not start:"; cat "$recorder_log"
    return 1
  fi
}

recorder_stop() {
  [ -n "$recorder_pid" ] || return 0
  kill "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  recorder_pid=""
}

# Asks the recorder to emit ActionInvoked for ID and KEY: METHOD InvokeAction from the service itself, Forge from
# another connection.
recorder_call() {
  dbus-send --session --print-reply --dest=org.freedesktop.Notifications /recorder \
    "brevolo.test.Recorder.$1" "uint32:$2" "string:$3" >/dev/null
}

# Lines of the record FILE whose event is EVENT.
recorded() {
  grep -F "\"event\": \"$2\"" "$1"
}

# The id of the first notification in the record FILE.
recorded_id() {
  recorded "$1" Notify | "$e2e_python" -c 'import json, sys; print(json.loads(sys.stdin.readline())["id"])' 2>/dev/null
}

# True when the record FILE holds a CloseNotification for ID.
withdrawn() {
  grep -qF "\"event\": \"CloseNotification\", \"id\": $2," "$1"
}

# Checks the record FILE of one countdown of SECONDS to the alert, printing ok/FAIL lines marked LABEL: one
# notification with the alert's English texts, the actions "OK", "Steep again" and "+1 minute" and critical
# urgency; launcher-entry progress for example.vantreo.brevolo.desktop rising from 0 below 1 while counting, at
# most once a second of the countdown, and cleared last.
record_check() {
  "$e2e_python" - "$1" "$2" "$3" <<'PY'
import json, sys
events = [json.loads(line) for line in open(sys.argv[1])]
label = sys.argv[2]
seconds = int(sys.argv[3])
notes = [e for e in events if e["event"] == "Notify"]
updates = [e for e in events if e["event"] == "Update"]
problems = []
if len(notes) != 1:
    problems.append(f"{len(notes)} notifications, not 1")
else:
    n = notes[0]
    want = {"app_name": "Brevolo", "app_icon": "brevolo", "summary": "Your tea is prepared",
            "actions": ["ok", "OK", "steep-again", "Steep again", "one-minute-more", "+1 minute"]}
    problems += [f"{k} is {n[k]!r}, not {v!r}" for k, v in want.items() if n[k] != v]
    if n["hints"].get("urgency") != 2 or n["hint_types"].get("urgency") != "Byte":
        problems.append(f"urgency {n['hints'].get('urgency')!r} of type {n['hint_types'].get('urgency')}")
visible = [u for u in updates if u["properties"].get("progress-visible")]
shown = [u["properties"]["progress"] for u in visible]
if not shown or shown[0] != 0 or any(not 0 <= p < 1 for p in shown) or any(a >= b for a, b in zip(shown, shown[1:])):
    problems.append(f"progress while counting: {shown}")
# Once a second of the countdown: each share is a whole number of seconds passed (rising, so none twice). The
# times between the updates say nothing here: a start slowed by the machine sends the first one late.
off_the_second = [p for p in shown if abs(p * seconds - round(p * seconds)) > 1e-6]
if off_the_second:
    problems.append(f"progress between the seconds of a {seconds} s countdown: {off_the_second}")
if any(u["app_uri"] != "application://example.vantreo.brevolo.desktop" for u in updates):
    problems.append("an Update for another desktop entry")
if not updates or updates[-1]["properties"].get("progress-visible") is not False:
    problems.append("the progress was not cleared at the end")
for p in problems:
    print(f"FAIL {label}:", p)
if not problems:
    print(f"ok   {label}: notification texts, urgency critical; progress {shown} then cleared")
sys.exit(1 if problems else 0)
PY
}
