#!/usr/bin/env python3
"""renderdemoTest.py RENDERDEMO IMGTOOL SCENE

Runs renderdemo for one scene into a temporary PNG file, dumps the file's
pixels with imgtool (RGBA, top row first) and checks the scene's samples,
within 2 per channel.  The window test (tests/window/renderWindowTest.cpp)
checks every region through the device's own read-back; this checks the
tool's file.
"""
import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 800, 600

# (x, y) in window pixels with y downward, and the colour there.
SAMPLES = {
    "basic": [
        ((50, 50), (255, 0, 0)),
        ((150, 50), (0, 128, 127)),
        ((450, 50), (0, 255, 255)),
        ((16, 116), (255, 0, 0)),
        ((48, 148), (255, 255, 255)),
        ((150, 150), (255, 255, 0)),
        ((110, 110), (0, 0, 0)),
        ((225, 125), (255, 0, 255)),
        ((350, 150), (0, 128, 255)),
        ((799, 599), (0, 0, 0)),
    ],
}


def main():
    renderdemo, imgtool, scene = sys.argv[1:4]
    with tempfile.TemporaryDirectory() as folder:
        png = os.path.join(folder, "scene.png")
        raw = os.path.join(folder, "scene.raw")
        run = subprocess.run([renderdemo, scene, png], capture_output=True, text=True)
        if run.returncode != 0:
            print(run.stderr)
            print(f"renderdemo exited with {run.returncode}")
            return 1
        subprocess.run([imgtool, "dump", png, raw], check=True)
        with open(raw, "rb") as f:
            pixels = f.read()
    if len(pixels) != WIDTH * HEIGHT * 4:
        print(f"{len(pixels)} bytes of pixels, expected {WIDTH * HEIGHT * 4}")
        return 1
    failures = 0
    for (x, y), want in SAMPLES[scene]:
        at = (y * WIDTH + x) * 4
        got = tuple(pixels[at:at + 3])
        if any(abs(g - w) > 2 for g, w in zip(got, want)) or pixels[at + 3] != 255:
            print(f"({x}, {y}): {tuple(pixels[at:at + 4])}, expected {want} and alpha 255")
            failures += 1
    # Bad usage: no file, and an unknown scene.
    for args in ([scene], ["nonesuch", "out.png"]):
        if subprocess.run([renderdemo] + args, capture_output=True).returncode != 2:
            print(f"renderdemo {' '.join(args)}: expected exit status 2")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
