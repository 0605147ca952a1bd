# shellcheck shell=bash
# Sourced by the end-to-end scripts: a private X server with a window manager, a private settings folder, and
# small helpers that find and inspect the program's windows. Nothing here touches the user's display or settings.
#
# After x_session_start: DISPLAY names our own Xvfb, XDG_CONFIG_HOME/HOME point into $x_work, and x_session_stop
# (run by the EXIT trap) ends every process started here and removes $x_work.

x_required_tools=(Xvfb openbox xdotool wmctrl xprop xwininfo)

# Exits with 77 (a skipped test for ctest) when a tool is missing.
x_require_tools() {
  local tool missing=()
  for tool in "${x_required_tools[@]}" "$@"; do
    command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
  done
  if [ ${#missing[@]} -gt 0 ]; then
    echo "SKIP: missing ${missing[*]} (scripts/setup.sh test installs them)"
    exit 77
  fi
}

x_work=""
x_pids=()

x_session_stop_processes() {
  local pid i
  # Newest first: the programs, then the window manager, then the server.
  for ((i = ${#x_pids[@]} - 1; i >= 0; i--)); do
    pid=${x_pids[i]}
    kill "$pid" 2>/dev/null || true
  done
  for pid in "${x_pids[@]}"; do
    wait "$pid" 2>/dev/null || true
  done
  x_pids=()
}

# Prints each whole report that a sanitizer build of a program started here wrote (AddressSanitizer, LeakSanitizer,
# UndefinedBehaviorSanitizer): they go to files of their own, one a process, not into the program's output, where
# a log that a failure shows only the end of would cut them off.
x_print_sanitizer_reports() {
  local report
  for report in "$x_work"/sanitizer/*; do
    [ -f "$report" ] || continue
    echo "--- sanitizer report $(basename "$report"):"
    cat "$report"
  done
}

x_session_stop() {
  local status=$?
  x_session_stop_processes
  if [ -n "$x_work" ]; then
    [ "$status" -eq 0 ] || x_print_sanitizer_reports
    rm -rf "$x_work"
  fi
  x_work=""
}

# wait_until SECONDS COMMAND...: polls COMMAND every 50 ms until it succeeds; fails after SECONDS.
wait_until() {
  local limit_ns start_ns
  # %d would stop at 2^31 − 1 in mawk, cutting every limit to 2.1 seconds.
  limit_ns=$(awk -v s="$1" 'BEGIN { printf "%.0f", s * 1000000000 }'); shift
  start_ns=$(date +%s%N)
  until "$@"; do
    [ $(($(date +%s%N) - start_ns)) -ge "$limit_ns" ] && return 1
    sleep 0.05
  done
}

# Starts Xvfb on a display number it picks itself and openbox on it; one try. Sets x_server_pid.
x_start_server_and_wm() {
  rm -f "$x_work/display"
  Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$x_work/display" >"$x_work/xvfb.log" 2>&1 &
  x_server_pid=$!
  x_pids+=("$x_server_pid")
  if ! wait_until 10 test -s "$x_work/display"; then
    echo "Xvfb did not start:"; cat "$x_work/xvfb.log"; return 1
  fi
  DISPLAY=":$(head -n1 "$x_work/display")"
  export DISPLAY
  openbox --sm-disable >"$x_work/openbox.log" 2>&1 &
  x_pids+=($!)
  if ! wait_until 10 wmctrl -m >/dev/null 2>&1; then
    echo "openbox did not start on $DISPLAY (Xvfb $(kill -0 "$x_server_pid" 2>/dev/null && echo running || echo gone)):"
    cat "$x_work/openbox.log" "$x_work/xvfb.log"
    return 1
  fi
}

# x_install_desktop_entry PROGRAM: the program's desktop entry (starting PROGRAM) and its icons, at every size and
# scalable, where an installed package puts them, in a data folder of their own below $x_work; prints the folder,
# for XDG_DATA_DIRS.
x_install_desktop_entry() {
  local resources apps="$x_work/apps" size
  resources=$(dirname "${BASH_SOURCE[0]}")/../../resources
  mkdir -p "$apps/applications" "$apps/icons/hicolor/scalable/apps"
  sed "s|^Exec=.*|Exec=$1|" "$resources/example.vantreo.brevolo.desktop" \
    >"$apps/applications/example.vantreo.brevolo.desktop"
  for size in 16 32 48 64 128 256; do
    mkdir -p "$apps/icons/hicolor/${size}x$size/apps"
    cp "$resources/icons/brevolo-$size.png" "$apps/icons/hicolor/${size}x$size/apps/brevolo.png"
  done
  cp "$resources/icons/brevolo.svg" "$apps/icons/hicolor/scalable/apps/brevolo.svg"
  echo "$apps"
}

# The work folder, removed at exit, with the private home and settings folders below; no display server yet.
x_private_folders() {
  x_work=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-e2e.XXXXXX")
  trap x_session_stop EXIT
  trap 'exit 130' INT TERM

  # Settings, caches and runtime files of everything started from here stay in the work folder.
  export HOME="$x_work/home"
  export XDG_CONFIG_HOME="$x_work/config"
  export XDG_CACHE_HOME="$x_work/cache"
  export XDG_DATA_HOME="$x_work/data"
  export XDG_RUNTIME_DIR="$x_work/runtime"
  mkdir -p "$HOME" "$XDG_CONFIG_HOME" "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_RUNTIME_DIR"
  chmod 700 "$XDG_RUNTIME_DIR"
  unset SESSION_MANAGER DBUS_SESSION_BUS_ADDRESS WAYLAND_DISPLAY PULSE_SERVER
  # No sound server of the machine's, and none started on demand: a run that listens starts its own
  # (sound_server.sh), with its socket in the private runtime folder.
  printf 'autospawn = no\n' >"$x_work/pulse-client.conf"
  export PULSE_CLIENTCONFIG="$x_work/pulse-client.conf"
  export QT_QPA_PLATFORM=xcb
  # A sanitizer build's reports, read back by x_print_sanitizer_reports when the script fails.
  mkdir -p "$x_work/sanitizer"
  export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}log_path=$x_work/sanitizer/asan"
  export UBSAN_OPTIONS="${UBSAN_OPTIONS:+$UBSAN_OPTIONS:}log_path=$x_work/sanitizer/ubsan"
  # English texts and ":" as the time separator.
  export LC_ALL=C.UTF-8 LANG=C.UTF-8
  unset LANGUAGE LC_MESSAGES
}

x_session_start() {
  x_private_folders
  # A server that dies while starting (another session taking the display number) gets a second chance.
  local attempt
  for attempt in 1 2 3; do
    x_start_server_and_wm && return 0
    echo "X session attempt $attempt failed"
    x_session_stop_processes
  done
  echo "FAIL: no X session"
  return 1
}

# The managed top-level windows of process PID, as hex ids in the order the window manager lists them.
x_windows_of() {
  wmctrl -lp 2>/dev/null | awk -v pid="$1" '$3 == pid { print $1 }'
}

# The title of window ID (its _NET_WM_NAME, UTF-8), read with xprop since the title may hold non-ASCII text.
x_title() {
  xprop -id "$1" _NET_WM_NAME 2>/dev/null | sed -n 's/^_NET_WM_NAME([A-Z0-9_]*) = "\(.*\)"$/\1/p'
}

# ICCCM state of window ID: Normal, Iconic or Withdrawn.
x_wm_state() {
  xprop -id "$1" WM_STATE 2>/dev/null | sed -n 's/^[[:space:]]*window state: //p'
}

# True when window ID has ATOM in its _NET_WM_STATE.
x_has_net_state() {
  xprop -id "$1" _NET_WM_STATE 2>/dev/null | grep -qw "$2"
}

x_is_viewable() {
  xwininfo -id "$1" 2>/dev/null | grep -q 'Map State: IsViewable'
}

x_is_iconic() {
  [ "$(x_wm_state "$1")" = Iconic ]
}

x_is_active() {
  local active
  active=$(xdotool getactivewindow 2>/dev/null) || return 1
  [ "$active" -eq "$(($1))" ]
}

# Some window of PID other than the ids given after it; printed, or failure when there is none.
x_other_window_of() {
  local pid=$1; shift
  local id known
  for id in $(x_windows_of "$pid"); do
    for known in "$@"; do
      [ "$((id))" -eq "$((known))" ] && continue 2
    done
    echo "$id"
    return 0
  done
  return 1
}

# Waits for PID's first managed window and prints its id.
x_wait_window_of() {
  local pid=$1 limit=$2 id=""
  wait_until "$limit" x_other_window_of "$pid" >/dev/null || return 1
  x_other_window_of "$pid"
}

# The rectangle window ID covers with its window-manager frame, as "x y width height"; fails while the window
# manager has not framed it (no _NET_FRAME_EXTENTS yet).
x_frame_rect() {
  local extents left right top bottom x y width height
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/^_NET_FRAME_EXTENTS(CARDINAL) = //p')
  [ -n "$extents" ] || return 1
  IFS=', ' read -r left right top bottom <<<"$extents"
  read -r x y width height < <(xwininfo -id "$1" 2>/dev/null | awk '
    /Absolute upper-left X:/ { x = $NF } /Absolute upper-left Y:/ { y = $NF }
    /^  Width:/ { w = $NF } /^  Height:/ { h = $NF } END { print x, y, w, h }')
  [ -n "$height" ] || return 1
  echo "$((x - left)) $((y - top)) $((width + left + right)) $((height + top + bottom))"
}

# A digest of what window ID shows on the screen (import comes with ImageMagick).
x_window_digest() {
  import -window "$1" rgb:- 2>/dev/null | md5sum
}

x_window_shows_other_than() {
  [ "$(x_window_digest "$1")" != "$2" ]
}

# Presses KEY (xdotool's name) in the focused window and waits, up to SECONDS, until window ID shows something
# else: the program has handled the key and drawn its answer. Fails when it does not.
x_key_and_wait_for_change() {
  local id=$1 key=$2 limit=$3 before
  before=$(x_window_digest "$id")
  xdotool key "$key"
  wait_until "$limit" x_window_shows_other_than "$id" "$before"
}
