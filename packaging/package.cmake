# The Debian package, made by CPack from the install: `cpack -G DEB` in the build folder.
# It installs to /usr, takes its dependencies from dpkg-shlibdeps, and carries the copyright
# file and the changelog that Debian's policy asks of every package.
set(COBBLEBY_MAINTAINER "The Cobbleby developers <developers@cobbleby.github.io>")

# The package's documents, installed with everything else so that the package is exactly an
# install; the changelog (of a native package, so named changelog) is compressed as Debian's tools expect, with no name or time inside.
set(changelog_gz ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
add_custom_command(OUTPUT ${changelog_gz}
    COMMAND ${GZIP} -9nc ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog > ${changelog_gz}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/debian/changelog
    VERBATIM)
add_custom_target(package_documents ALL DEPENDS ${changelog_gz})
install(FILES ${CMAKE_CURRENT_SOURCE_DIR}/debian/copyright ${changelog_gz}
    DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/cobbleby)

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME cobbleby)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "The Cobbleby developers")
set(CPACK_PACKAGE_CONTACT "${COBBLEBY_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "see how much a folder holds")
set(CPACK_PACKAGE_HOMEPAGE_URL "https://cobbleby.github.io/")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${COBBLEBY_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION utils)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The summary is the description's first line; CPack indents the rest and marks the empty line.
set(CPACK_PACKAGE_DESCRIPTION "Cobbleby opens one window on a folder with seven figures: the files directly
in the folder and their size in K, the number of its immediate subfolders,
the files in all those subfolders and their size, and the two totals.
cobbleby-report prints the same figures for scripts.

Names beginning with a dot are neither counted nor entered, symbolic links
are never followed, and a folder that cannot be read counts as nothing. It
reads folder listings only: it opens no file and writes nothing.")
include(CPack)
