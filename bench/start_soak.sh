#!/usr/bin/env bash
# Start soak, run by hand: brevolo started again and again on a private session (Xvfb + openbox, or with -w a
# headless weston), each start ended by SIGTERM, optionally beside a compile on the other core. Every start must
# end with status 143 (ended by the signal, after its orderly end), nothing aborts, nothing stays, and the settings
# file holds what it should. The runs take turns:
#   start  - SIGTERM at a random moment 0-500 ms after the start; the preset in the settings file stays.
#   map    - the window must map within 2 s; SIGTERM at a random moment 0-500 ms after it mapped.
#   change - (X11) the window must map within 2 s; Page Up, and once the display shows the change, SIGTERM at a
#            random moment 0-500 ms later: the changed preset is saved.
# Whatever goes wrong is kept in the output folder: the program's stack of every thread (gdb), the window list (X11)
# or the program's Wayland protocol log, and the program's output.
#
# Usage: bench/start_soak.sh [-n RUNS] [-w] [-a] [-c BUILD-DIR] [-o OUT-DIR] BREVOLO
#   -n RUNS       starts in all (default 1000)
#   -w            on Wayland (headless weston) instead of X11; no key input there, so no change runs
#   -a            no session bus, as on a bare X session: the first start autolaunches one (dbus-launch), which
#                 the later starts share; its processes are reported, not counted as processes that stayed
#   -c BUILD-DIR  compiles beside (bench/compile_beside.sh) with the flags of BUILD-DIR/compile_commands.json
#   -o OUT-DIR    where the findings go (default ./start-soak-DATE)
# Exit status 0 when every start ended as it should.
set -uo pipefail

runs=1000
wayland=""
autolaunch=""
compile_build=""
out=""
arguments=("$@")
while getopts "n:wac:o:" option; do
  case $option in
    n) runs=$OPTARG ;;
    w) wayland=yes ;;
    a) autolaunch=yes ;;
    c) compile_build=$(realpath "$OPTARG") ;;
    o) out=$OPTARG ;;
    *) exit 2 ;;
  esac
done
shift $((OPTIND - 1))
brevolo=$(realpath "${1:?usage: $0 [-n RUNS] [-w] [-a] [-c BUILD-DIR] [-o OUT-DIR] BREVOLO}")
out=$(realpath -m "${out:-start-soak-$(date +%Y%m%d-%H%M%S)}")

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
e2e="$here/../tests/e2e"
# shellcheck source=../tests/e2e/private_bus.sh
source "$e2e/private_bus.sh"
# A session bus as on a desktop, unless the run is to go without one.
[ -z "$autolaunch" ] && private_bus_enter "${arguments[@]}"
# shellcheck source=../tests/e2e/x_session.sh
source "$e2e/x_session.sh"
# shellcheck source=compile_beside.sh
source "$here/compile_beside.sh"
# shellcheck source=soak_common.sh
source "$here/soak_common.sh"
mkdir -p "$out"
soak_out=$out
soak_wayland=$wayland

if [ -n "$wayland" ]; then
  # shellcheck source=../tests/e2e/wayland_session.sh
  source "$e2e/wayland_session.sh"
  x_required_tools=(weston gdb)
  x_require_tools
  x_private_folders
  wayland_session_start || exit 1
  unset DISPLAY
  export QT_QPA_PLATFORM=wayland
  kinds=(start map)
else
  x_require_tools gdb xev stdbuf import
  x_session_start || exit 1
  # shellcheck source=startup_map.sh
  source "$here/startup_map.sh"
  startup_map_watch
  kinds=(start map change)
fi
[ -z "$autolaunch" ] && private_bus_use
pid=""
trap '[ -n "$pid" ] && kill -KILL "$pid" 2>/dev/null; compile_beside_stop >/dev/null; x_session_stop' EXIT
if [ -n "$compile_build" ]; then
  compile_beside_start "$compile_build" || exit 1
fi

settings="$XDG_CONFIG_HOME/Vantreo/Brev.conf"
log="$x_work/program.log"
soak_log=$log

# A random number of milliseconds below 500.
random_ms() { echo $((RANDOM % 500)); }
sleep_ms() { sleep "$(awk -v ms="$1" 'BEGIN { printf "%.3f", ms / 1000 }')"; }
# Sleeps until MS milliseconds after START.
sleep_until() {
  local left
  left=$(awk -v a="$1" -v ms="$2" -v now="$EPOCHREALTIME" 'BEGIN { printf "%.3f", a + ms / 1000 - now }')
  awk -v s="$left" 'BEGIN { exit !(s > 0) }' && sleep "$left"
}

# Fresh settings holding the preset $1.
settings_with() {
  rm -rf "$XDG_CONFIG_HOME"
  mkdir -p "$XDG_CONFIG_HOME/Vantreo"
  printf '[General]\nPreset=%s\n' "$1" >"$settings"
}

declare -A count=()
map_ms_file="$x_work/map.ms"
: >"$map_ms_file"
: >"$x_work/end.ms"

# True once the program has committed a buffer to a surface: the window is on the screen (Wayland).
wayland_drawn() { grep -qE -- '-> wl_surface@[0-9]+\.attach\(wl_buffer@' "$log"; }
# True when the wait for the window ended with the window on the screen.
on_screen() {
  if [ -n "$wayland" ]; then
    wayland_drawn
  else
    [ -n "$startup_map_stamp" ]
  fi
}

