#!/usr/bin/env bash
# What a screen reader finds in Brevolo: the program on a private X server (Xvfb + openbox) and a private D-Bus
# session, whose accessibility bus (at-spi2-core) is read with pyatspi. Checks the main window's names, that the
# display's name follows a three-second countdown started through AT-SPI, and the alert's role and name.
# Usage: brevolo_atspi.sh PATH-TO-BREVOLO SHORT-VERSION   (e.g. 2.1)
# Exit status 77 (skipped) when the X tools, dbus-run-session, Python's D-Bus bindings, at-spi2-core or
# python3-pyatspi are missing.
set -uo pipefail

brevolo=${1:?usage: $0 PATH-TO-BREVOLO SHORT-VERSION}
version=${2:?usage: $0 PATH-TO-BREVOLO SHORT-VERSION}
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
# shellcheck source=private_bus.sh
source "$here/private_bus.sh"
# shellcheck source=x_session.sh
source "$here/x_session.sh"

x_require_tools
# Debian's Python, where python3-pyatspi installs; the accessibility bus comes by D-Bus activation.
python=/usr/bin/python3
if ! "$python" -c 'import pyatspi' 2>/dev/null || [ ! -x /usr/libexec/at-spi-bus-launcher ]; then
  echo "SKIP: python3-pyatspi or at-spi2-core missing (scripts/setup.sh test installs them)"
  exit 77
fi

# A session bus of our own that starts the accessibility bus and nothing else of the machine's: a notification
# service that a desktop installs (Plasma's waits a minute for its shell) must not answer the alert here.
private_bus_services=(org.a11y.Bus)
private_bus_enter "$@"

x_session_start || exit 1
private_bus_use

# The accessibility bus has its socket in our private runtime folder.
QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 "$brevolo" 0:03 >"$x_work/brevolo.log" 2>&1 &
pid=$!
x_pids+=("$pid")
timeout 40 "$python" "$here/atspi_tree.py" "Brevolo $version" "00:03"
status=$?
if [ $status -ne 0 ]; then
  echo "--- program output:"; cat "$x_work/brevolo.log"
  kill "$pid" 2>/dev/null
fi
# OK ends the program; it must be gone shortly after.
for _ in $(seq 50); do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
if kill -0 "$pid" 2>/dev/null; then
  echo "FAIL: the program is still running after OK"; kill "$pid"; status=1
fi
wait "$pid" 2>/dev/null
exit $status
