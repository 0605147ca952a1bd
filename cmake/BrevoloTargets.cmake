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

# QtTest as the test programs link it. Qt's own target tells every program the absolute folders of its sources
# and build (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR): they put the checkout's folder into every test object,
# so that ccache could never serve one checkout's compiles to another, and they differ from folder to folder, so
# that no precompiled header could serve two folders. Here QtTest comes without them; the build folder is the
# working folder ctest runs each program in, and what a test reads from the tree it finds through
# BREVOLO_SOURCE_DIR, the path of the tree from there (brevolo_test).
function(brevolo_qt_test_target)
  if(NOT TARGET brevolo_qt_test)
    add_library(brevolo_qt_test INTERFACE)
    target_link_libraries(brevolo_qt_test INTERFACE $<LINK_ONLY:Qt6::Test> Qt6::Core)
    target_include_directories(brevolo_qt_test SYSTEM INTERFACE
                               $<TARGET_PROPERTY:Qt6::Test,INTERFACE_INCLUDE_DIRECTORIES>)
    target_compile_definitions(brevolo_qt_test INTERFACE QT_TESTLIB_LIB QT_TESTCASE_BUILDDIR=".")
  endif()
endfunction()

# The path of TARGET's file from the current build folder, where ctest runs the tests: unlike $<TARGET_FILE> it is
# the same in every checkout, and so is a test object that names it.
function(brevolo_relative_target_file variable target)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "EXECUTABLE")
    get_target_property(folder ${target} RUNTIME_OUTPUT_DIRECTORY)
  else()
    get_target_property(folder ${target} LIBRARY_OUTPUT_DIRECTORY)
  endif()
  if(NOT folder)
    get_target_property(folder ${target} BINARY_DIR)
  endif()
  file(RELATIVE_PATH relative ${CMAKE_CURRENT_BINARY_DIR} ${folder})
  if(relative STREQUAL "")
    set(relative .)
  endif()
  set(${variable} "${relative}/$<TARGET_FILE_NAME:${target}>" PARENT_SCOPE)
endfunction()

# ccache caches a compile that GCC gives a precompiled header only when the preprocessed text says which header
# it was (-fpch-preprocess); the header's own bytes are then part of the hash.
function(brevolo_cacheable_precompiled_header target)
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(${target} PRIVATE -fpch-preprocess)
  endif()
endfunction()

# The test programs share one precompiled header of QtTest, QtWidgets and QtGui, parsed once for the whole build
# rather than once a program. Each program links the same Qt modules, so the macros the header depends on are alike.
function(brevolo_test_precompiled_header target)
  if(NOT TARGET brevolo_test_pch)
    add_library(brevolo_test_pch OBJECT ${PROJECT_SOURCE_DIR}/tests/TestPrecompiledHeader.cpp)
    target_link_libraries(brevolo_test_pch PRIVATE brevolo_qt_test Qt6::Widgets)
    target_precompile_headers(brevolo_test_pch PRIVATE <QtTest> <QtWidgets> <QtGui>)
    brevolo_settings(brevolo_test_pch)
    brevolo_cacheable_precompiled_header(brevolo_test_pch)
  endif()
  target_precompile_headers(${target} REUSE_FROM brevolo_test_pch)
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
  brevolo_qt_test_target()
  target_link_libraries(${target} PRIVATE brevolo_qt_test Qt6::Widgets ${ARG_LIBS})
  file(RELATIVE_PATH source_tree ${CMAKE_CURRENT_BINARY_DIR} ${PROJECT_SOURCE_DIR})
  target_compile_definitions(${target} PRIVATE BREVOLO_SOURCE_DIR="${source_tree}")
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
