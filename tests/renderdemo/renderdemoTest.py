#!/usr/bin/env python3
"""renderdemoTest.py RENDERDEMO IMGTOOL MKTOONTEX SCENE SAMPLE

Runs renderdemo for one scene into a temporary PNG file, dumps the file's
pixels with imgtool (RGBA, top row first) and checks the scene's samples,
within the scene's tolerance per channel.  The window tests
(tests/window/renderWindowTest.cpp, toonWindowTest.cpp) check the scenes
through the device's own read-back; this checks the tool's file.

renderdemo runs in a temporary game folder holding the toon textures
(mktoontex) with HOME in it too, so that what it writes (the fixed-function
toon shader's dot3 texture) stays there; "toon-ff" runs twice, the second
time finding that texture again.  Scene 2d draws the sample's generated font
and skin: the fonts and skins of the game folder SAMPLE (the build's) are
copied in, and its text is checked pixel by pixel against an image composed
here from the font's descriptor and page images.
"""
import os
import re
import shlex
import shutil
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

# The nine-piece skin's colours (tools/skins/ninePiece.txt).
CORNER, EDGE, CENTRE = (40, 60, 120), (70, 110, 200), (20, 30, 60)
RED, GREEN, BLUE, WHITE, BLACK = (255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0)
YELLOW = (255, 255, 0)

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
    "physics": [
        # The square box: blue inside, yellow edges three pixels wide.
        ((400, 300), BLUE), ((302, 300), BLUE), ((300, 300), YELLOW), ((500, 300), YELLOW),
        ((400, 200), YELLOW), ((400, 400), YELLOW), ((298, 300), BLACK), ((100, 100), BLACK),
        # The turned box: red inside, green edges, black beside its corners.
        ((650, 300), RED), ((650, 230), RED), ((608, 258), GREEN), ((692, 258), GREEN),
        ((608, 342), GREEN), ((692, 342), GREEN), ((600, 250), BLACK), ((700, 250), BLACK),
    ],
    "2d": [
        # drawRectFill of (20, 20, 100, 60): (20, 20) to (119, 79) inclusive.
        ((20, 20), RED), ((119, 79), RED), ((120, 50), BLACK), ((70, 80), BLACK),
        ((19, 50), BLACK), ((70, 19), BLACK),
        # Flip 3: white, blue / green, red; quadrants meet at (190, 70).
        ((165, 45), WHITE), ((215, 45), BLUE), ((165, 95), GREEN), ((215, 95), RED),
        ((189, 45), WHITE), ((190, 45), BLUE), ((165, 69), WHITE), ((165, 70), GREEN),
        ((140, 20), WHITE), ((239, 119), RED), ((240, 70), BLACK), ((190, 120), BLACK),
        # Turned 90 degrees counter-clockwise: green, white / red, blue.
        ((285, 45), GREEN), ((335, 45), WHITE), ((285, 95), RED), ((335, 95), BLUE),
        ((261, 21), GREEN), ((358, 118), BLUE), ((259, 70), BLACK), ((361, 70), BLACK),
        # The frame over (20, 140, 200, 100): corners 6 (left) and 4 (right)
        # wide, 6 (top) and 4 (bottom) high, drawn whole; edges and centre
        # stretched between them.
        ((20, 140), CORNER), ((25, 145), CORNER), ((26, 142), EDGE), ((215, 142), EDGE),
        ((216, 142), CORNER), ((219, 145), CORNER), ((120, 145), EDGE), ((120, 146), CENTRE),
        ((25, 190), EDGE), ((26, 190), CENTRE), ((215, 190), CENTRE), ((216, 190), EDGE),
        ((120, 235), CENTRE), ((120, 236), EDGE), ((22, 238), CORNER), ((219, 239), CORNER),
        ((120, 190), CENTRE), ((19, 190), BLACK), ((220, 190), BLACK), ((120, 139), BLACK),
        ((120, 240), BLACK),
        ((799, 599), BLACK),
    ],
}

DOT3 = "home/Library/Preferences/TernwickGames/MudgraveEp2/renderdemo/quarters_dot3.png"

TEXT, TEXT_AT, SHADOW_OFFSET = "Hello", (20, 300), (2, 2)
FALLBACK_FONT = "fonts/Blambot Casual 24.fnt"


def run(command, **kwargs):
    return subprocess.run(command, capture_output=True, text=True, **kwargs)


def dump(imgtool, png, folder):
    """The file's pixels: (width, height, RGBA bytes)."""
    raw = os.path.join(folder, os.path.basename(png) + ".raw")
    subprocess.run([imgtool, "dump", png, raw], check=True)
    info = run([imgtool, "info", png], check=True).stdout
    width = int(re.search(r"width=(\d+)", info).group(1))
    height = int(re.search(r"height=(\d+)", info).group(1))
    with open(raw, "rb") as f:
        return width, height, f.read()


