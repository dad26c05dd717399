#!/usr/bin/env python3
"""meshSceneTest.py RENDERDEMO IMGTOOL MKSHAPE SCENE

Makes a shape with mkshape (a quad in window pixels, its left half a
primitive with a material, its right half one without), draws it with
renderdemo's scene "mesh" or "mesh-override" and reads the PNG back through
imgtool: the covered pixels differ from the background, the rest do not;
without an override shader the half without a material is not drawn.
"""
import os
import subprocess
import sys
import tempfile

WIDTH = 800
BACKGROUND = (64, 128, 192)
TOLERANCE = 2

QUAD = """version 29
texture paint.png flat 220 40 40
material paint
object quad subtree 0
mesh raw
vertex 100 100 0
vertex 400 100 0
vertex 700 100 0
vertex 100 500 0
vertex 400 500 0
vertex 700 500 0
uv 0 0
uv 0.5 0
uv 1 0
uv 0 1
uv 0.5 1
uv 1 1
tris material paint 0 1 4 0 4 3
tris 1 2 5 1 5 4
detail all 1
"""

# (x, y) in window pixels, y downward: whether the pixel is covered, per scene.
SAMPLES = [
    ((250, 300), {"mesh": True, "mesh-override": True}),
    ((550, 300), {"mesh": False, "mesh-override": True}),
    ((50, 50), {"mesh": False, "mesh-override": False}),
    ((750, 550), {"mesh": False, "mesh-override": False}),
]


def main():
    renderdemo, imgtool, mkshape, scene = sys.argv[1:5]
    with tempfile.TemporaryDirectory() as folder:
        description = os.path.join(folder, "quad.shape")
        with open(description, "w") as f:
            f.write(QUAD)
        subprocess.run([mkshape, description, folder], check=True)
        png = os.path.join(folder, "scene.png")
        raw = os.path.join(folder, "scene.raw")
        environment = dict(os.environ, HOME=os.path.join(folder, "home"))
        run = subprocess.run([renderdemo, scene, png, os.path.join(folder, "quad.dts")],
                             capture_output=True, text=True, cwd=folder, env=environment)
        if run.returncode != 0:
            print(run.stderr)
            print(f"renderdemo exited with {run.returncode}")
            return 1
        subprocess.run([imgtool, "dump", png, raw], check=True)
        with open(raw, "rb") as f:
            pixels = f.read()
    failures = 0
    for (x, y), covered in SAMPLES:
        at = (y * WIDTH + x) * 4
        pixel = tuple(pixels[at:at + 3])
        differs = any(abs(a - b) > TOLERANCE for a, b in zip(pixel, BACKGROUND))
        if differs != covered[scene]:
            what = "covered" if covered[scene] else "the background"
            print(f"{scene} ({x}, {y}): {pixel} should be {what}")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
