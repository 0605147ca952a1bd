#!/usr/bin/env bash
# Whole-run soak, run by hand: "brevolo 0:01 /START" again and again to the alert, which is dismissed in turn by
# Return, by the notification's action (a recording notification service, tests/e2e/notification_recorder.py, on a
# private session bus) and by closing it through the window manager. Every run must end within 1 s of the dismissal
# with status 0, withdraw its notification, save nothing and leave no process behind. By default a private sound
# server plays the alert's sound, as on a desktop. Whatever goes wrong is kept in the output folder: the stack of
# every thread (gdb), the window list (X11) or the compositor's log (Wayland), the program's output, the record of
# the bus.
#
# Usage: bench/whole_run_soak.sh [-n RUNS] [-w] [-q] [-c BUILD-DIR] [-o OUT-DIR] BREVOLO
#   -n RUNS       runs in all (default 1000)
#   -w            on Wayland (headless weston): no key input or window manager there, so only the notification
#                 dismisses the alert
#   -q            no sound server: the alert beeps
#   -c BUILD-DIR  compiles beside (bench/compile_beside.sh) with the flags of BUILD-DIR/compile_commands.json
#   -o OUT-DIR    where the findings go (default ./whole-run-soak-DATE)
# Exit status 0 when every run ended as it should.
set -uo pipefail

runs=1000
wayland=""
quiet=""
compile_build=""
out=""
arguments=("$@")
while getopts "n:wqc:o:" option; do
  case $option in
    n) runs=$OPTARG ;;
    w) wayland=yes ;;
    q) quiet=yes ;;
    c) compile_build=$(realpath "$OPTARG") ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
brevolo=$(realpath "${1:?usage: $0 [-n RUNS] [-w] [-q] [-c BUILD-DIR] [-o OUT-DIR] BREVOLO}")
out=$(realpath -m "${out:-whole-run-soak-$(date +%Y%m%d-%H%M%S)}")

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e="$here/../tests/e2e"
# shellcheck source=../tests/e2e/private_bus.sh
source "$e2e/private_bus.sh"
private_bus_enter "${arguments[@]}"
# shellcheck source=../tests/e2e/x_session.sh
source "$e2e/x_session.sh"
# shellcheck source=../tests/e2e/sound_server.sh
source "$e2e/sound_server.sh"
# shellcheck source=compile_beside.sh
source "$here/compile_beside.sh"
# shellcheck source=soak_common.sh
source "$here/soak_common.sh"
mkdir -p "$out"
soak_out=$out
soak_wayland=$wayland
[ -n "$quiet" ] && sound_tools=()

if [ -n "$wayland" ]; then
  # shellcheck source=../tests/e2e/wayland_session.sh
  source "$e2e/wayland_session.sh"
  x_required_tools=(weston gdb "${sound_tools[@]}")
  x_require_tools
  x_private_folders
  wayland_session_start || exit 1
  unset DISPLAY
  export QT_QPA_PLATFORM=wayland
  ways=(notification)
else
  x_require_tools gdb "${sound_tools[@]}"
  x_session_start || exit 1
  ways=(enter notification close)
fi
private_bus_use
[ -n "$quiet" ] || sound_server_start || exit 1
record="$x_work/record.jsonl"
recorder_start "$record" || exit 1
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; compile_beside_stop >/dev/null; x_session_stop' EXIT
if [ -n "$compile_build" ]; then
  compile_beside_start "$compile_build" || exit 1
fi

settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"
soak_log="$x_work/program.log"
: >"$x_work/gone.ms"
declare -A count=()

alert_ready() {
  local window
  window=$(x_other_window_of "$pid" "$main") || return 1
  x_is_viewable "$window" && x_is_active "$window"
}

# Return goes to the focused window: press it once the alert has the focus and has kept it for a moment, as the
# restored main window may ask for the focus once more while the alert opens.
dismiss_by_enter() {
  wait_until 5 alert_ready || return 1
  sleep 0.3
  wait_until 3 alert_ready || return 1
  xdotool key Return
}

