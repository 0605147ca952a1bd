#!/usr/bin/env bash
# Takes the README's screenshots on a private Xvfb with openbox: the idle main window (03:00, nothing saved yet),
# once as on a screen of 100 % and once of 200 % (QT_SCALE_FACTOR=2), and the alert window at the end of a
# one-second countdown, each cropped to the window with its frame; and the context menu open on the idle main
# window, with the window beside it.
# Run by hand after a change that shows; not part of ctest, since it writes into the source tree.
# Usage: tests/e2e/screenshots.sh PATH-TO-BREVOLO [OUTPUT-FOLDER]   (default: docs/images of this repository)
set -euo pipefail

brevolo=$(realpath "${1:?usage: $0 PATH-TO-BREVOLO [OUTPUT-FOLDER]}")
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
out=$(realpath -m "${2:-$here/../../docs/images}")
# shellcheck source=x_session.sh
source "$here/x_session.sh"
x_require_tools import
x_session_start
mkdir -p "$out"

# Writes window ID with its window-manager frame to FILE: the root window cropped to the frame's rectangle.
shoot() {
  local id=$1 file=$2 left right top bottom x y w h
  IFS=', ' read -r left right top bottom < <(xprop -id "$id" _NET_FRAME_EXTENTS | sed 's/.*= //')
  x=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left X: *//p')
  y=$(xwininfo -id "$id" | sed -n 's/.*Absolute upper-left Y: *//p')
  w=$(xwininfo -id "$id" | sed -n 's/^ *Width: *//p')
  h=$(xwininfo -id "$id" | sed -n 's/^ *Height: *//p')
  import -window root -crop "$((w + left + right))x$((h + top + bottom))+$((x - left))+$((y - top))" \
    +repage -strip "$file"
  echo "$file: $((w + left + right)) x $((h + top + bottom)) pixels"
}

# Lets the window manager and the program finish drawing before the picture is taken.
settle() { sleep 1; }

# The idle main window to FILE, with Qt's scale factor SCALE: 2 draws it as on a screen of 200 %.
shoot_main() {
  local file=$1 scale=$2 pid main
  QT_SCALE_FACTOR=$scale "$brevolo" >"$x_work/main-$scale.log" 2>&1 &
  pid=$!
  x_pids+=("$pid")
  main=$(x_wait_window_of "$pid" 15)
  wait_until 3 x_is_viewable "$main"
  settle
  shoot "$main" "$file"
  wmctrl -i -c "$main"
  wait "$pid" || true
}

shoot_main "$out/main-window.png" 1
shoot_main "$out/main-window-2x.png" 2

# The context menu, opened with the right button on the display: the window and the menu below it.
"$brevolo" >"$x_work/menu.log" 2>&1 &
pid=$!
x_pids+=("$pid")
main=$(x_wait_window_of "$pid" 15)
wait_until 3 x_is_viewable "$main"
xdotool windowactivate --sync "$main" >/dev/null 2>&1
eval "$(xdotool getwindowgeometry --shell "$main")"
xdotool mousemove "$((X + 104))" "$((Y + 40))" click 3
wait_until 3 sh -c "[ \$(xdotool search --onlyvisible --pid $pid 2>/dev/null | wc -l) -ge 2 ]"
xdotool key Down Down
settle
menu=""
for id in $(xdotool search --onlyvisible --pid "$pid"); do
  if [ "$((id))" -ne "$((main))" ]; then menu=$id; fi
done
read -r fx fy fw fh < <(x_frame_rect "$main")
mw=$(xwininfo -id "$menu" | sed -n 's/^ *Width: *//p')
mh=$(xwininfo -id "$menu" | sed -n 's/^ *Height: *//p')
my=$(xwininfo -id "$menu" | sed -n 's/.*Absolute upper-left Y: *//p')
mx=$(xwininfo -id "$menu" | sed -n 's/.*Absolute upper-left X: *//p')
right=$(( (mx + mw > fx + fw ? mx + mw : fx + fw) + 4 ))
bottom=$(( (my + mh > fy + fh ? my + mh : fy + fh) + 4 ))
import -window root -crop "$((right - fx))x$((bottom - fy))+$fx+$fy" +repage -strip "$out/context-menu.png"
echo "$out/context-menu.png: $((right - fx)) x $((bottom - fy)) pixels"
xdotool key Escape
wmctrl -i -c "$main"
wait "$pid" || true

"$brevolo" 0:01 /START >"$x_work/alert.log" 2>&1 &
pid=$!
x_pids+=("$pid")
main=$(x_wait_window_of "$pid" 15)
wait_until 10 x_other_window_of "$pid" "$main" >/dev/null
alert=$(x_other_window_of "$pid" "$main")
wait_until 3 x_is_viewable "$alert"
settle
shoot "$alert" "$out/alert-window.png"
xdotool windowactivate --sync "$alert" >/dev/null 2>&1
xdotool key Return
wait "$pid" || true
