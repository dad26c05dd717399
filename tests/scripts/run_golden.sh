#!/usr/bin/env bash
# run_golden.sh [--update] [--window | --display] SCRIPTRUN TEST.cs (or TEST.bas, the second syntax)
#
# Runs one golden script test in a private copy of its folder with HOME set
# to a private folder, three times: from source (writing the compiled file
# into the user folder), again (loading that compiled file), and with
# $Scripts::ignoreDSOs set (compiling in memory).  Each run's standard output
# must equal TEST.out (the third run's TEST.nodso.out when that exists) and
# its exit status the number in TEST.status (0 when there is none).
# With --update the first run's output is written to TEST.out instead.
# GOLDEN_CONTENT, when set, names a folder of generated files (a sound
# project) copied into the test's folder as well.
# A file named frame-ms in the test's folder holds a number of milliseconds:
# scriptrun then runs every frame at exactly that length (--frame-ms), so
# that effects timed on the real clock or per frame print exact values.
# TEST.frame-ms beside the test holds that number for this test alone.
#
# With --window scriptrun opens its OpenGL window first (the caller provides
# the display); with --display the script opens it itself (createCanvas).  A
# mode change tests the OpenGL driver again and prints what it found; that
# report differs from driver to driver, so in both modes each one is written
# as the single line "  > (OpenGL driver report)".  So do the resource counts
# of the toon shader's programs, which the shaders' restart prints: each row
# keeps its name, its numbers become "(count)".
# The physics space dump prints geom handles and object addresses
# ("  0) id: 0x..." and "     sceneobject: 0x..."), and the game view's
# intersection dump the hit object's ("Intersected object 0: 0x... ("); those
# differ from run to run, so every such address that is not null is written
# as "0x(address)".
set -uo pipefail

update=0
window=()
display=0
while [ $# -gt 0 ]; do
  case "$1" in
    --update) update=1; shift ;;
    --window) window=(--window); display=1; shift ;;
    --display) window=(--display); display=1; shift ;;
    *) break ;;
  esac
done
if [ $# -ne 2 ]; then
  echo "usage: run_golden.sh [--update] [--window | --display] SCRIPTRUN TEST.cs" >&2
  exit 2
fi
scriptrun=$(realpath "$1")
test_file=$(realpath "$2")
test_dir=$(dirname "$test_file")
script=$(basename "$test_file")
name=${script%.*}
expected="$test_dir/$name.out"
expected_nodso="$test_dir/$name.nodso.out"
expected_status=0
frame_ms=()
for frame_file in "$test_dir/$name.frame-ms" "$test_dir/frame-ms"; do
  if [ -f "$frame_file" ]; then
    frame_ms=(--frame-ms "$(tr -d '[:space:]' < "$frame_file")")
    break
  fi
done
if [ -f "$test_dir/$name.status" ]; then
  expected_status=$(tr -d '[:space:]' < "$test_dir/$name.status")
fi

# Scripts that recurse to the interpreter's depth limit (a thousand calls,
# through eval as well) take a few megabytes of stack in a release build;
# the sanitizer build's frames are about ten times larger and only just fit
# the usual 8 MB.  Where the hard limit allows, every run gets more.
ulimit -s 65536 2>/dev/null || true

work=$(mktemp -d "${TMPDIR:-/tmp}/golden.XXXXXX")
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/game" "$work/home"
cp -a "$test_dir/." "$work/game/"
if [ -n "${GOLDEN_CONTENT:-}" ]; then
  cp -a "$GOLDEN_CONTENT/." "$work/game/"
fi

# The driver's report: from its first line to the line before the buffers
# are cleared (or to the end, when the test failed).
driver_report='
  /^  > OpenGL driver information:$/ { print "  > (OpenGL driver report)"; skip = 1; next }
  /^  > Clearing front and back buffers\.$/ { skip = 0 }
  /^     [a-z ]+: -?[0-9]+\/-?[0-9]+$/ { sub(/: .*/, ": (count)") }
  !skip { print }'

# Addresses in the physics space dump.
addresses='s/^\( *[0-9][0-9]*) id\| *sceneobject\): 0x0*[1-9a-f][0-9a-f]*$/\1: 0x(address)/
  s/^\(Intersected object [0-9][0-9]*\): 0x0*[1-9a-f][0-9a-f]* (/\1: 0x(address) (/'

run() {  # run LABEL [scriptrun options...]; output in $work/LABEL.out
  local label=$1
  shift
  (cd "$work" && HOME="$work/home" "$scriptrun" "${window[@]}" "${frame_ms[@]}" "$@" "game/$script" \
     > "$work/$label.raw" 2> "$work/$label.err")
  echo $? > "$work/$label.status"
  if [ $display = 1 ]; then
    awk "$driver_report" "$work/$label.raw" | sed "$addresses" > "$work/$label.out"
  else
    sed "$addresses" "$work/$label.raw" > "$work/$label.out"
  fi
}

if [ $update = 1 ]; then
  run source
  cp "$work/source.out" "$expected"
  echo "wrote $expected (exit status $(cat "$work/source.status"))"
  exit 0
fi

failed=0
check() {  # check LABEL EXPECTED_FILE
  local label=$1 want=$2
  local status
  status=$(cat "$work/$label.status")
  if ! diff -u "$want" "$work/$label.out" > "$work/$label.diff"; then
    echo "=== $name ($label run): output differs from $(basename "$want")"
    cat "$work/$label.diff"
    failed=1
  fi
  if [ "$status" != "$expected_status" ]; then
    echo "=== $name ($label run): exit status $status, expected $expected_status"
    failed=1
  fi
  if [ $failed = 1 ] && [ -s "$work/$label.err" ]; then
    echo "--- standard error of the $label run:"
    cat "$work/$label.err"
  fi
}

run source
check source "$expected"
run compiled
check compiled "$expected"
want3="$expected"
[ -f "$expected_nodso" ] && want3="$expected_nodso"
run nodso --set Scripts::ignoreDSOs=1
check nodso "$want3"
exit $failed