dismiss_by_notification() {
  wait_until 5 recorded "$record" Notify >/dev/null || return 1
  id=$(recorded_id "$record")
  [ -n "$id" ] && recorder_call InvokeAction "$id" ok
}

dismiss_by_close() {
  local alert
  wait_until 5 alert_ready || return 1
  alert=$(x_other_window_of "$pid" "$main")
  wmctrl -i -c "$alert"
}

echo "whole-run soak: $runs runs on $([ -n "$wayland" ] && echo "Wayland (weston)" || echo "X11 (Xvfb + openbox)")," \
  "$([ -n "$quiet" ] && echo "no sound server, " || echo "a sound server, ")${compile_build:+a compile beside, }load $(cut -d' ' -f1-3 /proc/loadavg); $brevolo"
echo "findings go to $out"
started_s=$SECONDS
for ((run = 1; run <= runs; run++)); do
  way=${ways[$((run % ${#ways[@]}))]}
  rm -rf "$XDG_CONFIG_HOME" && mkdir -p "$XDG_CONFIG_HOME"
  : >"$record"
  id=""
  env "$(soak_env "$run")" "$brevolo" 0:01 /START >"$soak_log" 2>&1 &
  pid=$!
  main=""
  if [ -z "$wayland" ] && ! main=$(x_wait_window_of "$pid" 5); then
    soak_problem "$run" "$way" "no main window within 5 s"
    soak_capture "run-$run-nowindow" "$pid" "$record"
  elif ! "dismiss_by_$way"; then
    soak_problem "$run" "$way" "the alert was not there to dismiss"
    soak_capture "run-$run-noalert" "$pid" "$record"
  fi
  dismissed=$EPOCHREALTIME
  # Polled every 10 ms for the time to the end; given 5 s before it counts as stuck.
  for ((i = 0; i < 500; i++)); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.01
  done
  gone_ms=$(since_ms "$dismissed")
  if kill -0 "$pid" 2>/dev/null; then
    soak_problem "$run" "$way" "still running 5 s after the dismissal"
    soak_capture "run-$run-stuck" "$pid" "$record"
    kill -KILL "$pid" 2>/dev/null
  elif [ "$gone_ms" -gt 1000 ]; then
    soak_problem "$run" "$way" "ended $gone_ms ms after the dismissal"
    cp "$soak_log" "$out/run-$run-slow.log"
    cp "$record" "$out/run-$run-slow.record.jsonl"
  fi
  wait "$pid"
  status=$?
  echo "$gone_ms" >>"$x_work/gone.ms"
  count[$way]=$((${count[$way]:-0} + 1))
  if [ "$status" -ne 0 ]; then
    soak_problem "$run" "$way" "exit status $status, not 0"
    cp "$soak_log" "$out/run-$run-status-$status.log"
  fi
  id=$(recorded_id "$record")
  if [ -z "$id" ]; then
    soak_problem "$run" "$way" "no notification went out"
  elif ! wait_until 1 withdrawn "$record" "$id"; then
    soak_problem "$run" "$way" "the notification was not withdrawn"
    cp "$record" "$out/run-$run.record.jsonl"
  fi
  if [ -f "$settings" ] && grep -q '^Preset=' "$settings"; then
    soak_problem "$run" "$way" "a preset from the command line was saved"
  fi
  stayed=$(soak_processes_of_run "$run")
  [ -n "$stayed" ] && soak_problem "$run" "$way" "processes of the run stayed: $stayed"
  pid=""
  if ((run % 50 == 0)); then
    echo "$run runs, $soak_problems problem(s), $((SECONDS - started_s)) s, load $(cut -d' ' -f1 /proc/loadavg)"
  fi
done

echo
echo "runs: $(for way in "${ways[@]}"; do printf '%s %s  ' "${count[$way]:-0}" "$way"; done)"
echo "gone after the dismissal (ms, polled every 10 ms): $(soak_stats <"$x_work/gone.ms")"
[ -n "$compile_build" ] && compile_beside_stop
echo "problems: $soak_problems ($out/problems.txt)"
[ "$soak_problems" -eq 0 ]
