# GoogleTest: Debian's package, or for mingw (which Debian has no GoogleTest
# for) built from its source package with the cross compiler.
if(CMAKE_CROSSCOMPILING AND WIN32)
  set(gtest_force_shared_crt ON CACHE BOOL "" FORCE)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  add_subdirectory(/usr/src/googletest ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  foreach(target gtest gtest_main gmock gmock_main)
    # Its own code, its own warnings: never errors of this project.
    set_target_properties(${target} PROPERTIES COMPILE_WARNING_AS_ERROR OFF)
    if(NOT TARGET GTest::${target})  # newer GoogleTest sources make the aliases themselves
      add_library(GTest::${target} ALIAS ${target})
    endif()
  endforeach()
else()
  find_package(GTest REQUIRED)
endif()
include(GoogleTest)

# Tests are listed when ctest runs, not at build time: a cross build's tests
# run under wine, which the build itself never needs to start.
if(CMAKE_CROSSCOMPILING)
  set(STANDWAVE_DISCOVERY_MODE PRE_TEST)
else()
  set(STANDWAVE_DISCOVERY_MODE POST_BUILD)
endif()

# Under wine every test talks to one wineserver, started before the first test
# and stopped after the last: a server per test costs seconds each, and a test
# whose wine starts while the previous one's server is exiting can fail
# without running. Its services' output is detached, or they would hold the
# tests' pipes open.
set(STANDWAVE_TEST_PROPERTIES "")
if(CMAKE_CROSSCOMPILING AND WIN32)
  add_test(NAME wineserver_start
           COMMAND sh -c "wineserver -w; wineserver -p </dev/null >/dev/null 2>&1; wine cmd /c exit 0 </dev/null >/dev/null 2>&1; exit 0")
  add_test(NAME wineserver_stop COMMAND sh -c "wineserver -k; exit 0")
  set_tests_properties(wineserver_start PROPERTIES FIXTURES_SETUP wine)
  set_tests_properties(wineserver_stop PROPERTIES FIXTURES_CLEANUP wine)
  set(STANDWAVE_TEST_PROPERTIES PROPERTIES FIXTURES_REQUIRED wine)
endif()
