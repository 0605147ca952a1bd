# Compiling goes through ccache where it is installed (scripts/setup.sh installs it), in every preset and in the
# package build. Paths under the source tree are hashed relative to it and the build folder is left out of the
# hash, so a fresh clone in another folder, or the package build's copy of the tree, hits what an earlier build
# put in the cache. BREVOLO_CCACHE=OFF compiles without it.
#
# The settings travel with the launcher rather than in the environment of whoever runs the build: an IDE, ninja
# started by hand and dpkg-buildpackage (which gives the build a HOME of its own) all see the same ones. The
# cache itself stays where ccache keeps it for the user (~/.cache/ccache) unless CCACHE_DIR says otherwise.

option(BREVOLO_CCACHE "Compile through ccache where it is installed" ON)
find_program(BREVOLO_CCACHE_PROGRAM ccache)
find_program(BREVOLO_ENV_PROGRAM env)
if(BREVOLO_CCACHE AND BREVOLO_CCACHE_PROGRAM AND BREVOLO_ENV_PROGRAM AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  # The precompiled header of the tests is reused only where ccache may ignore its time stamps and the macros
  # defined before it (the header's content is still hashed).
  set(CMAKE_CXX_COMPILER_LAUNCHER
      ${BREVOLO_ENV_PROGRAM}
      CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}
      CCACHE_NOHASHDIR=true
      CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime
      ${BREVOLO_CCACHE_PROGRAM})
  message(STATUS "Compiling through ccache (${BREVOLO_CCACHE_PROGRAM})")
endif()
