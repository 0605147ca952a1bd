# Sourced by the end-to-end scripts that need a session bus. `private_bus_enter "$@"` runs the calling script again
# inside dbus-run-session, on a bus of its own that can start no services: nothing on the machine answers there but
# what the test starts itself. Returns at once in the inner run.
#
# Debian's own interpreter, which has the python3-dbus and python3-gi packages, whatever else is first on the path.
e2e_python=/usr/bin/python3

# The inner run keeps the bus's address in BREVOLO_E2E_BUS too, since the private folders of x_session.sh clear
# DBUS_SESSION_BUS_ADDRESS: call private_bus_use after them.

private_bus_enter() {
  [ -n "${BREVOLO_E2E_BUS:-}" ] && return 0
  local tool
  for tool in dbus-run-session dbus-send "$e2e_python"; do
    command -v "$tool" >/dev/null 2>&1 || { echo "SKIP: missing $tool (scripts/setup.sh test installs it)"; exit 77; }
  done
  "$e2e_python" -c 'import dbus, gi' 2>/dev/null || { echo "SKIP: missing python3-dbus or python3-gi"; exit 77; }

  local folder status
  folder=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-bus.XXXXXX")
  cat >"$folder/session.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$folder</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
  dbus-run-session --config-file="$folder/session.conf" -- \
    bash -c 'BREVOLO_E2E_BUS=$DBUS_SESSION_BUS_ADDRESS exec bash "$@"' inner "$0" "$@"
  status=$?
  rm -rf "$folder"
  exit "$status"
}

private_bus_use() {
  export DBUS_SESSION_BUS_ADDRESS=$BREVOLO_E2E_BUS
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
  coproc RECORDER { exec "$e2e_python" "$here/notification_recorder.py" "$record" 2>"$recorder_log"; }
  recorder_pid=$RECORDER_PID
  x_pids+=("$recorder_pid")
  local line=""
  read -r -t 10 -u "${RECORDER[0]}" line
  if [ "$line" != ready ]; then
    echo "FAIL: the notification recorder did not start:"; cat "$recorder_log"
    return 1
  fi
}

recorder_stop() {
  [ -n "$recorder_pid" ] || return 0
  kill "$recorder_pid" 2>/dev/null
  wait "$recorder_pid" 2>/dev/null
  private_bus_use() {
  export DBUS_SESSION_BUS_ADDRESS=$BREVOLO_E2E_BUS
}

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
