# cmake -DVERSION=... -DCHANGELOG=... -DMETAINFO=... -DMANUAL_PAGE=... -DWINDOWS_MANIFEST=...
#       -P CheckVersionRecords.cmake
# Fails, naming each file, unless every file that carries the version written out carries VERSION: the Debian
# changelog's top entry (without epoch or Debian revision), the newest AppStream release (AppStream lists the
# newest first), the manual page's title line and the Windows manifest's own assembly.

set(mismatches "")

# The first line of FILE that matches REGEX, whose first group is the version it carries.
function(check_record what file regex)
  file(STRINGS "${file}" lines REGEX "${regex}")
  if(NOT lines)
    list(APPEND mismatches "${what} (${file}): no line matches ${regex}")
  else()
    list(GET lines 0 line)
    string(REGEX MATCH "${regex}" unused "${line}")
    set(found "${CMAKE_MATCH_1}")
    if(ARGC GREATER 3)
      string(REGEX REPLACE "${ARGV3}" "" found "${found}")
    endif()
    if(NOT found STREQUAL VERSION)
      list(APPEND mismatches "${what} (${file}) carries ${found}")
    endif()
  endif()
  set(mismatches "${mismatches}" PARENT_SCOPE)
endfunction()

# A Debian version is [epoch:]upstream[-revision]; only the upstream part is ours.
check_record("the changelog's top entry" "${CHANGELOG}" "^[a-z0-9][a-z0-9.+-]* \\(([^)]+)\\)" "^[0-9]+:|-[^-]*$")
check_record("the newest AppStream release" "${METAINFO}" "<release [^>]*version=\"([^\"]+)\"")
check_record("the manual page's title line" "${MANUAL_PAGE}" "^\\.TH .*\"Brevolo ([^\"]+)\"")
check_record("the Windows manifest" "${WINDOWS_MANIFEST}"
             "<assemblyIdentity [^>]*name=\"Vantreo\\.Brevolo\" [^>]*version=\"([^\"]+)\"")

if(mismatches)
  list(JOIN mismatches "\n  " text)
  message(FATAL_ERROR "The project's version is ${VERSION}, but\n  ${text}")
endif()
message(STATUS "The changelog, the AppStream data, the manual page and the manifest all carry ${VERSION}")
