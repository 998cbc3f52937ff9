# suite_add_qtest(NAME source... LIBS lib... [RUN_UNDER command...]): one Qt
# Test executable, run headless by CTest, started by the RUN_UNDER command
# when one is given (a private session bus, say).
function(suite_add_qtest name)
  cmake_parse_arguments(T "" "" "SOURCES;LIBS;RUN_UNDER" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # The doubles and shared helpers ("platform/recording_dialogs.h",
  # "support/...") come with platform_testing.
  target_link_libraries(${name} PRIVATE platform_testing ${T_LIBS})
  add_test(NAME ${name} COMMAND ${T_RUN_UNDER} $<TARGET_FILE:${name}>)
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;SDL_AUDIODRIVER=dummy;LC_ALL=C.UTF-8"
    TIMEOUT 300)
endfunction()
