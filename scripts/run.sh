#!/usr/bin/env bash
# Installs what is missing, builds the game and plays the sample game folder.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF
cmake --build build/release -j "$(nproc)"
if [ -x build/release/main/game ]; then
  exec build/release/main/game "$@"
elif [ -x build/release/tools/scriptrun ]; then
  exec build/release/tools/scriptrun sample/main.cs "$@"
else
  echo "Nothing to run yet: the engine libraries built."
fi
