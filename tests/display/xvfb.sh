#!/usr/bin/env bash
# xvfb.sh start|stop STATE_DIR [WIDTHxHEIGHT]
#
# The X server of one build folder's OpenGL tests (the CTest fixture
# "display", see display.cmake): Xvfb with one screen of 1920 x 1200 x 24
# (or the size given to start) and Mesa's software OpenGL.  Xvfb picks a
# free display number itself (-displayfd), so several builds on one machine
# run their OpenGL tests at the same time; start writes it to
# STATE_DIR/display (":N") for with_display.sh and the test programs, and
# the server's id to STATE_DIR/pid for stop.
#
# -noreset: an X server that resets whenever its last client leaves drops
# the connections that arrive during the reset, and tests come and go all
# the time.  +bs: a window that asks for backing store keeps the pixels other
# windows cover, so a test can read its own window from the server while
# parallel tests' windows lie over it.  The server lives at most two hours, so a run that never reached
# stop leaves nothing behind for long; start first stops the server an
# earlier run of the same build folder left.
set -uo pipefail

if [ $# -lt 2 ] || [ $# -gt 3 ] || { [ "$1" != start ] && [ "$1" != stop ]; }; then
  echo "usage: xvfb.sh start|stop STATE_DIR [WIDTHxHEIGHT]" >&2
  exit 2
fi
state=$2
size=${3:-1920x1200}
if ! [[ $size =~ ^[0-9]+x[0-9]+$ ]]; then
  echo "xvfb.sh: the screen size is WIDTHxHEIGHT, not $size" >&2
  exit 2
fi
mkdir -p "$state"

stop_server() {
  [ -f "$state/pid" ] || return 0
  local pid
  pid=$(cat "$state/pid")
  # Only the server this folder started: its id and its command line.
  if [ -n "$pid" ] && tr '\0' ' ' < "/proc/$pid/cmdline" 2>/dev/null | grep -q "Xvfb"; then
    kill "$pid" 2>/dev/null
    for _ in $(seq 50); do
      kill -0 "$pid" 2>/dev/null || break
      sleep 0.1
    done
  fi
  rm -f "$state/pid" "$state/display"
}

if [ "$1" = stop ]; then
  stop_server
  exit 0
fi

stop_server
if ! command -v Xvfb > /dev/null; then
  echo "xvfb.sh: Xvfb is not installed (scripts/deps.sh installs it)" >&2
  exit 1
fi
rm -f "$state/number"
setsid timeout 7200 Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset +bs \
  3> "$state/number" < /dev/null > "$state/xvfb.log" 2>&1 &
echo $! > "$state/pid"
for _ in $(seq 100); do
  if grep -q '^[0-9][0-9]*$' "$state/number" 2>/dev/null; then
    echo ":$(cat "$state/number")" > "$state/display"
    echo "Xvfb on display $(cat "$state/display")"
    exit 0
  fi
  sleep 0.1
done
echo "xvfb.sh: Xvfb did not start; its log:" >&2
cat "$state/xvfb.log" >&2
stop_server
exit 1
