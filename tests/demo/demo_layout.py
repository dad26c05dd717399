#!/usr/bin/env python3
"""Records a demo with scriptrun and checks the file's layout.

A demo file, little-endian throughout: the recording connection's protocol
version (u32; a client connection never stores the agreed version, so 0),
L (u32) and a start block of L bytes (the bytes the bit stream used plus one,
which is 0), then blocks to the end of the file, each a u16 head (type in
bits 12-15, size in bits 0-11) and that many bytes:

  type 0  a received game packet (its first bit, the game-packet flag, is 1)
  type 1  no data: a packet was built and sent here
  type 2  a move: the 64-byte record (axes 0..32, send count, padding 0)

usage: demo_layout.py SCRIPTRUN RECORD_SCRIPT
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile


def fail(message):
    print("demo layout: " + message)
    sys.exit(1)


def read_blocks(data, offset):
    blocks = []
    while offset < len(data):
        if offset + 2 > len(data):
            fail("a block head is cut short at byte %d" % offset)
        (head,) = struct.unpack_from("<H", data, offset)
        kind, size = head >> 12, head & 0xFFF
        offset += 2
        if offset + size > len(data):
            fail("a block of type %d runs past the end" % kind)
        blocks.append((kind, data[offset:offset + size]))
        offset += size
    return blocks


def check_move(record):
    px, py, pz = struct.unpack_from("<iii", record, 0)
    if not all(0 <= axis <= 32 for axis in (px, py, pz)):
        fail("a move's quantised axes lie outside 0..32: %r" % ((px, py, pz),))
    free_look = record[56]
    triggers = record[57:63]
    if free_look > 1 or any(t > 1 for t in triggers) or record[63] != 0:
        fail("a move's flags are not 0 or 1, or its padding is not 0")


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    scriptrun, script = os.path.abspath(sys.argv[1]), os.path.abspath(sys.argv[2])
    work = tempfile.mkdtemp(prefix="demolayout")
    try:
        home = os.path.join(work, "home")
        folder = os.path.join(work, "game")
        os.makedirs(home)
        os.makedirs(folder)
        shutil.copy(script, folder)
        env = dict(os.environ, HOME=home)
        run = subprocess.run([scriptrun, os.path.basename(script)], cwd=folder, env=env,
                             capture_output=True, text=True)
        if run.returncode != 0 or "recorded" not in run.stdout:
            fail("the recording did not run:\n" + run.stdout + run.stderr)
        found = [os.path.join(root, name) for root, _, names in os.walk(work)
                 for name in names if name == "layout.dem"]
        if len(found) != 1:
            fail("expected one layout.dem, found %r" % found)
        data = open(found[0], "rb").read()
    finally:
        shutil.rmtree(work)

    if len(data) < 8:
        fail("the file is shorter than its head")
    version, length = struct.unpack_from("<II", data, 0)
    if version != 0:
        fail("the protocol version of a client connection is %d, not 0" % version)
    if length < 1 or 8 + length > len(data):
        fail("the start block's length %d does not fit the file" % length)
    if data[8 + length - 1] != 0:
        fail("the start block's extra byte is not 0")

    blocks = read_blocks(data, 8 + length)
    counts = {}
    for kind, body in blocks:
        counts[kind] = counts.get(kind, 0) + 1
        if kind == 0:
            if not 0 < len(body) <= 4095 or not body[0] & 1:
                fail("a packet block of %d bytes is no game packet" % len(body))
        elif kind == 1:
            if body:
                fail("a send block carries %d bytes" % len(body))
        elif kind == 2:
            if len(body) != 64:
                fail("a move block holds %d bytes, not 64" % len(body))
            check_move(body)
        else:
            fail("a block of type %d was recorded" % kind)
    for kind in (0, 1, 2):
        if not counts.get(kind):
            fail("no block of type %d was recorded: %r" % (kind, counts))
    print("demo layout: version %d, start block %d bytes, %d blocks %r"
          % (version, length, len(blocks), sorted(counts.items())))
    return 0


if __name__ == "__main__":
    sys.exit(main())
