# Cross build for arm64 on a Debian machine with the arm64 architecture added (scripts/arm64_cross_test.sh):
#   cmake -S . -B build-arm64 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/toolchains/aarch64-linux-gnu.cmake
# Debian's cross compiler, the arm64 libraries in their multiarch folders (/usr/lib/aarch64-linux-gnu beside the
# build machine's own), Qt's code generators (moc, uic, rcc) from the build machine's Qt, and qemu-user to run the
# arm64 programs: ctest runs every test through it.
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)
set(CMAKE_C_COMPILER aarch64-linux-gnu-gcc)
set(CMAKE_CXX_COMPILER aarch64-linux-gnu-g++)
set(CMAKE_LIBRARY_ARCHITECTURE aarch64-linux-gnu)
set(PKG_CONFIG_EXECUTABLE aarch64-linux-gnu-pkg-config CACHE FILEPATH "pkg-config for arm64 libraries")

# The build machine's Qt, whose CMake packages sit in its own multiarch folder.
execute_process(COMMAND dpkg-architecture -qDEB_BUILD_MULTIARCH
                OUTPUT_VARIABLE build_multiarch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
set(QT_HOST_PATH /usr CACHE PATH "Qt for the build machine")
set(QT_HOST_PATH_CMAKE_DIR /usr/lib/${build_multiarch}/cmake CACHE PATH "CMake packages of Qt for the build machine")

# The arm64 loader and libraries are installed at their Debian paths, so qemu needs no separate root.
find_program(BREVOLO_QEMU_AARCH64 NAMES qemu-aarch64-static qemu-aarch64 REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${BREVOLO_QEMU_AARCH64})

# Qt's CMake packages check that every plugin they list is on disk, and Designer's own plugins come with
# designer-qt6, which is installed for one architecture only. A program linking a shared Qt never uses those
# plugin targets (they serve static builds), so they are not read.
set(QT_SKIP_AUTO_PLUGIN_INCLUSION ON)
