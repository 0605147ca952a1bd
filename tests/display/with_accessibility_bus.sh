#!/usr/bin/env bash
# Runs a command as a desktop with a screen reader runs a program: on a private X server (Xvfb) and a private D-Bus
# session whose accessibility bus (at-spi2-core) is up, so that Qt's AT-SPI bridge is active on the xcb platform.
# Usage: with_accessibility_bus.sh COMMAND [ARGUMENTS...]
# Exit status 77 (skipped) when xvfb-run, dbus-run-session, dbus-send or at-spi2-core is missing.
set -uo pipefail

for tool in xvfb-run dbus-run-session dbus-send; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "SKIP: missing $tool (scripts/setup.sh test installs it)"
    exit 77
  fi
done
if [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: at-spi2-core missing (scripts/setup.sh test installs it)"
  exit 77
fi

# The accessibility bus keeps its socket in the runtime folder: a private one, removed at the end.
runtime=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-a11y.XXXXXX") || exit 1
trap 'rm -rf "$runtime"' EXIT
export XDG_RUNTIME_DIR=$runtime

xvfb-run -a dbus-run-session -- bash -c '
  # The accessibility bus is started on demand; asking for its address starts it before the program looks for it.
  # No screen reader says it is listening, so the bridge is told to be active all the same.
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null || exit 1
  QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 exec "$@"
' with_accessibility_bus "$@"
