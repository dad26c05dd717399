#!/usr/bin/env python3
"""renderdemoTest.py RENDERDEMO IMGTOOL MKTOONTEX SCENE

Runs renderdemo for one scene into a temporary PNG file, dumps the file's
pixels with imgtool (RGBA, top row first) and checks the scene's samples,
within the scene's tolerance per channel.  The window tests
(tests/window/renderWindowTest.cpp, toonWindowTest.cpp) check the scenes
through the device's own read-back; this checks the tool's file.

renderdemo runs in a temporary game folder holding the toon textures
(mktoontex) with HOME in it too, so that what it writes (the fixed-function
toon shader's dot3 texture) stays there; "toon-ff" runs twice, the second
time finding that texture again.
"""
import os
import subprocess
import sys
import tempfile

WIDTH, HEIGHT = 800, 600

# The quarters of the toon scenes: each quarter's tint, white their sum.
TINTS = [
    ((200, 150), (128, 26, 26)),
    ((600, 150), (26, 102, 26)),
    ((200, 450), (26, 26, 77)),
    ((600, 450), (179, 153, 128)),
]

# How far a channel may be off, by scene (default 2).
TOLERANCE = {"toon-arb": 4, "toon-ff": 4}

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
    "toon-arb": TINTS,
    "toon-ff": TINTS,
    "shadow": [
        ((250, 250), (64, 64, 64)),
        ((370, 370), (64, 64, 64)),
        ((470, 470), (64, 64, 64)),
        ((100, 100), (128, 128, 128)),
    ],
}

DOT3 = "home/Library/Preferences/TernwickGames/MudgraveEp2/renderdemo/quarters_dot3.png"


def main():
    renderdemo, imgtool, mktoontex, scene = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([mktoontex, folder], check=True)
        environment = dict(os.environ, HOME=os.path.join(folder, "home"))
        png = os.path.join(folder, "scene.png")
        raw = os.path.join(folder, "scene.raw")
        for _ in range(2 if scene == "toon-ff" else 1):
            run = subprocess.run([renderdemo, scene, png], capture_output=True, text=True,
                                 cwd=folder, env=environment)
            if run.returncode != 0:
                print(run.stderr)
                print(f"renderdemo exited with {run.returncode}")
                return 1
        if scene == "toon-ff" and subprocess.run(["pngcheck", "-q", os.path.join(folder, DOT3)],
                                                 capture_output=True).returncode != 0:
            print(f"{DOT3}: missing or not a valid PNG file")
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
        within = TOLERANCE.get(scene, 2)
        if any(abs(g - w) > within for g, w in zip(got, want)) or pixels[at + 3] != 255:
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
