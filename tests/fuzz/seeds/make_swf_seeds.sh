#!/usr/bin/env bash
# make_swf_seeds.sh MKSWF FLASHRUN: writes the seed movies of fuzz_swf
# (tests/fuzz/corpus/swf/NAME.swf, from the player tests' descriptions in
# tests/flash) and the seed caches of fuzz_swfcache
# (tests/fuzz/corpus/swfcache/*.csh, of tests/fuzz/seeds/swfcache.swfd), and
# prints that movie's bytes as the C array fuzz_swfcache.cpp holds.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
mkswf="$(realpath "$1")"
flashrun="$(realpath "$2")"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$here/../corpus/swf" "$here/../corpus/swfcache"
for name in timeline minigame shapes sound info_cws loopback; do
  "$mkswf" "$here/../../flash/$name.swfd" "$here/../corpus/swf/$name.swf"
done
"$mkswf" "$here/swfcache.swfd" "$work/swfcache.swf"
"$flashrun" cache "$work/swfcache.swf" "$here/../corpus/swfcache/all.csh"
xxd -i < "$work/swfcache.swf"
