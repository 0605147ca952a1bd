#!/usr/bin/env bash
# Runs a command as a desktop with a screen reader runs a program: on a private X server (Xvfb) and a private D-Bus
# session whose accessibility bus (at-spi2-core) is up, so that Qt's AT-SPI bridge is active on the xcb platform.
# Usage: with_accessibility_bus.sh COMMAND [ARGUMENTS...]
# Exit status 77 (skipped) when Xvfb, dbus-run-session, dbus-send or at-spi2-core is missing.
set -uo pipefail

for tool in Xvfb dbus-run-session dbus-send; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: missing $tool (scripts/setup.sh test installs it)"
    exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: at-spi2-core missing (scripts/setup.sh test installs it)"
  exit 77
fi

# The server's display number and log, and the accessibility bus's socket: in a private folder, removed at the end.
work=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-a11y.XXXXXX") || exit 1
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$work"' EXIT
export XDG_RUNTIME_DIR=$work
chmod 700 "$work"

# Xvfb picks a free display number itself and writes it once it accepts connections.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
server=$!
for _ in $(seq 200); do
  [ -s "$work/display" ] && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
if [ ! -s "$work/display" ]; then
  echo "Xvfb did not start:"; cat "$work/xvfb.log"
  exit 1
fi
DISPLAY=":$(head -n1 "$work/display")"
export DISPLAY
unset WAYLAND_DISPLAY SESSION_MANAGER

dbus-run-session -- bash -c '
  # The accessibility bus is started on demand; asking for its address starts it before the program looks for it.
  # No screen reader says it is listening, so the bridge is told to be active all the same.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || exit 1
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"
' with_accessibility_bus "$@"
