# cmake -DSOURCE_DIR=... -DWORK_DIR=... -DGENERATOR=... -DCXX_COMPILER=... -DQT_PLUGINS=... -DQT_QML=...
#       -P CheckInstallLayout.cmake
# Configures the project in WORK_DIR with every GNUInstallDirs folder renamed and fails, naming them, where an
# install rule still puts a file anywhere else (apart from Qt's plugin folder, QT_PLUGINS, where Designer looks, and
# Qt's QML folder, QT_QML, where every QML program looks for a module).
# A folder written out ("bin", "share/icons") would put the program where the package's other parts, which
# find it by GNUInstallDirs, do not look.

file(REMOVE_RECURSE "${WORK_DIR}")
set(renamed BINDIR=layout-bin LIBDIR=layout-lib INCLUDEDIR=layout-include DATAROOTDIR=layout-data
            DATADIR=layout-data MANDIR=layout-data/man DOCDIR=layout-data/doc/brevolo)
set(args "")
foreach(pair IN LISTS renamed)
  list(APPEND args "-DCMAKE_INSTALL_${pair}")
endforeach()
execute_process(
  COMMAND ${CMAKE_COMMAND} -S "${SOURCE_DIR}" -B "${WORK_DIR}" -G "${GENERATOR}"
          -DCMAKE_CXX_COMPILER=${CXX_COMPILER} -DBREVOLO_TESTS=OFF -DBREVOLO_FUZZ=OFF -DBREVOLO_BENCH=OFF
          -DBREVOLO_DESIGNER_PLUGIN=ON ${args}
  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
if(NOT result EQUAL 0)
  message(FATAL_ERROR "configuring with renamed install folders failed:\n${output}")
endif()

file(GLOB_RECURSE install_scripts "${WORK_DIR}/cmake_install.cmake")
set(destinations "")
foreach(script IN LISTS install_scripts)
  file(STRINGS "${script}" lines REGEX "DESTINATION \"")
  foreach(line IN LISTS lines)
    string(REGEX MATCH "DESTINATION \"\\\${CMAKE_INSTALL_PREFIX}/([^\"]*)\"" unused "${line}")
    if(CMAKE_MATCH_1)
      list(APPEND destinations "${CMAKE_MATCH_1}")
    else()
      string(REGEX MATCH "DESTINATION \"([^\"]*)\"" unused "${line}")
      list(APPEND destinations "${CMAKE_MATCH_1}")
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES destinations)
list(LENGTH destinations count)
if(count EQUAL 0)
  message(FATAL_ERROR "no install rule found in ${WORK_DIR}")
endif()

set(astray "")
foreach(destination IN LISTS destinations)
  if(NOT destination MATCHES "^layout-" AND NOT destination MATCHES "^${QT_PLUGINS}/"
     AND NOT destination MATCHES "^${QT_QML}/")
    list(APPEND astray "${destination}")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORK_DIR}")
if(astray)
  list(JOIN astray "\n  " text)
  message(FATAL_ERROR "installed outside the GNUInstallDirs folders:\n  ${text}")
endif()
message(STATUS "all ${count} install folders follow GNUInstallDirs")
