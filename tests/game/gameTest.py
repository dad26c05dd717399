#!/usr/bin/env python3
"""Program-level tests of `game`.

Each case makes a game folder in a fresh temporary directory (scripts from
tests/game/<case>/ compiled with scriptc, or a prepared folder), runs the
program in it with SDL's dummy video driver and a private HOME, and compares
what it prints, followed by a line "exit status: N", with tests/game/<case>.out.
Paths that differ from run to run are written <folder> and <home> there.
With --display the game opens its window on the display in $DISPLAY (the
sample does); the OpenGL driver's report, which differs between drivers, is
then written as the one line "  > (OpenGL driver report)".

Cases with more to check than their output (bad input, the journal) are
functions below; every other case is a plain golden run.
"""
import argparse
import os
import re
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))


class Runner:
    def __init__(self, game, scriptc, sample, display=False):
        self.display = display
        self.game = os.path.abspath(game)
        self.scriptc = os.path.abspath(scriptc)
        self.sample = os.path.abspath(sample)
        self.root = tempfile.mkdtemp(prefix="gameTest")
        self.home = os.path.join(self.root, "home")
        os.makedirs(self.home)

    def cleanup(self):
        shutil.rmtree(self.root, ignore_errors=True)

    def folder(self, case=None, name="folder"):
        """A game folder: the case's scripts copied and compiled."""
        path = os.path.join(self.root, name)
        os.makedirs(path, exist_ok=True)
        if case:
            source = os.path.join(HERE, case)
            for entry in sorted(os.listdir(source)):
                shutil.copy(os.path.join(source, entry), path)
                if entry.endswith(".cs"):
                    self.compile(os.path.join(path, entry))
        return path

    def compile(self, script):
        subprocess.run([self.scriptc, script], check=True)

    def run(self, folder, args, home=True, env_extra=None, timeout=60):
        env = dict(os.environ)
        env["SDL_VIDEODRIVER"] = "x11" if self.display else "dummy"
        env.pop("HOME", None)
        if home is True:
            env["HOME"] = self.home
        elif home:
            env["HOME"] = home
        env.update(env_extra or {})
        done = subprocess.run([self.game] + args, cwd=folder, env=env, capture_output=True,
                              timeout=timeout)
        out = done.stdout.decode("utf-8", "replace")
        out = out.replace(folder, "<folder>").replace(self.home, "<home>")
        if self.display:
            out = without_driver_report(out)
        return out + "exit status: %d\n" % done.returncode, done.stderr.decode("utf-8", "replace")


def without_driver_report(out):
    """The driver's report, from its first line to the clearing of the buffers, as one line,
    and the toon shader's program resource counts as "(count)" (as run_golden.sh writes them)."""
    lines, skipping = [], False
    for line in out.split("\n"):
        if line == "  > OpenGL driver information:":
            lines.append("  > (OpenGL driver report)")
            skipping = True
        elif line == "  > Clearing front and back buffers.":
            skipping = False
        if not skipping:
            lines.append(re.sub(r"^(     [a-z ]+): -?[0-9]+/-?[0-9]+$", r"\1: (count)", line))
    return "\n".join(lines)


def expect_golden(name, actual):
    path = os.path.join(HERE, name + ".out")
    with open(path, encoding="utf-8") as f:
        expected = f.read()
    if actual != expected:
        sys.stderr.write("--- expected (%s)\n%s--- actual\n%s" % (path, expected, actual))
        return False
    return True


def case_sample(r):
    # A copy: the sample writes its note into its own folder under -nouserdir.
    folder = os.path.join(r.root, "sample")
    shutil.copytree(r.sample, folder)
    out, _ = r.run(folder, ["-nouserdir", "a.tmp", "-demo"])
    ok = expect_golden("sample", out)
    if not os.path.isfile(os.path.join(folder, "notes", "visit.cs")):
        sys.stderr.write("the note is not in the game folder\n")
        ok = False
    controls = os.path.join(folder, "controls.cs")
    expected = ["// Vextor Input Map File",
                "if (isObject(sampleMap)) sampleMap.delete();",
                "new ActionMap(sampleMap);",
                'sampleMap.bind(keyboard, "space", sampleJump);',
                'sampleMap.bindCmd(keyboard, "escape", "quit();", "");',
                'sampleMap.bind(mouse0, "xaxis", S, 0.5, sampleLook);']
    written = open(controls).read().split("\n") if os.path.isfile(controls) else None
    if written != expected + [""]:
        sys.stderr.write("the input-map file is not as expected: %r\n" % written)
        ok = False
    return ok


