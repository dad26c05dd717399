#!/usr/bin/env bash
# with_display.sh STATE_DIR COMMAND [ARGUMENTS...]
#
# Runs one OpenGL test command on the build folder's Xvfb (xvfb.sh): DISPLAY
# from STATE_DIR/display and SDL's X11 video driver.
#
# Leak checking is off for these processes: at exit the X connection closes
# and Mesa unloads its driver, after which LeakSanitizer can no longer tell
# the driver's own allocations from ours.  The engine code they run is
# leak-checked by the tests that use SDL's dummy driver.
set -uo pipefail
if [ $# -lt 2 ]; then
  echo "usage: with_display.sh STATE_DIR COMMAND [ARGUMENTS...]" >&2
  exit 2
fi
state=$1
shift
if [ ! -s "$state/display" ]; then
  echo "with_display.sh: no Xvfb is running for $state (the fixture display.start)" >&2
  exit 1
fi
export DISPLAY
DISPLAY=$(cat "$state/display")
export SDL_VIDEODRIVER=x11
export ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0"
exec "$@"
