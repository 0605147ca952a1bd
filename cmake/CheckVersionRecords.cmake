# cmake -DVERSION=... -DCHANGELOG=... -DMETAINFO=... -DMANUAL_PAGE=... -DWINDOWS_MANIFEST=...
#       -DDISPLAY_VERSION=... -DDISPLAY_VERSION_HEADER=... -DSOURCE_DIR=... -P CheckVersionRecords.cmake
# Fails, naming each file, unless every file that carries the version written out carries VERSION: the Debian
# changelog's top entry (without epoch or Debian revision), the newest AppStream release (AppStream lists the
# newest first), the manual page's title line and the Windows manifest's own assembly.
# And unless every file that names the display library's version or its SONAME follows DISPLAY_VERSION: the
# installed version header, the runtime package's name in debian/control, its symbols and install files, the ABI
# description and the version the example asks find_package for.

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

set(program_version ${VERSION})

# The display library: its major version is its SONAME and the number in its runtime package's name.
string(REGEX MATCH "^([0-9]+)\\.([0-9]+)\\.([0-9]+)$" unused "${DISPLAY_VERSION}")
set(major ${CMAKE_MATCH_1})
set(minor ${CMAKE_MATCH_2})
set(patch ${CMAKE_MATCH_3})
if(major STREQUAL "")
  list(APPEND mismatches "the display library's version ${DISPLAY_VERSION} is not MAJOR.MINOR.PATCH")
else()
  math(EXPR encoded "(${major} << 16) | (${minor} << 8) | ${patch}")
  foreach(define "VERSION_STRING \"${DISPLAY_VERSION}\"" "VERSION_MAJOR ${major}" "VERSION_MINOR ${minor}"
                 "VERSION_PATCH ${patch}" "VERSION ${encoded}")
    file(STRINGS "${DISPLAY_VERSION_HEADER}" found REGEX "^#define BREVOLO_DISPLAY_${define}$")
    if(NOT found)
      list(APPEND mismatches "the version header (${DISPLAY_VERSION_HEADER}) lacks #define BREVOLO_DISPLAY_${define}")
    endif()
  endforeach()
  set(runtime libbrevolodisplay${major})
  set(soname libbrevolodisplay.so.${major})
  set(symbols "${SOURCE_DIR}/debian/${runtime}.symbols")
  set(install "${SOURCE_DIR}/debian/${runtime}.install")
  set(abi "${SOURCE_DIR}/display/abi/${soname}.abi")
  foreach(record symbols install abi)
    if(NOT EXISTS "${${record}}")
      list(APPEND mismatches "${${record}} is missing")
    endif()
  endforeach()
  if(EXISTS "${symbols}")
    file(STRINGS "${symbols}" header LIMIT_COUNT 1)
    if(NOT header MATCHES "^${soname} ${runtime} ")
      list(APPEND mismatches "the symbols file (${symbols}) begins \"${header}\", not with ${soname} ${runtime}")
    endif()
  endif()
  if(EXISTS "${install}")
    file(STRINGS "${install}" found REGEX "/libbrevolodisplay\\.so\\.${major}\\*$")
    if(NOT found)
      list(APPEND mismatches "the install file (${install}) does not ship ${soname}")
    endif()
  endif()
  if(EXISTS "${abi}")
    file(STRINGS "${abi}" found REGEX "soname='${soname}'" LIMIT_COUNT 1)
    if(NOT found)
      list(APPEND mismatches "the ABI description (${abi}) is not that of ${soname}")
    endif()
  endif()
  file(GLOB other_records "${SOURCE_DIR}/debian/libbrevolodisplay[0-9]*" "${SOURCE_DIR}/display/abi/*.abi")
  list(REMOVE_ITEM other_records "${symbols}" "${install}" "${abi}")
  foreach(record IN LISTS other_records)
    list(APPEND mismatches "${record} names another SONAME than ${soname}")
  endforeach()
  # The example asks for the major version it was written for; a later minor version serves it too.
  set(VERSION ${major})
  check_record("the version examples/stopwatch asks for" "${SOURCE_DIR}/examples/stopwatch/CMakeLists.txt"
               "find_package\\(BrevoloDisplay ([0-9]+)\\.[0-9]+ REQUIRED\\)")
  check_record("the runtime package in debian/control" "${SOURCE_DIR}/debian/control"
               "^Package: libbrevolodisplay([0-9]+)$")
endif()

if(mismatches)
  list(JOIN mismatches "\n  " text)
  message(FATAL_ERROR "The project's version is ${program_version}, the display library's ${DISPLAY_VERSION}, but\n  ${text}")
endif()
message(STATUS "The changelog, the AppStream data, the manual page and the manifest all carry the program's "
               "version; the display library's ${DISPLAY_VERSION} names its header, packages and ABI description")