def case_missing_main_script(r):
    out, err = r.run(r.folder(), ["-nouserdir"])
    ok = expect_golden("missing_main_script", out)
    if "Error: Failed to initialize game, shutting down." not in err:
        sys.stderr.write("the failure is not on standard error:\n" + err)
        ok = False
    return ok


def case_corrupt_main_script(r):
    folder = r.folder()
    with open(os.path.join(folder, "main.cs.dso"), "wb") as f:
        f.write(struct.pack("<I", 36) + b"\xff" * 64)
    out, _ = r.run(folder, ["-nouserdir"])
    return expect_golden("corrupt_main_script", out)


def case_unset_home(r):
    out, _ = r.run(r.folder("quick"), [], home=None)
    return expect_golden("unset_home", out)


def case_long_paths(r):
    # A HOME whose user folder would not fit in a path buffer, and a game
    # folder whose own path does not: both fall back without failing.
    long_home = os.path.join(r.home, "h" * 250, "o" * 250)
    os.makedirs(long_home)
    folder = os.path.join(r.root, "d" * 200, "e" * 200, "f" * 200)
    shutil.copytree(r.folder("quick"), folder)
    out, _ = r.run(folder, [], home=long_home)
    return expect_golden("long_paths", out.replace(long_home, "<long home>"))


def case_finder_launch(r):
    out, _ = r.run(r.folder("quick"), ["-psn_0_12345", "ignored"])
    return expect_golden("finder_launch", out)


JOURNAL_RECORD_SIZES = {0: 24, 1: 16, 3: 8, 4: 4, 6: 516, 8: 28, 9: 12}
JOURNAL_HEADS = {2: 20, 5: 5, 7: 8}


def read_journal(path):
    """The journal's records as (type, body) pairs, read with struct."""
    with open(path, "rb") as f:
        data = f.read()
    records = []
    pos = 0
    while pos < len(data):
        if len(data) - pos < 4:
            raise ValueError("a record header is cut short at byte %d" % pos)
        kind, size = struct.unpack_from("<HH", data, pos)
        if kind in JOURNAL_RECORD_SIZES:
            good = size == JOURNAL_RECORD_SIZES[kind]
        else:
            good = kind in JOURNAL_HEADS and size >= JOURNAL_HEADS[kind]
        if not good or pos + size > len(data):
            raise ValueError("bad record of type %d and size %d at byte %d" % (kind, size, pos))
        records.append((kind, data[pos + 4:pos + size]))
        pos += size
    return records


def case_journal(r):
    folder = r.folder("journal")
    recorded, _ = r.run(folder, ["-nouserdir", "record"])
    records = read_journal(os.path.join(folder, "run.jrn"))
    ok = True
    kinds = [kind for kind, _ in records]
    # Every frame posts its time event; the quit request comes from the
    # window system's queue in the last frame, before that frame's time.
    if set(kinds) != {3, 4} or kinds.count(4) != 1 or kinds[-2:] != [4, 3]:
        sys.stderr.write("unexpected record types: %s\n" % kinds)
        ok = False
    elapsed = [struct.unpack("<I", body)[0] for kind, body in records if kind == 3]
    # The virtual clock at exit is the sum of the clamped elapsed times of
    # every time event handled: all but the one after the quit.
    virtual_ms = sum(min(e, 1024) for e in elapsed[:-1])
    printed = [line for line in recorded.splitlines() if line.startswith("Virtual time at exit: ")]
    if len(printed) != 1 or round(float(printed[0].split(": ")[1]) * 1000) != virtual_ms:
        sys.stderr.write("expected a virtual time of %d ms in:\n%s" % (virtual_ms, recorded))
        ok = False
    if len(elapsed) < 6:
        sys.stderr.write("too few frames recorded: %d\n" % len(elapsed))
        ok = False

    played, _ = r.run(folder, ["-nouserdir", "play"])
    if played != recorded:
        sys.stderr.write("--- recorded\n%s--- played back\n%s" % (recorded, played))
        ok = False
    return ok


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--game", required=True)
    parser.add_argument("--scriptc", required=True)
    parser.add_argument("--sample", required=True)
    parser.add_argument("--display", action="store_true")
    parser.add_argument("case")
    args = parser.parse_args()

    r = Runner(args.game, args.scriptc, args.sample, args.display)
    try:
        special = globals().get("case_" + args.case)
        if special:
            ok = special(r)
        else:
            out, _ = r.run(r.folder(args.case), ["-nouserdir", "one", "two words"])
            ok = expect_golden(args.case, out)
    finally:
        r.cleanup()
    return 0 if ok else 1


if __name__ == "__main__":
    sys.exit(main())
