# Where each program and its own files (sounds, lessons) are installed.
#   standard:     every program in bin/, its files in share/<program>
#   debian-games: the games in games/, their files in share/games/<program>,
#                 as Debian lays games out; the other programs as standard
# The program finds its files from its own folder by a relative path fixed
# here, so an installed tree keeps working when it is moved as a whole.
set(SUITE_INSTALL_LAYOUT standard CACHE STRING "Install layout: standard or debian-games")
set_property(CACHE SUITE_INSTALL_LAYOUT PROPERTY STRINGS standard debian-games)
if(NOT SUITE_INSTALL_LAYOUT MATCHES "^(standard|debian-games)$")
  message(FATAL_ERROR "SUITE_INSTALL_LAYOUT must be standard or debian-games, not '${SUITE_INSTALL_LAYOUT}'")
endif()

# suite_data_from_bin(<out> <bindir> <datadir>): the path from the binary's
# folder to the data folder; both are relative to the install prefix or absolute.
function(suite_data_from_bin out bindir datadir)
  cmake_path(ABSOLUTE_PATH bindir BASE_DIRECTORY /prefix NORMALIZE OUTPUT_VARIABLE from)
  cmake_path(ABSOLUTE_PATH datadir BASE_DIRECTORY /prefix NORMALIZE OUTPUT_VARIABLE to)
  file(RELATIVE_PATH relative "${from}" "${to}")
  set(${out} "${relative}" PARENT_SCOPE)
endfunction()

# suite_program_layout(<program> [GAME]): sets <program>_BINDIR and
# <program>_DATADIR (install destinations) and <program>_DATA_FROM_BIN in the
# caller's scope.
function(suite_program_layout program)
  cmake_parse_arguments(L "GAME" "" "" ${ARGN})
  set(bindir "${CMAKE_INSTALL_BINDIR}")
  set(datadir "${CMAKE_INSTALL_DATADIR}/${program}")
  if(L_GAME AND SUITE_INSTALL_LAYOUT STREQUAL "debian-games")
    set(bindir games)
    set(datadir "${CMAKE_INSTALL_DATADIR}/games/${program}")
  endif()
  suite_data_from_bin(relative "${bindir}" "${datadir}")
  set(${program}_BINDIR "${bindir}" PARENT_SCOPE)
  set(${program}_DATADIR "${datadir}" PARENT_SCOPE)
  set(${program}_DATA_FROM_BIN "${relative}" PARENT_SCOPE)
endfunction()
