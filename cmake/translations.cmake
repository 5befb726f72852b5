# The catalogs of the messages in other languages: each po/LANG.po named in
# po/LINGUAS compiled by msgfmt into the build's locale/ folder (the tests
# point the program at it) and installed under share/locale. The Windows
# program has no gettext and stays in English.
find_program(STANDWAVE_MSGFMT msgfmt REQUIRED)
file(STRINGS ${PROJECT_SOURCE_DIR}/po/LINGUAS standwave_languages REGEX "^[^#]")
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/po/LINGUAS)
set(STANDWAVE_LOCALE_DIR ${CMAKE_BINARY_DIR}/locale)
set(standwave_catalogs)
foreach(language IN LISTS standwave_languages)
  set(catalog ${STANDWAVE_LOCALE_DIR}/${language}/LC_MESSAGES/standwave.mo)
  add_custom_command(OUTPUT ${catalog}
                     COMMAND ${CMAKE_COMMAND} -E make_directory ${STANDWAVE_LOCALE_DIR}/${language}/LC_MESSAGES
                     COMMAND ${STANDWAVE_MSGFMT} --check -o ${catalog} ${PROJECT_SOURCE_DIR}/po/${language}.po
                     DEPENDS ${PROJECT_SOURCE_DIR}/po/${language}.po VERBATIM)
  list(APPEND standwave_catalogs ${catalog})
  install(FILES ${catalog} DESTINATION ${CMAKE_INSTALL_LOCALEDIR}/${language}/LC_MESSAGES)
endforeach()
add_custom_target(catalogs ALL DEPENDS ${standwave_catalogs})
