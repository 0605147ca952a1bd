# shellcheck shell=bash
# Sourced by the soaks and measurements that run beside a compile, as a developer's machine often does: one g++ -O2
# of a source file of this project after another, with the file's own flags from a build's compile_commands.json,
# so that the program shares the machine with a busy compiler.
#
#   compile_beside_start BUILD-DIR [FILE]   starts the loop (FILE: a path relative to the source tree, default
#                                           app/F_Brev.cpp); the objects go to a folder removed at stop
#   compile_beside_stop                     ends it and prints how many compiles it finished
#   compile_beside_running                  true while the loop runs

compile_beside_pid=""
compile_beside_folder=""

compile_beside_start() {
  local build=$1 file=${2:-app/F_Brev.cpp} command
  compile_beside_folder=$(mktemp -d "${TMPDIR:-/tmp}/brevolo-compile.XXXXXX")
  # The compiler's own command for the file, optimised at -O2 whatever the build's type, writing into our folder.
  command=$(/usr/bin/python3 - "$build/compile_commands.json" "$file" "$compile_beside_folder/object.o" <<'PY'
import json, shlex, sys
entries = json.load(open(sys.argv[1]))
entry = next(e for e in entries if e["file"].endswith("/" + sys.argv[2]))
words = shlex.split(entry["command"])
# The compiler itself, not a launcher such as ccache, which would answer from its cache.
while words and words[0].endswith("ccache"):
    words.pop(0)
out, skip = [], False
for word in words:
    if skip:
        skip = False
        continue
    if word == "-o":
        skip = True
        continue
    if word.startswith("-O") or word.startswith("-g"):
        continue
    out.append(word)
out[1:1] = ["-O2"]
out += ["-o", sys.argv[3]]
print("cd " + shlex.quote(entry["directory"]) + " && " + shlex.join(out))
PY
  ) || { echo "no compile command for $file in $build/compile_commands.json" >&2; return 1; }
  echo "$command" >"$compile_beside_folder/command"
  : >"$compile_beside_folder/count"
  # A process group of its own, so that stopping it ends the compiler that runs at that moment too.
  # The inner shell expands its own arguments.
  # shellcheck disable=SC2016
  setsid bash -c 'while :; do bash -c "$1" >/dev/null 2>&1 && echo >>"$2"; done' compile-beside \
    "$command" "$compile_beside_folder/count" &
  compile_beside_pid=$!
}

compile_beside_running() {
  [ -n "$compile_beside_pid" ] && kill -0 "$compile_beside_pid" 2>/dev/null
}

compile_beside_stop() {
  [ -n "$compile_beside_pid" ] || return 0
  kill -- -"$compile_beside_pid" 2>/dev/null
  wait "$compile_beside_pid" 2>/dev/null
  echo "compiles finished beside: $(wc -l <"$compile_beside_folder/count")"
  rm -rf "$compile_beside_folder"
  compile_beside_pid=""
}
