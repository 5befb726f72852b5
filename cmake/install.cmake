# Installing the program, its manual, README and examples, and packing them
# with CPack as a .deb and a .tar.gz.
include(GNUInstallDirs)

if(WIN32)
  # The release archive for Windows: the program, the README and the examples
  # side by side in standwave-<version>-win64.zip.
  install(TARGETS standwave RUNTIME DESTINATION .)
  install(FILES README.md DESTINATION .)
  install(DIRECTORY examples/ DESTINATION examples)
  set(CPACK_PACKAGE_NAME standwave)
  set(CPACK_PACKAGE_FILE_NAME "standwave-${PROJECT_VERSION}-win64")
  set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_STRIP_FILES ON)
  include(CPack)
  return()
endif()

install(TARGETS standwave RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Manual pages are installed compressed, as Debian's packages have them; -n
# keeps the time out of the archive, so the same sources give the same bytes.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/standwave.1.gz)
  add_custom_command(OUTPUT ${man_page}
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/standwave.1 > ${man_page}
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/standwave.1 VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page})
else()
  set(man_page ${PROJECT_SOURCE_DIR}/doc/standwave.1)
endif()
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(STANDWAVE_MAINTAINER "standwave developers <standwave@example.org>"
    CACHE STRING "The Maintainer field of the Debian package")

set(CPACK_PACKAGE_NAME standwave)
set(CPACK_PACKAGE_VENDOR "standwave developers")
set(CPACK_PACKAGE_CONTACT "${STANDWAVE_MAINTAINER}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_DESCRIPTION
    "standwave reads detector readings taken at equal steps along a waveguide (a\n"
    "standing-wave pattern), cuts them into periods and gives each period's contrast\n"
    "and attenuation in dB/cm, an alternative contrast from neighbouring periods,\n"
    "their means and relative deviations. It asks five questions at the console and\n"
    "writes a fixed-layout report and a plot file.")
string(JOIN "" CPACK_PACKAGE_DESCRIPTION ${CPACK_PACKAGE_DESCRIPTION})
set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_NAME}-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB TGZ)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The Depends field is computed from the binary by dpkg-shlibdeps, not written here.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
