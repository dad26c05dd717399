#!/usr/bin/env bash
# make_dts_seeds.sh MKSHAPE: writes tests/fuzz/corpus/dts/vNN.dts, the seed
# shape (tests/fuzz/seeds/dts.shape) in every version from 19 to 29, and
# skin.dts, the skinned seed (tests/fuzz/seeds/dts_skin.shape), and
# oldskin.dts, the version-22 skinned seed (tests/fuzz/seeds/dts_oldskin.shape).
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkshape="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for version in $(seq 19 29); do
  sed "s/^version 29$/version $version/" "$here/dts.shape" > "$work/v$version.shape"
  "$mkshape" "$work/v$version.shape" "$work/out"
  cp "$work/out/v$version.dts" "$here/../corpus/dts/v$version.dts"
done
cp "$here/dts_skin.shape" "$work/skin.shape"
"$mkshape" "$work/skin.shape" "$work/out"
cp "$work/out/skin.dts" "$here/../corpus/dts/skin.dts"
cp "$here/dts_oldskin.shape" "$work/oldskin.shape"
"$mkshape" "$work/oldskin.shape" "$work/out"
cp "$work/out/oldskin.dts" "$here/../corpus/dts/oldskin.dts"
