# Everything that derives from the project's version, and the display library's own version.

# The four-part file version that a program file carries inside itself, in the ELF note ".note.package" (owner
# "FDO", a JSON object with a "version" field); the About box and the window title read it back from there.
set(BREVOLO_FILE_VERSION "${PROJECT_VERSION}")
set(BREVOLO_PACKAGE_NOTE
    "--package-metadata={\"type\":\"deb\",\"name\":\"brevolo\",\"version\":\"${BREVOLO_FILE_VERSION}\"}")

# The same version for the tests to compare with what a program reads back (#include "BuildVersion.h").
set(BREVOLO_BUILD_VERSION_DIR ${PROJECT_BINARY_DIR}/build_version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in ${BREVOLO_BUILD_VERSION_DIR}/BuildVersion.h @ONLY)

# The display library's version, the one place it is written. It follows the library's interface, not the program:
# the shared library's file name and SONAME (the major version), its CMake package and pkg-config file and its
# installed header BrevoloDisplayVersion.h take it from here. A new major version is a new SONAME, a new runtime
# package and a new ABI description (display/abi/README.md); version_records checks the files that name it.
set(BREVOLO_DISPLAY_VERSION 3.0.0)
string(REPLACE "." ";" display_version_parts ${BREVOLO_DISPLAY_VERSION})
list(GET display_version_parts 0 BREVOLO_DISPLAY_VERSION_MAJOR)
list(GET display_version_parts 1 BREVOLO_DISPLAY_VERSION_MINOR)
list(GET display_version_parts 2 BREVOLO_DISPLAY_VERSION_PATCH)

# The files that carry the version written out, because each is read as it stands (a history written by hand,
# a page or manifest read without a build). A new version: change project() in CMakeLists.txt, add the
# changelog's entry and the AppStream release, and set the manual page's and the manifest's version;
# version_records names any that lag behind.
set(BREVOLO_CHANGELOG ${PROJECT_SOURCE_DIR}/debian/changelog)
set(BREVOLO_METAINFO ${PROJECT_SOURCE_DIR}/resources/example.vantreo.brevolo.metainfo.xml)
set(BREVOLO_MANUAL_PAGE ${PROJECT_SOURCE_DIR}/packaging/brevolo.1)
set(BREVOLO_WINDOWS_MANIFEST ${PROJECT_SOURCE_DIR}/resources/windows/brevolo.manifest)
if(BREVOLO_TESTS)
  add_test(NAME version_records
           COMMAND ${CMAKE_COMMAND} -DVERSION=${PROJECT_VERSION} -DCHANGELOG=${BREVOLO_CHANGELOG}
                   -DMETAINFO=${BREVOLO_METAINFO} -DMANUAL_PAGE=${BREVOLO_MANUAL_PAGE}
                   -DWINDOWS_MANIFEST=${BREVOLO_WINDOWS_MANIFEST}
                   -DDISPLAY_VERSION=${BREVOLO_DISPLAY_VERSION} -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DDISPLAY_VERSION_HEADER=${PROJECT_BINARY_DIR}/display/BrevoloDisplayVersion.h
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckVersionRecords.cmake)
  set_tests_properties(version_records PROPERTIES LABELS packaging TIMEOUT 30)
endif()
