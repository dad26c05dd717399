#!/usr/bin/env bash
# make_sequence_seeds.sh MKSHAPE SHAPETOOL: writes
# tests/fuzz/corpus/sequence/v29.dsq, the sequences of the seed shape
# (tests/fuzz/seeds/sequence.shape) as a sequence file.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkshape="$(realpath "$1")"
shapetool="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cp "$here/sequence.shape" "$work/sequence.shape"
"$mkshape" "$work/sequence.shape" "$work/out"
mkdir -p "$here/../corpus/sequence"
"$shapetool" sequences "$work/out/sequence.dts" "$here/../corpus/sequence/v29.dsq"
