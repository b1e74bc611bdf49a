# The Debian package: `make package` (cpack -G DEB in build-package/).
# It holds whatever the install rules name: each program installs itself
# into bin/ and its manual page into share/man/man1/.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME rotlines)
set(CPACK_PACKAGE_VENDOR "rotlines")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "rotational lines of molecules: ladders, LTE populations, line models")
set(CPACK_PACKAGE_DESCRIPTION
    "Terminal programs for radio astronomers: rotlad computes the rotational ladder of a diatomic molecule, linepop the LTE populations and line report of a transition data file, molconv converts LAMDA files and ltemodel models optical depths and brightness over temperature grids.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "rotlines developers <rotlines@localhost>")
set(CPACK_DEBIAN_PACKAGE_SECTION science)
# With the C++ runtime linked in, only the C library is needed.
if(ROTLINES_STATIC_RUNTIME)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libstdc++6, libgcc-s1")
endif()
set(CPACK_STRIP_FILES ON)
include(CPack)
