# OpenGL tests run on one Xvfb per build folder (xvfb.sh): the CTest fixture
# "display" starts it before the first test that needs it and stops it after
# the last.  Everything else runs with SDL's dummy video driver and needs no X.
#
#   game_display_test(NAME COMMAND [ARGUMENTS...])
#      a test command run by with_display.sh (DISPLAY and SDL's X11 driver set)
#
# GoogleTest programs that open windows: see display_test_folders in
# tests/CMakeLists.txt and displayEnvironment.h.
#
# The server's pointer is shared by every window on it, and opening a window
# warps it to the window's centre: tests that open windows take the lock
# GAME_DISPLAY_LOCK, so they run one at a time (beside every other test).
set(GAME_DISPLAY_DIR ${CMAKE_CURRENT_LIST_DIR})
set(GAME_DISPLAY_STATE ${CMAKE_BINARY_DIR}/display)
set(GAME_DISPLAY_LOCK display_pointer)

add_test(NAME display.start COMMAND bash ${GAME_DISPLAY_DIR}/xvfb.sh start ${GAME_DISPLAY_STATE})
set_tests_properties(display.start PROPERTIES FIXTURES_SETUP display)
add_test(NAME display.stop COMMAND bash ${GAME_DISPLAY_DIR}/xvfb.sh stop ${GAME_DISPLAY_STATE})
set_tests_properties(display.stop PROPERTIES FIXTURES_CLEANUP display)

function(game_display_test name)
  add_test(NAME ${name}
           COMMAND bash ${GAME_DISPLAY_DIR}/with_display.sh ${GAME_DISPLAY_STATE} ${ARGN})
  set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED display
                       RESOURCE_LOCK ${GAME_DISPLAY_LOCK})
endfunction()
