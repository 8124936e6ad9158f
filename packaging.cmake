# A Debian package of the tool and its manual page: cpack -G DEB in the
# build folder. Debian package names may not hold underscores, hence the
# hyphen in the package name.
set(STRATEGY_BATCH_MAINTAINER "strategy_batch maintainers <maintainers@strategy-batch.invalid>"
    CACHE STRING "Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME "strategy-batch")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "writes the strategy files of a batch of poker betting rounds")
string(CONCAT CPACK_PACKAGE_DESCRIPTION
       "strategy_batch reads eight card counts from standard input and writes one\n"
       "strategy file per case, poker.01.out to poker.08.out, in the current folder.")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_GENERATOR "DEB")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${STRATEGY_BATCH_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "utils")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_STRIP_FILES ON)
include(CPack)
