# The build's options. A plain `cmake -B build` needs only what the program needs (Qt's base, Multimedia and
# fontconfig development files); the tests, the benchmarks and the Designer plugin are built where their tools
# are found. CMakePresets.json names the configurations scripts/setup.sh builds.

option(BREVOLO_WERROR "Treat compiler warnings as errors" OFF)
option(BREVOLO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

# Beyond the program, the tests need Qt's UiTools and Designer (qt6-tools-dev), its SVG renderer (qt6-svg-dev) and
# xcb (libxcb1-dev). Their default follows what is there when the build folder is first configured; ON asks for
# them and fails without.
find_package(Qt6 6.4 QUIET OPTIONAL_COMPONENTS Test UiTools Designer Svg)
find_package(PkgConfig QUIET)
if(PkgConfig_FOUND)
  pkg_check_modules(xcb_for_tests QUIET xcb)
endif()
set(tests_default OFF)
if(Qt6Test_FOUND AND Qt6UiTools_FOUND AND Qt6Designer_FOUND AND Qt6Svg_FOUND AND xcb_for_tests_FOUND)
  set(tests_default ON)
elseif(NOT DEFINED BREVOLO_TESTS)
  message(STATUS "Tests left out: they need qt6-tools-dev, qt6-svg-dev and libxcb1-dev (scripts/setup.sh test installs "
                 "them)")
endif()
option(BREVOLO_TESTS "Build the tests and register them with ctest, the fuzz targets' deterministic runs among them"
       ${tests_default})
if(BREVOLO_TESTS)
  find_package(Qt6 6.4 REQUIRED COMPONENTS Test)
endif()

# The Designer plugin is part of the package; the tests load it, so they build it whatever this says.
option(BREVOLO_DESIGNER_PLUGIN "Build the Qt Designer plugin of the display widget (needs qt6-tools-dev)"
       ${Qt6Designer_FOUND})

# The display in Qt Quick: the QML module Brevolo.Display (display/quick), where Qt Quick's development files
# (qt6-declarative-dev) are installed; ON asks for them and fails without.
find_package(Qt6 6.4 QUIET OPTIONAL_COMPONENTS Quick)
option(BREVOLO_QUICK "Build the QML module Brevolo.Display of the display (needs qt6-declarative-dev)"
       ${Qt6Quick_FOUND})

# Benchmarks: the Google Benchmark programs where libbenchmark-dev is installed, the start-up baselines and the
# settings soak always (they need nothing but Qt). Without Google Benchmark, ON builds the rest and says so.
option(BREVOLO_BENCH "Build the benchmark programs" ON)

# The fuzz targets are built with the tests (a g++ build runs them through a deterministic driver); ON builds
# them alone too, as the clang build with libFuzzer does.
option(BREVOLO_FUZZ "Build the fuzz targets even without the tests" OFF)
set(BREVOLO_FUZZ_SECONDS 60 CACHE STRING "How long ctest runs each fuzz target built with libFuzzer, in seconds")