echo "start soak: $runs starts on $([ -n "$wayland" ] && echo "Wayland (weston)" || echo "X11 (Xvfb + openbox)")," \
  "${autolaunch:+no session bus (autolaunched), }${compile_build:+a compile beside, }load $(cut -d' ' -f1-3 /proc/loadavg); $brevolo"
echo "findings go to $out"
started_s=$SECONDS
for ((run = 1; run <= runs; run++)); do
  kind=${kinds[$((run % ${#kinds[@]}))]}
  # A preset of the step buttons' grid below the top, so that Page Up can change it.
  preset=$((15 * (1 + RANDOM % 238)))
  expected=$preset
  settings_with "$preset"
  [ -z "$wayland" ] && drain_events
  if [ -n "$wayland" ] && [ "$kind" = map ]; then
    export WAYLAND_DEBUG=client
  else
    unset WAYLAND_DEBUG
  fi
  t0=$EPOCHREALTIME
  env "$(soak_env "$run")" "$brevolo" >"$log" 2>&1 &
  pid=$!
  moment=$(random_ms)
  case $kind in
    start)
      sleep_until "$t0" "$moment"
      ;;
    map|change)
      if [ -n "$wayland" ]; then
        wait_until 2 wayland_drawn
      else
        startup_map_next 2 && map_ms=$(awk -v a="$t0" -v b="$startup_map_stamp" 'BEGIN { printf "%.0f", (b - a) * 1000 }')
      fi
      mapped_after=$(since_ms "$t0")
      if ! on_screen; then
        soak_problem "$run" "$kind" "no window on the screen $mapped_after ms after the start"
        soak_capture "run-$run-unmapped" "$pid"
      else
        [ -n "$wayland" ] && map_ms=$mapped_after
        echo "$map_ms" >>"$map_ms_file"
        if [ "$kind" = change ]; then
          window=$(x_wait_window_of "$pid" 2)
          if [ -z "$window" ] || ! xdotool windowactivate --sync "$window" >/dev/null 2>&1 ||
            ! wait_until 2 x_is_active "$window" || ! x_key_and_wait_for_change "$window" Prior 2; then
            soak_problem "$run" "$kind" "Page Up did not change the display (window ${window:-none})"
            soak_capture "run-$run-nochange" "$pid"
          else
            expected=$((preset + 15))
          fi
        fi
        sleep_ms "$moment"
      fi
      ;;
  esac
  kill -TERM "$pid" 2>/dev/null
  signalled=$EPOCHREALTIME
  if ! wait_until 3 sh -c "! kill -0 $pid 2>/dev/null"; then
    soak_problem "$run" "$kind" "still running 3 s after SIGTERM ($moment ms after the $([ "$kind" = start ] && echo start || echo map))"
    soak_capture "run-$run-stuck" "$pid"
    kill -KILL "$pid" 2>/dev/null
  fi
  wait "$pid"
  status=$?
  ended_ms=$(since_ms "$signalled")
  count[$kind]=$((${count[$kind]:-0} + 1))
  echo "$ended_ms" >>"$x_work/end.ms"
  if [ "$status" -ne 143 ]; then
    soak_problem "$run" "$kind" "exit status $status, not 143 (SIGTERM $moment ms after the $([ "$kind" = start ] && echo start || echo map))"
    cp "$log" "$out/run-$run-status-$status.log"
  fi
  saved=$(sed -n 's/^Preset=//p' "$settings" 2>/dev/null)
  if [ "$saved" != "$expected" ]; then
    soak_problem "$run" "$kind" "the settings file holds Preset=${saved:-nothing}, not $expected"
    cp "$settings" "$out/run-$run.settings" 2>/dev/null
  elif [ "$expected" != "$preset" ]; then
    count[saved_change]=$((${count[saved_change]:-0} + 1))
  fi
  if compgen -G "$XDG_CONFIG_HOME/Vantreo/*brevolo-save-*" >/dev/null; then
    soak_problem "$run" "$kind" "left-overs of a save: $(find "$XDG_CONFIG_HOME/Vantreo" -mindepth 1 -printf '%f ')"
  fi
  stayed=$(soak_processes_of_run "$run")
  if [ -n "$autolaunch" ]; then
    # The bus that a start without one launched serves the later starts; it goes with the X server.
    others=""
    for process in $stayed; do
      name=$(cat "/proc/$process/comm" 2>/dev/null)
      case $name in
        dbus-launch | dbus-daemon) echo "run $run: autolaunched $name $process" >>"$out/autolaunched.txt" ;;
        *) others+="$process " ;;
      esac
    done
    stayed=$others
  fi
  if [ -n "$stayed" ]; then
    soak_problem "$run" "$kind" "processes of the run stayed: $stayed"
  fi
  pid=""
  if ((run % 50 == 0)); then
    echo "$run starts, $soak_problems problem(s), $((SECONDS - started_s)) s, load $(cut -d' ' -f1 /proc/loadavg)"
  fi
done

echo
echo "runs: ${count[start]:-0} start, ${count[map]:-0} map, ${count[change]:-0} change; changed presets saved: ${count[saved_change]:-0}"
echo "window on the screen after (ms): $(soak_stats <"$map_ms_file")"
echo "ended after SIGTERM (ms): $(soak_stats <"$x_work/end.ms")"
[ -n "$compile_build" ] && compile_beside_stop
echo "problems: $soak_problems ($out/problems.txt)"
[ "$soak_problems" -eq 0 ]
