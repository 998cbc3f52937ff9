# Each program's desktop entry, AppStream metainfo and icons, under one
# reverse-DNS id. The metainfo's screenshots are addressed from the project's
# home page, where docs/screenshots/ is published as it lies in the tree.
set(SUITE_ID_PREFIX "se.fyrasvenska")
set(SUITE_HOMEPAGE "https://fyrasvenska.se/" CACHE STRING "The project's home page, named in the metainfo")

# suite_desktop_files(<target> ID <Name> ICON <svg> BINDIR <dir>): installs
# <prefix>.<Name>.desktop and .metainfo.xml (configured from the .in files
# beside the program's CMakeLists), the SVG icon and its PNG renderings
# (committed in icons/, made by scripts/render-icons.sh).
function(suite_desktop_files target)
  cmake_parse_arguments(D "" "ID;ICON;BINDIR" "" ${ARGN})
  set(APP_ID "${SUITE_ID_PREFIX}.${D_ID}")
  # A program outside the standard bin/ (Debian's /usr/games) may be outside
  # the desktop session's search path: the entry names it in full.
  if(D_BINDIR STREQUAL CMAKE_INSTALL_BINDIR)
    set(APP_EXEC "${target}")
  else()
    cmake_path(ABSOLUTE_PATH D_BINDIR BASE_DIRECTORY "${CMAKE_INSTALL_PREFIX}" NORMALIZE OUTPUT_VARIABLE dir)
    set(APP_EXEC "${dir}/${target}")
  endif()
  # The program names its entry to the desktop (docks and task switchers tie
  # its windows to the entry by it, the Wayland app id among them).
  target_compile_definitions(${target} PRIVATE SUITE_DESKTOP_ENTRY="${APP_ID}")
  set(out "${CMAKE_CURRENT_BINARY_DIR}/desktop")
  configure_file(${APP_ID}.desktop.in "${out}/${APP_ID}.desktop" @ONLY)
  configure_file(${APP_ID}.metainfo.xml.in "${out}/${APP_ID}.metainfo.xml" @ONLY)
  install(FILES "${out}/${APP_ID}.desktop" DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
  install(FILES "${out}/${APP_ID}.metainfo.xml" DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
  install(FILES ${D_ICON} DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME ${APP_ID}.svg)
  install(DIRECTORY icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)

  if(BUILD_TESTING)
    add_test(NAME ${target}_desktop_entry COMMAND desktop-file-validate "${out}/${APP_ID}.desktop")
    add_test(NAME ${target}_metainfo
             COMMAND appstreamcli validate --no-net "${out}/${APP_ID}.metainfo.xml")
    add_test(NAME ${target}_icons
             COMMAND bash ${PROJECT_SOURCE_DIR}/scripts/render-icons.sh --check
                     ${CMAKE_CURRENT_SOURCE_DIR}/${D_ICON} ${CMAKE_CURRENT_SOURCE_DIR}/icons ${APP_ID})
  endif()
endfunction()
