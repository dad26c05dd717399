#!/usr/bin/env bash
# play.sh GAME FOLDER [ARGUMENTS...]
#
# Plays the game folder FOLDER with the program GAME (scripts/run.sh calls it
# after the build); the arguments go to the game and the exit status is the
# game's.
#
# With DISPLAY set the game opens its window there, as any program would.
# Without one it plays its demo (-demo) on a private Xvfb of 1280 x 800,
# the layout's size, with Mesa's software OpenGL: the game plays itself
# from the title to the ending and back by queued mouse and key input (the
# options opened and closed, Start, a walk to the chest and its charm, a
# fight at the gate lost by standing still and one won, the victory screen,
# the talk with Prane, the road north and the ending), saving a screenshot
# at each stage, and quits; then this script names the screenshots.  The
# server is stopped when the game ends, also when the run is interrupted.
set -uo pipefail

if [ $# -lt 2 ]; then
  echo "usage: play.sh GAME FOLDER [ARGUMENTS...]" >&2
  exit 2
fi
game=$(realpath "$1")
folder=$2
shift 2
here=$(cd "$(dirname "$0")/.." && pwd)

if [ -n "${DISPLAY:-}" ]; then
  cd "$folder" && exec "$game" "$@"
fi

# The user folder the game writes to: the game folder itself with
# -nouserdir or without HOME, else this folder under HOME.
userdir=$(cd "$folder" && pwd)
if [ -n "${HOME:-}" ]; then
  userdir="$HOME/Library/Preferences/TernwickGames/MudgraveEp2"
fi
for argument in "$@"; do
  if [ "${argument,,}" = -nouserdir ] || [[ $argument == *.tmp* ]]; then
    userdir=$(cd "$folder" && pwd)
  fi
done

state=$(mktemp -d "${TMPDIR:-/tmp}/game-play.XXXXXX")
stop() {
  bash "$here/tests/display/xvfb.sh" stop "$state"
  rm -rf "$state"
}
trap stop EXIT

bash "$here/tests/display/xvfb.sh" start "$state" 1280x800 > /dev/null || exit 1
echo "No DISPLAY: the game plays its demo on a private Xvfb ($(cat "$state/display"))."
touch "$state/started"

# The game runs beside the shell so that a SIGTERM to this script reaches it
# (a Ctrl+C reaches both from the terminal); either way the game quits
# cleanly and its status is this script's.
(cd "$folder" && DISPLAY=$(cat "$state/display") SDL_VIDEODRIVER=x11 exec "$game" -demo "$@") &
game_pid=$!
signalled=0
trap 'signalled=1; kill -TERM "$game_pid" 2>/dev/null' TERM
trap 'signalled=1' INT
while :; do
  signalled=0
  wait "$game_pid"
  status=$?
  [ "$signalled" = 1 ] || break
done

shots=()
while IFS= read -r -d '' shot; do
  shots+=("$shot")
done < <(find "$userdir" -maxdepth 1 -name '*.png' -newer "$state/started" -print0 2>/dev/null | sort -z)
echo
if [ ${#shots[@]} -gt 0 ]; then
  echo "Screenshots of this run:"
  printf '  %s\n' "${shots[@]}"
else
  echo "This run saved no screenshots (the user folder is $userdir)."
fi
echo "To play yourself, run scripts/run.sh with DISPLAY set to an X display."
exit "$status"
