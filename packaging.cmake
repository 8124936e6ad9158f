# The license, the changelog and the example input, installed where Debian
# looks for them, and a Debian package of everything installed: cpack -G DEB
# in the build folder. Debian package names may not hold underscores, hence
# the hyphen. A Windows build makes a zip instead (cpack -G ZIP), with the
# program and its documents side by side.

set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_STRIP_FILES ON)
# The same sources give the same package bytes, from any folder at any time:
# CPack stamps every archive member with SOURCE_DATE_EPOCH, which is the
# release time of the newest CHANGELOG entry unless the caller has set it,
# as Debian's own tools do.
file(WRITE "${PROJECT_BINARY_DIR}/cpack_source_date.cmake"
     "if(NOT DEFINED ENV{SOURCE_DATE_EPOCH})\n"
     "  set(ENV{SOURCE_DATE_EPOCH} ${STRATEGY_BATCH_RELEASE_EPOCH})\n"
     "endif()\n")
set(CPACK_PROJECT_CONFIG_FILE "${PROJECT_BINARY_DIR}/cpack_source_date.cmake")

if(WIN32)
  # The zip's text files are for the people who run the tool on Windows:
  # plain text with the carriage returns that Notepad and every editor
  # there show as line ends, opened with a double click. The guide is the
  # zip's README.txt.
  set(zip_texts "")
  foreach(pair "docs/windows-guide.txt:README.txt" "LICENSE:LICENSE" "CHANGELOG:CHANGELOG"
               "examples/cases.txt:cases.txt")
    string(REPLACE ":" ";" pair "${pair}")
    list(GET pair 0 from)
    list(GET pair 1 to)
    file(READ "${PROJECT_SOURCE_DIR}/${from}" text)
    string(REPLACE "\n" "\r\n" text "${text}")
    file(WRITE "${PROJECT_BINARY_DIR}/zip/${to}" "${text}")
    set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/${from}")
    list(APPEND zip_texts "${PROJECT_BINARY_DIR}/zip/${to}")
  endforeach()
  install(FILES ${zip_texts} DESTINATION .)
  set(CPACK_PACKAGE_NAME "${PROJECT_NAME}")
  set(CPACK_PACKAGE_FILE_NAME "${PROJECT_NAME}-${PROJECT_VERSION}-win64")
  set(CPACK_GENERATOR "ZIP")
  include(CPack)
  return()
endif()

# The copyright file in Debian's machine-readable format, made from LICENSE:
# its copyright line gives the holders, and the permission notice becomes
# the License field, one space before each line and a lone full stop for
# each empty line.
file(READ "${PROJECT_SOURCE_DIR}/LICENSE" license)
if(NOT license MATCHES "Copyright \\(c\\) ([^\n]+)")
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(copyright_holders "${CMAKE_MATCH_1}")
string(FIND "${license}" "Permission is hereby granted" notice_start)
if(notice_start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT permission notice")
endif()
string(SUBSTRING "${license}" ${notice_start} -1 notice)
string(STRIP "${notice}" notice)
string(REPLACE "\n\n" "\n.\n" notice "${notice}")
string(REPLACE "\n" "\n " notice "${notice}")
file(WRITE "${PROJECT_BINARY_DIR}/copyright"
     "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/\n"
     "Upstream-Name: ${PROJECT_NAME}\n"
     "\n"
     "Files: *\n"
     "Copyright: ${copyright_holders}\n"
     "License: Expat\n"
     " ${notice}\n")
install(FILES "${PROJECT_BINARY_DIR}/copyright" DESTINATION "${STRATEGY_BATCH_DOC_DIR}")
install_gzipped("${PROJECT_SOURCE_DIR}/CHANGELOG" "${STRATEGY_BATCH_DOC_DIR}" RENAME changelog)
install(FILES "${PROJECT_SOURCE_DIR}/examples/cases.txt"
        DESTINATION "${STRATEGY_BATCH_DOC_DIR}/examples")

set(STRATEGY_BATCH_MAINTAINER "strategy_batch maintainers <maintainers@strategy-batch.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME "${STRATEGY_BATCH_PACKAGE_NAME}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes the strategy files of a batch of poker betting rounds")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "strategy_batch reads eight cases of three integers from standard input, the\n"
       "first of each being a card count, and writes one strategy file per case,\n"
       "poker.01.out to poker.08.out, in the current folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STRATEGY_BATCH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
include(CPack)
