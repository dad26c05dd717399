#!/usr/bin/env python3
"""snapshotTest.py SHAPETOOL IMGTOOL MKSHAPE

Makes a 2 x 2 x 2 cube with mkshape (radius sqrt(3)) and snapshots it with
shapetool at 100 x 100 from the identity camera, plainly and supersampled:
the cube covers the centred square of side 100 / sqrt(3) (57.7 pixels) with
alpha 255 and leaves every other pixel (0, 0, 0, 0).  A snapshot larger than
the window gives no file.
"""
import math
import os
import subprocess
import sys
import tempfile

SIZE = 100
CUBE = """version 29
texture paint.png flat 200 60 40
material paint
object cube subtree 0
mesh box 2 2 2 material paint
detail all 1
"""


def check(pixels, label):
    side = SIZE / math.sqrt(3)
    low, high = (SIZE - side) / 2, (SIZE + side) / 2
    failures = 0
    for y in range(SIZE):
        for x in range(SIZE):
            at = (y * SIZE + x) * 4
            pixel = tuple(pixels[at:at + 4])
            # Pixel centres a pixel inside or outside the square's edges.
            cx, cy = x + 0.5, y + 0.5
            inside = low + 1 < cx < high - 1 and low + 1 < cy < high - 1
            outside = not (low - 1 < cx < high + 1 and low - 1 < cy < high + 1)
            if inside and pixel[3] != 255:
                failures += 1
                if failures < 5:
                    print(f"{label} ({x}, {y}): {pixel} should be opaque")
            if outside and pixel != (0, 0, 0, 0):
                failures += 1
                if failures < 5:
                    print(f"{label} ({x}, {y}): {pixel} should be empty")
    return failures


def main():
    shapetool, imgtool, mkshape = sys.argv[1:4]
    failures = 0
    with tempfile.TemporaryDirectory() as folder:
        description = os.path.join(folder, "cube.shape")
        with open(description, "w") as f:
            f.write(CUBE)
        subprocess.run([mkshape, description, folder], check=True)
        environment = dict(os.environ, HOME=os.path.join(folder, "home"))
        for label, extra in (("plain", []), ("high quality", ["high"])):
            png = os.path.join(folder, "snapshot.png")
            raw = os.path.join(folder, "snapshot.raw")
            run = subprocess.run([shapetool, "snapshot", "cube.dts", "snapshot.png", str(SIZE),
                                  str(SIZE), "0"] + extra,
                                 capture_output=True, text=True, cwd=folder, env=environment)
            if run.returncode != 0:
                print(run.stderr)
                print(f"{label}: shapetool exited with {run.returncode}")
                return 1
            subprocess.run([imgtool, "dump", png, raw], check=True)
            with open(raw, "rb") as f:
                failures += check(f.read(), label)
            os.remove(png)
        run = subprocess.run([shapetool, "snapshot", "cube.dts", "big.png", "10000", "10000"],
                             capture_output=True, text=True, cwd=folder, env=environment)
        if run.returncode != 1 or os.path.exists(os.path.join(folder, "big.png")):
            print(f"a snapshot larger than the window: exit {run.returncode}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
