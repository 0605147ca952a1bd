# Everything that derives from the project's version.

# The four-part file version that a program file carries inside itself, in the ELF note ".note.package" (owner
# "FDO", a JSON object with a "version" field); the About box and the window title read it back from there.
set(BREVOLO_FILE_VERSION "${PROJECT_VERSION}")
set(BREVOLO_PACKAGE_NOTE
    "--package-metadata={\"type\":\"deb\",\"name\":\"brevolo\",\"version\":\"${BREVOLO_FILE_VERSION}\"}")

# The same version for the tests to compare with what a program reads back (#include "BuildVersion.h").
set(BREVOLO_BUILD_VERSION_DIR ${PROJECT_BINARY_DIR}/build_version)
configure_file(${CMAKE_CURRENT_LIST_DIR}/BuildVersion.h.in ${BREVOLO_BUILD_VERSION_DIR}/BuildVersion.h @ONLY)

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
                   -P ${CMAKE_CURRENT_LIST_DIR}/CheckVersionRecords.cmake)
  set_tests_properties(version_records PROPERTIES LABELS packaging TIMEOUT 30)
endif()
