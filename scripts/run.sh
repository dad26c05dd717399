#!/usr/bin/env bash
# Installs what is missing, builds the game and plays the sample game folder
# (its compiled copy in the build tree) through scripts/play.sh: in a window
# on DISPLAY, or without one as the scripted demo on a private Xvfb.
# Arguments go to the game; the exit status is the game's.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF
cmake --build build/release -j "$(nproc)"
exec scripts/play.sh build/release/main/game build/release/sample "$@"
