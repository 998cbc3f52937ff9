# The Debian package: `cpack -G DEB` in a build configured for /usr
# (scripts/make-deb.sh does both).
set(CPACK_PACKAGE_NAME "fyra-svenska-program")
set(CPACK_PACKAGE_VENDOR "Fyra svenska program")
set(CPACK_PACKAGE_VERSION "${PROJECT_VERSION}")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "four small Swedish desktop programs: two games, a player, a converter")
set(CPACK_PACKAGE_DESCRIPTION "Four small desktop programs, all in Swedish:
Zorvell99, a two-player line game for one keyboard; Quorana, a time-stamp
player for language teaching, where time stamps in a notes file steer the
playback of a recording; Rorovirivar, a unit converter with a cartoon pig;
and Pluppspel, a 45-second monster-clicking game.")
set(CPACK_PACKAGE_CONTACT "Fyra svenska program <kontakt@fyrasvenska.se>")
set(CPACK_RESOURCE_FILE_LICENSE "${PROJECT_SOURCE_DIR}/LICENSE")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_RELEASE 1)
# Two games and two programs for learning and everyday use.
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${SUITE_HOMEPAGE}")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# What no library link shows: the MIDI soundfont Zorvell's music plays
# through, the fonts the texts are laid out for, Qt's Swedish texts.
set(CPACK_DEBIAN_PACKAGE_DEPENDS
    "timgm6mb-soundfont, fonts-dejavu-core, fonts-liberation, fonts-comic-neue, qt6-translations-l10n")
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)

# The licence and the change log where Debian keeps them.
set(doc_dir "${CMAKE_INSTALL_DATADIR}/doc/${CPACK_PACKAGE_NAME}")
set(changelog_gz "${CMAKE_BINARY_DIR}/changelog.Debian.gz")
add_custom_command(OUTPUT "${changelog_gz}"
  COMMAND gzip -9 -n -c "${PROJECT_SOURCE_DIR}/packaging/changelog" > "${changelog_gz}"
  DEPENDS "${PROJECT_SOURCE_DIR}/packaging/changelog" VERBATIM)
install(FILES "${PROJECT_SOURCE_DIR}/packaging/copyright" "${changelog_gz}" DESTINATION "${doc_dir}")

# What lintian cannot tell by itself about the package's hardening.
if(SUITE_INSTALL_LAYOUT STREQUAL "debian-games")
  install(FILES "${PROJECT_SOURCE_DIR}/packaging/lintian/fyra-svenska-program"
          DESTINATION "${CMAKE_INSTALL_DATADIR}/lintian/overrides")
endif()

# The manual pages, compressed as Debian keeps them.
file(GLOB man_pages "${PROJECT_SOURCE_DIR}/packaging/man/*.[16]")
foreach(page IN LISTS man_pages)
  get_filename_component(name "${page}" NAME)
  string(REGEX REPLACE ".*\\.([0-9])$" "\\1" section "${name}")
  set(page_gz "${CMAKE_BINARY_DIR}/man/${name}.gz")
  add_custom_command(OUTPUT "${page_gz}"
    COMMAND ${CMAKE_COMMAND} -E make_directory "${CMAKE_BINARY_DIR}/man"
    COMMAND gzip -9 -n -c "${page}" > "${page_gz}"
    DEPENDS "${page}" VERBATIM)
  list(APPEND man_pages_gz "${page_gz}")
  install(FILES "${page_gz}" DESTINATION "${CMAKE_INSTALL_MANDIR}/man${section}")
endforeach()
add_custom_target(debian_docs ALL DEPENDS "${changelog_gz}" ${man_pages_gz})

include(CPack)
