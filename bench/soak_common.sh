# shellcheck shell=bash
# Sourced by the soaks (start_soak.sh, whole_run_soak.sh) after tests/e2e/x_session.sh: what they keep of a run that
# went wrong, and their small helpers. Set soak_out (the output folder), soak_log (the program's output) and
# soak_wayland (non-empty on Wayland) first.

soak_out=""
soak_log=""
soak_wayland=""
soak_problems=0

# Milliseconds since START ($EPOCHREALTIME form).
since_ms() { awk -v a="$1" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.0f", (b - a) * 1000 }'; }

# Keeps what is known of run LABEL's living process PID in the output folder: its threads and their kernel waits,
# the stack of every thread (gdb), the window list (X11) or the compositor's log (Wayland), the program's output and
# the settings file. Any further files named after LABEL go along (soak_capture LABEL PID FILE...).
# shellcheck disable=SC2154 # x_work is x_session.sh's
soak_capture() {
  local label=$1 pid=$2 at="$soak_out/$1" task file
  shift 2
  echo "  keeping $label: $at.*"
  {
    echo "# $label, $(date -Is)"
    ps -o pid,ppid,stat,wchan:32,etime,cmd -p "$pid" --ppid "$pid" 2>&1
    echo "# threads: id, state, kernel wait, name"
    for task in /proc/"$pid"/task/*; do
      echo "$(basename "$task") $(cut -d' ' -f3 "$task/stat" 2>/dev/null) $(cat "$task/wchan" 2>/dev/null) $(cat "$task/comm" 2>/dev/null)"
    done
  } >"$at.process" 2>&1
  gdb -p "$pid" -batch -ex "info threads" -ex "thread apply all bt" >"$at.gdb" 2>&1
  if [ -n "$soak_wayland" ]; then
    cp "$x_work/weston.log" "$at.weston" 2>/dev/null
  else
    { wmctrl -lpG; echo "# tree"; xwininfo -root -tree; } >"$at.windows" 2>&1
  fi
  cp "$soak_log" "$at.log" 2>/dev/null
  cp "$XDG_CONFIG_HOME/Vantreo/Brev.conf" "$at.settings" 2>/dev/null
  for file in "$@"; do
    cp "$file" "$at.$(basename "$file")" 2>/dev/null
  done
}

# One line for problems.txt and the output; counts it.
soak_problem() {
  echo "run $1 ($2): $3" | tee -a "$soak_out/problems.txt"
  soak_problems=$((soak_problems + 1))
}

# Runs a program with the run's mark in its environment, which whatever it starts inherits.
soak_marker=BREVOLO_SOAK_RUN
soak_env() { echo "$soak_marker=$$-$1"; }

# The processes of run RUN, by that mark, as a list of ids.
soak_processes_of_run() {
  grep -lsx --null-data "$(soak_env "$1")" /proc/[0-9]*/environ 2>/dev/null | cut -d/ -f3 | tr '\n' ' '
}

# median, p90, p99 and max of the whole numbers on standard input.
soak_stats() {
  sort -g | awk '{ v[NR] = $1 }
    END {
      if (NR == 0) { print "none"; exit }
      m = (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2
      printf "median %d  p90 %d  p99 %d  max %d  (n=%d)\n", m, v[int((NR - 1) * 0.9) + 1], v[int((NR - 1) * 0.99) + 1], v[NR], NR
    }'
}
