# Shared compile settings for every target of the project.

function(brevolo_settings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic)
  if(BREVOLO_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
  if(BREVOLO_SANITIZE)
    target_compile_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all
                                             -fno-omit-frame-pointer)
    target_link_options(${target} PRIVATE -fsanitize=address,undefined -fno-sanitize-recover=all)
  endif()
endfunction()

# A library of the project: one per folder of code.
function(brevolo_library target)
  add_library(${target} STATIC ${ARGN})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  brevolo_settings(${target})
endfunction()

# An executable that carries the program's file version in its package note.
function(brevolo_versioned_executable target)
  add_executable(${target} ${ARGN})
  brevolo_settings(${target})
  # -Xlinker keeps the commas of the JSON text together, where -Wl, would split them.
  target_link_options(${target} PRIVATE -Xlinker "${BREVOLO_PACKAGE_NOTE}")
endfunction()

# A QtTest program registered with ctest; widget tests run on the offscreen platform.
function(brevolo_test target)
  cmake_parse_arguments(ARG "" "" "SOURCES;LIBS" ${ARGN})
  brevolo_versioned_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${BREVOLO_BUILD_VERSION_DIR})
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
    TIMEOUT 300)
endfunction()
