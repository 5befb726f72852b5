# Installing the program, its manual, README, user guide and examples, and
# packing them with CPack as a .deb and a .tar.gz.
include(GNUInstallDirs)

if(WIN32)
  # The release archive for Windows: the program, the README, the user guide and
  # the examples side by side in standwave-<version>-win64.zip.
  install(TARGETS standwave RUNTIME DESTINATION .)
  install(FILES README.md LICENSE DESTINATION .)
  install(DIRECTORY doc/guide DESTINATION doc)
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
# A stripped install (the packages) also drops the compiler's .comment and the
# bare .note section, as Debian's own packages have it.
if(CMAKE_STRIP)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                      \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/$<TARGET_FILE_NAME:standwave>\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endif()
# Bash loads a command's completion on demand from this folder.
install(FILES completion/standwave.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME standwave)
install(FILES README.md DESTINATION ${CMAKE_INSTALL_DOCDIR})
# The README's links lead into doc/guide/, kept at that place beside it.
install(DIRECTORY doc/guide DESTINATION ${CMAKE_INSTALL_DOCDIR}/doc)
install(DIRECTORY examples/ DESTINATION ${CMAKE_INSTALL_DOCDIR}/examples)

# Manual pages are installed compressed, as Debian's packages have them; -n
# keeps the time out of the archive, so the same sources give the same bytes.
# The Romanian one goes where man finds it for LANG=ro_RO.UTF-8.
find_program(GZIP_PROGRAM gzip)
if(GZIP_PROGRAM)
  set(man_page ${CMAKE_CURRENT_BINARY_DIR}/standwave.1.gz)
  set(man_page_ro ${CMAKE_CURRENT_BINARY_DIR}/ro/standwave.1.gz)
  add_custom_command(OUTPUT ${man_page}
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/standwave.1 > ${man_page}
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/standwave.1 VERBATIM)
  add_custom_command(OUTPUT ${man_page_ro}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_CURRENT_BINARY_DIR}/ro
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/doc/standwave.ro.1 > ${man_page_ro}
                     DEPENDS ${PROJECT_SOURCE_DIR}/doc/standwave.ro.1 VERBATIM)
  add_custom_target(man_page ALL DEPENDS ${man_page} ${man_page_ro})
  install(FILES ${man_page_ro} DESTINATION ${CMAKE_INSTALL_MANDIR}/ro/man1)
else()
  set(man_page ${PROJECT_SOURCE_DIR}/doc/standwave.1)
  install(FILES ${PROJECT_SOURCE_DIR}/doc/standwave.ro.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/ro/man1
          RENAME standwave.1)
endif()
install(FILES ${man_page} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

set(standwave_maintainer "standwave developers <standwave@users.noreply.github.com>")
set(STANDWAVE_MAINTAINER "${standwave_maintainer}" CACHE STRING "The Maintainer field of the Debian package")
# Build trees configured while the default was a placeholder keep it in their
# cache; it gives way to the real default instead of going into a package.
if(STANDWAVE_MAINTAINER STREQUAL "standwave developers <standwave@example.org>")
  set_property(CACHE STANDWAVE_MAINTAINER PROPERTY VALUE "${standwave_maintainer}")
endif()

# The copyright file in Debian's machine-readable form, its licence text taken
# from LICENSE so that the two cannot drift apart.
file(READ ${PROJECT_SOURCE_DIR}/LICENSE licence_text)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/LICENSE)
string(FIND "${licence_text}" "Permission is hereby granted" licence_start)
if(licence_start LESS 0)
  message(FATAL_ERROR "LICENSE does not hold the MIT permission notice")
endif()
string(SUBSTRING "${licence_text}" ${licence_start} -1 licence_text)
string(STRIP "${licence_text}" licence_text)
# A field's continuation lines start with a blank; an empty line is written " .".
string(REPLACE "\n" "\n " licence_text " ${licence_text}")
string(REPLACE "\n \n" "\n .\n" licence_text "${licence_text}")
set(static_link_comment "")
if(STANDWAVE_STATIC_PIE)
  string(CONCAT static_link_comment
         "Comment: The program is linked statically with the GNU C Library and GCC's\n"
         " runtime libraries, whose terms are in /usr/share/doc/libc6/copyright\n"
         " (LGPL-2.1+) and /usr/share/doc/libstdc++6/copyright (GPL-3+ with the GCC\n"
         " Runtime Library Exception). At a terminal it edits the answers with\n"
         " libedit (BSD-3-clause, /usr/share/doc/libedit2/copyright), linked\n"
         " statically with libtinfo of ncurses (MIT/X11), libbsd and libmd (BSD and\n"
         " ISC licences), whose terms are in their packages' copyright files.\n")
endif()
configure_file(cmake/debian/copyright.in copyright @ONLY)

# The Debian changelog, compressed as policy asks. The package is native (its
# version has no Debian revision), so lintian wants it as changelog.gz.
if(GZIP_PROGRAM)
  set(changelog ${CMAKE_CURRENT_BINARY_DIR}/changelog.gz)
  add_custom_command(OUTPUT ${changelog}
                     COMMAND ${GZIP_PROGRAM} -9 -n -c ${PROJECT_SOURCE_DIR}/cmake/debian/changelog > ${changelog}
                     DEPENDS ${PROJECT_SOURCE_DIR}/cmake/debian/changelog VERBATIM)
  add_custom_target(changelog ALL DEPENDS ${changelog})
else()
  set(changelog ${PROJECT_SOURCE_DIR}/cmake/debian/changelog)
endif()
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/copyright ${changelog} DESTINATION ${CMAKE_INSTALL_DOCDIR})
install(FILES cmake/debian/lintian-overrides DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides
        RENAME standwave)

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
