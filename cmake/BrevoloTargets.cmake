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

# The test programs of a folder share one precompiled header of QtTest, QtWidgets and QtGui, parsed once for the
# folder rather than once a program. One a folder, because QtTest defines the folder's paths for each program
# (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR) and a header is reused only where they are the same; each program
# links the same Qt modules, so the other macros the header depends on are alike too.
# ccache caches a compile that GCC gives a precompiled header only when the preprocessed text says which header
# it was (-fpch-preprocess); the header's own bytes are then part of the hash.
function(brevolo_cacheable_precompiled_header target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

function(brevolo_test_precompiled_header target)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  string(MAKE_C_IDENTIFIER "brevolo_test_pch_${folder}" pch)
  if(NOT TARGET ${pch})
    add_library(${pch} OBJECT ${PROJECT_SOURCE_DIR}/tests/TestPrecompiledHeader.cpp)
    target_link_libraries(${pch} PRIVATE Qt6::Test Qt6::Widgets)
    target_precompile_headers(${pch} PRIVATE <QtTest> <QtWidgets> <QtGui>)
    brevolo_settings(${pch})
    brevolo_cacheable_precompiled_header(${pch})
  endif()
  target_precompile_headers(${target} REUSE_FROM ${pch})
  brevolo_cacheable_precompiled_header(${target})
endfunction()

# A QtTest program registered with ctest; widget tests run on the offscreen platform. LABEL is `unit` for logic
# that shows no window (the inner loop: `ctest --preset ci -L unit`) or `widget` for what builds windows; TIMEOUT
# is the whole program's limit in seconds, with room for the sanitizer build on a busy machine.
# NO_PRECOMPILED_HEADER is for a program that links a Qt module which changes what QtTest declares (Qt Network,
# which Qt Multimedia brings along), so that the folder's shared header does not fit it.
function(brevolo_test target)
  cmake_parse_arguments(ARG "NO_PRECOMPILED_HEADER" "LABEL;TIMEOUT" "SOURCES;LIBS" ${ARGN})
  if(NOT ARG_LABEL)
    set(ARG_LABEL unit)
  endif()
  if(NOT ARG_LABEL MATCHES "^(unit|widget)$")
    message(FATAL_ERROR "brevolo_test(${target}): LABEL is unit or widget, not ${ARG_LABEL}")
  endif()
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 60)
  endif()
  brevolo_versioned_executable(${target} ${ARG_SOURCES})
  target_link_libraries(${target} PRIVATE Qt6::Test Qt6::Widgets ${ARG_LIBS})
  target_include_directories(${target} PRIVATE ${BREVOLO_BUILD_VERSION_DIR})
  if(NOT ARG_NO_PRECOMPILED_HEADER)
    brevolo_test_precompiled_header(${target})
  endif()
  add_test(NAME ${target} COMMAND ${target})
  set_tests_properties(${target} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=1;UBSAN_OPTIONS=print_stacktrace=1"
    LABELS ${ARG_LABEL}
    TIMEOUT ${ARG_TIMEOUT})
endfunction()

# Each end-to-end run: skipped (77) where its tools are missing, alone (it waits on seconds of wall-clock time and
# starts servers of its own), with a limit in seconds that fits it. In the sanitizer build leak checking stays on,
# with the leaks at exit of the system libraries a Qt program loads suppressed (lsan.supp). Those suppressions name
# frames deep in a library's stack, which only the slow unwinder sees: system libraries are built without frame
# pointers, so the fast one stops at their first frame.
function(brevolo_e2e_properties test timeout)
  set_tests_properties(${test} PROPERTIES
    ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/e2e/lsan.supp:fast_unwind_on_malloc=0;UBSAN_OPTIONS=print_stacktrace=1"
    LABELS e2e
    SKIP_RETURN_CODE 77
    TIMEOUT ${timeout}
    RUN_SERIAL TRUE)
endfunction()
