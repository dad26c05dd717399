#!/usr/bin/env bash
# Installs what is missing, builds the game and plays the sample game folder
# (its compiled copy in the build tree).  Arguments go to the game.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF
cmake --build build/release -j "$(nproc)"
# Without a display no window can open: SDL's dummy video driver stands in.
if [ -z "${DISPLAY:-}" ]; then
  export SDL_VIDEODRIVER=dummy
fi
cd build/release/sample
exec ../main/game "$@"