def read_font(path):
    """The descriptor's pages and glyphs ({code: {key: value}})."""
    pages, glyphs = {}, {}
    with open(path, encoding="utf-8") as f:
        for line in f:
            fields = dict((k, v.strip('"')) for k, v in re.findall(r'(\w+)=("[^"]*"|\S+)', line))
            if line.startswith("page "):
                pages[int(fields["id"])] = fields["file"]
            elif line.startswith("char "):
                glyphs[int(fields["id"])] = {k: int(v) for k, v in fields.items()}
    return pages, glyphs


def expected_text(imgtool, folder, scratch):
    """The expected RGB of every pixel the text and its shadow may touch: the
    glyph images at the pen (image left edge at pen + xoffset, top at the
    point's y + yoffset), white for the text and blue for the shadow, each
    blended by the glyph's alpha over black."""
    pages, glyphs = read_font(os.path.join(folder, FALLBACK_FONT))
    images = {i: dump(imgtool, os.path.join(folder, "fonts", name), scratch)
              for i, name in pages.items()}
    canvas = {}

    def blend(colour, x0, y0):
        pen = 0
        for ch in TEXT:
            g = glyphs[ord(ch)]
            page_width, _, texels = images[g["page"]]
            for gy in range(g["height"]):
                for gx in range(g["width"]):
                    at = ((g["y"] + gy) * page_width + g["x"] + gx) * 4
                    alpha = texels[at + 3] / 255.0
                    p = (x0 + pen + g["xoffset"] + gx, y0 + g["yoffset"] + gy)
                    old = canvas.get(p, BLACK)
                    canvas[p] = tuple(c * alpha + o * (1 - alpha) for c, o in zip(colour, old))
            pen += g["xadvance"]

    blend(BLUE, TEXT_AT[0] + SHADOW_OFFSET[0], TEXT_AT[1] + SHADOW_OFFSET[1])
    blend(WHITE, *TEXT_AT)
    return canvas


def check_text(pixels, expected):
    """Every pixel of the text's box, one pixel around it too."""
    xs = [x for x, _ in expected]
    ys = [y for _, y in expected]
    failures = 0
    lit = 0
    for y in range(min(ys) - 1, max(ys) + 2):
        for x in range(min(xs) - 1, max(xs) + 2):
            want = expected.get((x, y), BLACK)
            at = (y * WIDTH + x) * 4
            got = tuple(pixels[at:at + 3])
            lit += got[0] > 128
            if any(abs(g - w) > 3 for g, w in zip(got, want)):
                if failures < 10:
                    print(f"text ({x}, {y}): {got}, expected about {tuple(round(w) for w in want)}")
                failures += 1
    if lit < 50:
        print(f"only {lit} bright pixels where the text should be")
        failures += 1
    return failures


def main():
    renderdemo, imgtool, mktoontex, scene, sample = sys.argv[1:6]
    with tempfile.TemporaryDirectory() as folder:
        subprocess.run([mktoontex, folder], check=True)
        environment = dict(os.environ, HOME=os.path.join(folder, "home"))
        png = os.path.join(folder, "scene.png")
        failures = 0
        if scene == "2d":
            # Without the content: nothing written, status 1, the file named.
            missing = run([renderdemo, scene, png], cwd=folder, env=environment)
            if missing.returncode != 1 or FALLBACK_FONT not in missing.stderr:
                print(f"renderdemo 2d without the sample's content: status {missing.returncode},"
                      f" {shlex.quote(missing.stderr)}")
                failures += 1
            for content in ("fonts", "ui"):
                shutil.copytree(os.path.join(sample, content), os.path.join(folder, content))
        for _ in range(2 if scene == "toon-ff" else 1):
            done = run([renderdemo, scene, png], cwd=folder, env=environment)
            if done.returncode != 0:
                print(done.stderr)
                print(f"renderdemo exited with {done.returncode}")
                return 1
        if scene == "toon-ff" and subprocess.run(["pngcheck", "-q", os.path.join(folder, DOT3)],
                                                 capture_output=True).returncode != 0:
            print(f"{DOT3}: missing or not a valid PNG file")
            return 1
        width, height, pixels = dump(imgtool, png, folder)
        if (width, height) != (WIDTH, HEIGHT):
            print(f"{width} x {height} pixels, expected {WIDTH} x {HEIGHT}")
            return 1
        for (x, y), want in SAMPLES[scene]:
            at = (y * WIDTH + x) * 4
            got = tuple(pixels[at:at + 3])
            within = TOLERANCE.get(scene, 2)
            if any(abs(g - w) > within for g, w in zip(got, want)) or pixels[at + 3] != 255:
                print(f"({x}, {y}): {tuple(pixels[at:at + 4])}, expected {want} and alpha 255")
                failures += 1
        if scene == "2d":
            failures += check_text(pixels, expected_text(imgtool, folder, folder))
    # Bad usage: no file, and an unknown scene.
    for args in ([scene], ["nonesuch", "out.png"]):
        if subprocess.run([renderdemo] + args, capture_output=True).returncode != 2:
            print(f"renderdemo {' '.join(args)}: expected exit status 2")
            failures += 1
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
