# cmake -DVERSION=... -DCHANGELOG=... -P version_check.cmake
# The Debian package's version must be the project's version.
file(STRINGS "${CHANGELOG}" first LIMIT_COUNT 1)
if(NOT first MATCHES "^pelkin \\(([^)]+)\\)")
  message(FATAL_ERROR "cannot read the version from ${CHANGELOG}: ${first}")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "debian/changelog says ${CMAKE_MATCH_1}, project(VERSION) says ${VERSION}")
endif()
