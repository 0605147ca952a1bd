# shellcheck shell=bash
# Sourced by the packaging scripts: the display library's symbols file as demangled C++ patterns, the way Debian's
# KDE packages write theirs, so that one file serves every architecture (a mangled name may differ between them,
# the demangled one of an interface written in fixed types does not).

# The runtime package and its symbols file, named after the library's major version (cmake/BrevoloVersion.cmake).
display_major() {
  sed -n 's/^set(BREVOLO_DISPLAY_VERSION \([0-9][0-9]*\)\..*/\1/p' "$1/cmake/BrevoloVersion.cmake"
}

# symbol_names FILE: each symbol of a symbols file (or of dpkg-gensymbols' output) by its demangled name, without
# the version node, one a line, sorted; "optional " before the ones the file lets go missing.
symbol_names() {
  sed -n 's/^ \(([^)]*)\)\{0,1\}"\{0,1\}\([^"]*\)@Base"\{0,1\} .*/\1 \2/p' "$1" |
    while read -r tags name; do
      case $tags in
        \(*) ;;
        *) name=$tags tags="" ;;
      esac
      [[ $tags == *c++* ]] || name=$(c++filt "$name")
      [[ $tags == *optional* ]] && echo "optional $name" || echo "$name"
    done | LC_ALL=C sort
}

# as_patterns EXPORTED: dpkg-gensymbols' list of mangled symbols rewritten as (c++) patterns. Instances of the
# standard library's templates that the compiler happened to export are optional: they are no part of the
# interface and come and go with the compiler.
as_patterns() {
  local line name version demangled tags
  while IFS= read -r line; do
    if [[ $line != " "* ]]; then
      echo "$line"
      continue
    fi
    read -r name version <<<"$line"
    name=${name%@Base}
    demangled=$(c++filt "$name")
    if [ "$demangled" = "$name" ]; then
      echo " $name@Base $version"
      continue
    fi
    tags=c++
    [[ $demangled =~ ^(typeinfo\ for\ |typeinfo\ name\ for\ |vtable\ for\ )?std:: ]] && tags="c++|optional"
    echo " ($tags)\"$demangled@Base\" $version"
  done <"$1"
}
