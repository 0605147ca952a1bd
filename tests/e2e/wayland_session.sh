# shellcheck shell=bash
# Sourced by the scripts that run the program natively on Wayland: a headless weston with its socket in the private
# runtime folder of x_session.sh (call x_private_folders first). After wayland_session_start, WAYLAND_DISPLAY names
# it; x_session_stop ends it with everything else started there.

# shellcheck disable=SC2154 # x_work is x_session.sh's
wayland_session_start() {
  export WAYLAND_DISPLAY="brevolo-e2e-$$"
  weston --backend=headless-backend.so --socket="$WAYLAND_DISPLAY" --idle-time=0 --no-config \
    >"$x_work/weston.log" 2>&1 &
  x_pids+=($!)
  if ! wait_until 10 test -S "$XDG_RUNTIME_DIR/$WAYLAND_DISPLAY"; then
    echo "FAIL: weston did not start:"; cat "$x_work/weston.log"
    return 1
  fi
}
