#!/usr/bin/env bash
# make_dts_seeds.sh MKSHAPE: writes tests/fuzz/corpus/dts/vNN.dts, the seed
# shape (tests/fuzz/seeds/dts.shape) in every version from 14 to 29 (18 and
# older in the layout the reader converts), and
# skin.dts, the skinned seed (tests/fuzz/seeds/dts_skin.shape), and
# oldskin.dts, the version-22 skinned seed (tests/fuzz/seeds/dts_oldskin.shape),
# and oldskin16.dts, the same in the version-16 layout.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkshape="$(realpath "$1")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for version in $(seq 14 29); do
  # Old files mark unwrapped translucent materials on reading (and, up to
  # 15, keep them from environment maps): the seed's are marked already, so
  # that they read back the same.
  old=""
  if [ "$version" -lt 19 ]; then old="s/^material glass translucent$/& swrap twrap neverenvmap/;"; fi
  sed "${old}s/^version 29$/version $version/" "$here/dts.shape" > "$work/v$version.shape"
  "$mkshape" "$work/v$version.shape" "$work/out"
  cp "$work/out/v$version.dts" "$here/../corpus/dts/v$version.dts"
done
cp "$here/dts_skin.shape" "$work/skin.shape"
"$mkshape" "$work/skin.shape" "$work/out"
cp "$work/out/skin.dts" "$here/../corpus/dts/skin.dts"
cp "$here/dts_oldskin.shape" "$work/oldskin.shape"
"$mkshape" "$work/oldskin.shape" "$work/out"
cp "$work/out/oldskin.dts" "$here/../corpus/dts/oldskin.dts"
sed 's/^version 22$/version 16/' "$here/dts_oldskin.shape" > "$work/oldskin16.shape"
"$mkshape" "$work/oldskin16.shape" "$work/out"
cp "$work/out/oldskin16.dts" "$here/../corpus/dts/oldskin16.dts"
