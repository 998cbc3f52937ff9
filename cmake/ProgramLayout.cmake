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

# The suite's own shared library (the sound system, opened when a program
# first sounds) lies in a private folder, found through the run path: in the
# build tree every binary's, installed only the programs that sound
# (suite_sound_system_rpath).
set(SUITE_PRIVATE_LIBDIR "${CMAKE_INSTALL_LIBDIR}/fyra-svenska-program")
set(SUITE_PRIVATE_LIB_BUILD_DIR "${CMAKE_BINARY_DIR}/lib")
list(APPEND CMAKE_BUILD_RPATH "${SUITE_PRIVATE_LIB_BUILD_DIR}")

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

# suite_sound_system_rpath(<target> <bindir>): the installed <target> (in
# <bindir>) finds the sound system from its own folder.
function(suite_sound_system_rpath target bindir)
  suite_data_from_bin(relative "${bindir}" "${SUITE_PRIVATE_LIBDIR}")
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN/${relative}")
endfunction()
