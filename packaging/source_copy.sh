# shellcheck shell=bash
# Sourced by the packaging scripts. copy_source_tree SOURCE DEST: copies the source tree into DEST (emptied first),
# without build folders or git's data: in a git checkout the files git tracks or would track (changed and new ones
# as they are now), elsewhere every file outside the build* folders.
copy_source_tree() {
  local source=$1 dest=$2
  rm -rf "$dest"
  mkdir -p "$dest"
  if git -C "$source" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    # A tracked file deleted in the work tree is listed but not copied.
    (cd "$source" && git ls-files -z --cached --others --exclude-standard |
       while IFS= read -r -d '' f; do [ -e "$f" ] && printf '%s\0' "$f"; done |
       tar --null --files-from=- -cf -) | tar -xf - -C "$dest"
  else
    (cd "$source" && tar --exclude='./build*' --exclude=./.git -cf - .) | tar -xf - -C "$dest"
  fi
}
