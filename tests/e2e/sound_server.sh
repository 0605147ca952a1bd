# shellcheck shell=bash
# Sourced by the end-to-end scripts that listen to the program: a private PulseAudio server whose only output is a
# null sink ("cap"), so that whatever plays can be recorded from its monitor and nothing reaches a loudspeaker.
# Needs x_session.sh's private folders and wait_until (the server's socket is $XDG_RUNTIME_DIR/pulse/native, where
# every client started from here looks for it), and for the recording program_checks.sh's now_ms.
#
#   sound_server_start              starts the server and waits until it answers
#   sound_record_start FILE         records its output into FILE (sound_record.sh) until sound_record_check
#   sound_wait_chime                waits until the recording has heard a sound, then until it has played for a
#                                   second, so that OK comes while the chime still rings, after its four notes
#   sound_record_check SHOWN OK     stops the recording and checks it (chime_listen check): prints what it heard
#
# $sound_listen names the chime_listen program; the scripts set it.

# shellcheck disable=SC2034 # the scripts that source this file require these
sound_tools=(pulseaudio pactl parec)
sound_listen=""
sound_file=""
sound_recorder=""

# shellcheck disable=SC2154 # x_work is x_session.sh's
sound_server_start() {
  pulseaudio -n --daemonize=no --use-pid-file=no --exit-idle-time=-1 --log-target=stderr \
    -L "module-native-protocol-unix auth-anonymous=1" -L "module-null-sink sink_name=cap rate=44100" \
    >"$x_work/pulseaudio.log" 2>&1 &
  x_pids+=($!)
  if ! wait_until 10 pactl info >/dev/null 2>&1; then
    echo "the sound server did not start:"; cat "$x_work/pulseaudio.log"
    return 1
  fi
}

sound_record_start() {
  local here
  here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
  sound_file=$1
  rm -f "$sound_file" "$sound_file".*
  bash "$here/sound_record.sh" "$sound_listen" "$sound_file" &
  sound_recorder=$!
  x_pids+=("$sound_recorder")
  wait_until 5 test -s "$sound_file.start"
}

sound_wait_chime() {
  local heard
  wait_until 3 test -s "$sound_file.heard" || return 1
  heard=$(cut -d. -f1 "$sound_file.heard")
  while [ "$(now_ms)" -lt $((heard + 1000)) ]; do sleep 0.05; done
}

sound_record_check() {
  local shown=$1 ok=$2
  # Whatever plays after OK must have had time to reach the recording.
  while [ "$(now_ms)" -lt $((ok + 600)) ]; do sleep 0.05; done
  kill "$sound_recorder" 2>/dev/null
  wait "$sound_recorder"
  "$sound_listen" check "$sound_file" "$shown" "$ok"
}
