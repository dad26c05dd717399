#!/usr/bin/env bash
# Installs what is missing, builds the engine, tools and tests with
# AddressSanitizer and UndefinedBehaviorSanitizer, runs every test, builds the
# tests that start threads with ThreadSanitizer and runs them, builds the game
# as the run command does (optimised: some warnings show only there), then
# builds the libFuzzer targets with clang and runs each for a few seconds.
# A compiler warning fails the sanitizer and the optimised builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh

# GAME_JOBS limits parallel compiles and tests (several builds on one machine).
jobs=${GAME_JOBS:-$(nproc)}
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
export SDL_VIDEODRIVER=dummy

cmake -S . -B build/test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_SANITIZE=ON -DGAME_WERROR=ON
cmake --build build/test -j "$jobs"
(cd build/test && ctest --output-on-failure -j "$jobs")

# Only the layers the thread tests need are built here (tests/threads): the
# lower layers, and up to the render device for the loading screen's thread.
cmake -S . -B build/tsan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DGAME_TSAN=ON
cmake --build build/tsan -j "$jobs" --target test_threads
(cd build/tsan && ctest --output-on-failure)

cmake -S . -B build/release -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_TESTS=OFF -DGAME_WERROR=ON
cmake --build build/release -j "$jobs"

if [ "${GAME_SKIP_FUZZ:-0}" != 1 ]; then
  cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DGAME_FUZZ=ON \
        -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++
  cmake --build build/fuzz -j "$jobs"
  (cd build/fuzz && ctest --output-on-failure -j "$jobs")
fi
