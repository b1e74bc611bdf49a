# The Debian package: `make package` (cpack -G DEB in build-package/),
# checked by .ci/check_package.sh.  It holds whatever the install rules
# name: each program installs itself into bin/ and man/ its pages into
# share/man/man1/, compressed; here the documentation folder
# share/doc/rotlines/ (the copyright file, the changelog, the examples)
# and lintian's overrides, each with its reason.

# The maintainer, as the package and its changelog name it.
set(ROTLINES_MAINTAINER "rotlines developers <rotlines-developers@lists.rotlines.org>"
    CACHE STRING "The Maintainer field of the Debian package")

install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/lintian-overrides
        DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/lintian/overrides RENAME rotlines)

# The changelog, with the maintainer filled in and compressed as the man
# pages are.
configure_file(${PROJECT_SOURCE_DIR}/packaging/changelog.in
               ${PROJECT_BINARY_DIR}/packaging/changelog @ONLY)
add_custom_command(
  OUTPUT ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  COMMAND gzip -9nc ${PROJECT_BINARY_DIR}/packaging/changelog > ${PROJECT_BINARY_DIR}/packaging/changelog.gz
  DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog
  COMMENT "Compressing the changelog"
  VERBATIM)
add_custom_target(changelog ALL DEPENDS ${PROJECT_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${PROJECT_BINARY_DIR}/packaging/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotlines)
set(CPACK_PACKAGE_VENDOR "rotlines developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "rotational lines of molecules: ladders, LTE populations, line models")

# The long description, a sentence for each program in the package.
# (No semicolons: the lines are a CMake list.)
set(description
    "Terminal programs for radio astronomers. rotlad computes the rotational"
    "ladder of a diatomic molecule. linepop gives the LTE populations and the"
    "line report of a transition data file. molconv converts molecular data"
    "files in the LAMDA layout. ltemodel models the optical depths, brightness"
    "and fluxes of the lines over temperature grids.")
if(TARGET ltespec)
  list(APPEND description "ltespec computes and draws the LTE spectrum of a molecule.")
endif()
if(TARGET nltemodel)
  list(APPEND description "nltemodel models lines out of LTE from the collision rates of a LAMDA file.")
endif()
if(TARGET rotdiag)
  list(APPEND description "rotdiag fits a rotation diagram to measured line intensities.")
endif()
if(TARGET ltefit)
  list(APPEND description "ltefit fits the column densities, temperatures, velocities and widths"
                          "of an LTE model to an observed spectrum.")
endif()
if(TARGET rotlines_python)
  list(APPEND description "The Python module rotlines gives the same computations on numpy arrays.")
endif()
list(JOIN description "\n" CPACK_PACKAGE_DESCRIPTION)

set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${ROTLINES_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# The dependencies come from the binaries (dpkg-shlibdeps): the C library
# with the version they need, and whatever libraries the programs link.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The Python module is built for one version of the distribution's Python
# 3 (its file name says which), and imports numpy.
if(TARGET rotlines_python)
  math(EXPR next_minor "${Python_VERSION_MINOR} + 1")
  set(CPACK_DEBIAN_PACKAGE_DEPENDS
      "python3 (>= ${Python_VERSION_MAJOR}.${Python_VERSION_MINOR}~), python3 (<< ${Python_VERSION_MAJOR}.${next_minor}), python3-numpy")
endif()
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# Modes as Debian has them, whatever the umask of the build: set on the
# installed tree just before it is packed.
set(CPACK_PRE_BUILD_SCRIPTS ${PROJECT_SOURCE_DIR}/packaging/standard_modes.cmake)
set(CPACK_STRIP_FILES ON)
include(CPack)
