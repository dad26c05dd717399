#!/usr/bin/env bash
# make_sequence_seeds.sh MKSHAPE SHAPETOOL: writes
# tests/fuzz/corpus/sequence/vNN.dsq, the sequences of the seed shape
# (tests/fuzz/seeds/sequence.shape) as a sequence file of every version from
# 22 to 29.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkshape="$(realpath "$1")"
shapetool="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/sequence.shape" "$work/sequence.shape"
"$mkshape" "$work/sequence.shape" "$work/out"
mkdir -p "$here/../corpus/sequence"
for version in $(seq 22 29); do
  "$shapetool" sequences "$work/out/sequence.dts" "$here/../corpus/sequence/v$version.dsq" "$version"
done
