#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the game need, when
# missing.  Non-interactive; uses sudo when not run as root.
set -euo pipefail

packages=(
  build-essential cmake pkg-config ninja-build python3
  clang libclang-rt-14-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev libssl-dev
  flex bison
  zlib1g-dev lzma-dev libpng-dev libjpeg-dev libgif-dev
  libode-dev libglu1-mesa-dev libglew-dev libsdl1.2-dev libfltk1.3-dev libx11-dev
  xvfb xauth mesa-utils
  imagemagick pngcheck
  libfreetype-dev fonts-dejavu-core
)
if [ "${1:-}" = "--bench" ]; then
  packages+=(lua5.4 hyperfine libprotobuf-dev protobuf-compiler libturbojpeg0-dev libccd-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=""
  if [ "$(id -u)" != 0 ]; then sudo="sudo"; fi
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
