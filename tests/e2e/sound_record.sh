#!/usr/bin/env bash
# Records what the private sound server (sound_server.sh) plays, into FILE through chime_listen, until it gets TERM
# or INT. The samples come mono, 16 bits, 44100 Hz, in pieces of about 10 ms, so that chime_listen can tell when
# each was played.
# Usage: sound_record.sh CHIME-LISTEN FILE
set -u
listen=${1:?usage: $0 CHIME-LISTEN FILE}
file=${2:?usage: $0 CHIME-LISTEN FILE}

fifo="$file.fifo"
rm -f "$fifo"
mkfifo "$fifo"
"$listen" record "$file" <"$fifo" &
listener=$!
parec -d cap.monitor --raw --format=s16le --rate=44100 --channels=1 --latency-msec=10 >"$fifo" &
recorder=$!
trap 'kill "$recorder" 2>/dev/null' TERM INT
# The first wait returns early when the trap runs; the second then waits for the recorder to end.
wait "$recorder"
wait "$recorder" 2>/dev/null
wait "$listener"
status=$?
rm -f "$fifo"
exit "$status"
