# The path from an installed binary to its data folder, for the layouts a
# packager may choose (run with cmake -P).
include(${CMAKE_CURRENT_LIST_DIR}/../ProgramLayout.cmake)

set(cases
  # bindir | datadir | expected
  "bin|share/zorvell|../share/zorvell"
  "games|share/games/zorvell|../share/games/zorvell"
  "bin/|share//quorana/|../share/quorana"
  "lib/suite/bin|share/quorana|../../../share/quorana"
  "/usr/games|/usr/share/games/zorvell|../share/games/zorvell"
  "bin|bin/data|data")
set(failures 0)
foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 bindir)
  list(GET fields 1 datadir)
  list(GET fields 2 expected)
  suite_data_from_bin(got "${bindir}" "${datadir}")
  if(NOT got STREQUAL expected)
    message(SEND_ERROR "${bindir} -> ${datadir}: got '${got}', expected '${expected}'")
    math(EXPR failures "${failures} + 1")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures} layout(s) wrong")
endif()
