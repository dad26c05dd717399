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
import ctypes
import ctypes.util
import os
import pty
import queue
import re
import shutil
import signal
import struct
import subprocess
import sys
import tempfile
import threading
import time
import zlib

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

    def environment(self, home=True, env_extra=None):
        env = dict(os.environ)
        env["SDL_VIDEODRIVER"] = "x11" if self.display else "dummy"
        env.pop("HOME", None)
        if home is True:
            env["HOME"] = self.home
        elif home:
            env["HOME"] = home
        env.update(env_extra or {})
        return env

    def run(self, folder, args, home=True, env_extra=None, timeout=60):
        env = self.environment(home, env_extra)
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


def read_png(path):
    """(width, height, rows of (r, g, b) tuples) of an 8-bit RGB or RGBA PNG, decoded with zlib."""
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError("%s is no PNG" % path)
    pos, idat, header = 8, b"", None
    while pos < len(data):
        length, kind = struct.unpack_from(">I4s", data, pos)
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    width, height, depth, colour, _, _, interlace = header
    if depth != 8 or colour not in (2, 6) or interlace:
        raise ValueError("%s: unexpected PNG format %s" % (path, header))
    step = 3 if colour == 2 else 4
    raw = zlib.decompress(idat)
    stride = width * step
    rows, previous, at = [], bytearray(stride), 0
    for _ in range(height):
        kind, line = raw[at], bytearray(raw[at + 1:at + 1 + stride])
        at += 1 + stride
        for i in range(stride):
            left = line[i - step] if i >= step else 0
            up = previous[i]
            corner = previous[i - step] if i >= step else 0
            if kind == 1:
                line[i] = (line[i] + left) & 255
            elif kind == 2:
                line[i] = (line[i] + up) & 255
            elif kind == 3:
                line[i] = (line[i] + (left + up) // 2) & 255
            elif kind == 4:
                p = left + up - corner
                pa, pb, pc = abs(p - left), abs(p - up), abs(p - corner)
                line[i] = (line[i] + (left if pa <= pb and pa <= pc else up if pb <= pc else corner)) & 255
        rows.append([tuple(line[x * step:x * step + 3]) for x in range(width)])
        previous = line
    return width, height, rows


# The demo's stages in order: the console lines of each (each a prefix of a
# line; later lines of a stage may come with others between them) and the
# time the stage may take.  The demo loses its first fight on purpose (it
# stands still) and wins the second.
SAMPLE_STAGES = [
    ("title", 240, ["The splash screens are over.", "The title screen shows: Start, Options and Quit.",
                    "Demo: screenshot demo-1-title.png", "The options are up", "The options are down."]),
    ("intro", 120, ["Start: the story begins.", "Playing the cut scene: ui/flash/cutscene.swf",
                    "The cut scene is over.", "Client: the level intro shows the harbour.",
                    "Client: play begins: the camera follows Oskel."]),
    ("walking", 120, ["Server: Oskel walks to ", "Demo: screenshot demo-2-walking.png"]),
    ("chest", 120, ["Server: Oskel opens the chest and finds a charm.", "Demo: screenshot demo-3-chest.png",
                    "Client: the charm is put away; the party moves again."]),
    ("battle", 180, ["Server: Oskel walks into the guards at the gate; the fight begins.",
                     "Server: the fight at the gate begins, 1 against 2.", "Client: Oskel's Punch is ready.",
                     "Server: SampleGuard", "Demo: screenshot demo-4-battle.png"]),
    ("defeat", 240, ["Server: the fight at the gate is over after",
                     "Server: Oskel wakes up down the road with 100 hit points.",
                     "Demo: the fight was lost; back to the gate."]),
    ("second fight", 240, ["Server: Oskel walks into the guards at the gate; the fight begins.",
                           "Server: the fight at the gate begins, 1 against 2.",
                           "Server: Oskel goes for SampleGuard", "Server: Oskel uses Punch on SampleGuard"]),
    ("victory", 600, ["Server: the victory screen shows", "Demo: screenshot demo-5-victory.png",
                      "Client: a new item: SampleTonic.", "Client: the pop-up is closed.",
                      "Server: the victory screen is over", "Server: the gate is open"]),
    ("talk", 180, ["Server: Oskel and Prane meet by the campfire.", "Client: Prane talks with Oskel.",
                   "Demo: screenshot demo-6-talk.png", "Server: the talk is over; Prane joins the party."]),
    ("cell", 240, ["Server: Oskel takes the road north to the next cell.",
                   "Server: the party stands on the north road.", "Demo: screenshot demo-7-cell.png"]),
    ("ending", 180, ["Server: Oskel opens the door of home.", "Client: the ending shows: home at last.",
                     "Demo: screenshot demo-8-ending.png"]),
    ("title again", 120, ["The title screen shows: Start, Options and Quit.",
                          "Demo: back at the title; Escape quits.", "Goodbye."]),
]
# Texts of lines that say something went wrong, whatever the stage: the
# demo gave up, a script called what does not exist, a sound event the
# sound project lacks, a script that did not compile.
SAMPLE_FAULTS = ("Demo: stuck", "Unable to find", "couldn't find event", "Syntax error", "Can't find")

# What each stage's screenshot shows where its controls are (layout points of
# the 1280 x 800 window, with the colour there), besides not being black.
SAMPLE_PIXELS = {
    "demo-1-title.png": [((790, 310), (30, 50, 100)),       # the Start button's plate
                         ((470, 460), (30, 50, 100)),       # Options, grown under the pointer
                         ((650, 500), (250, 236, 190))],    # and its tooltip
    "demo-2-walking.png": [((640, 744), (150, 190, 255))],   # the hint bar's frame
    "demo-3-chest.png": [((364, 570), (200, 190, 150))],     # the item bar's rim
    "demo-4-battle.png": [((640, 650), (150, 190, 255)),     # the attack panel's frame
                          ((360, 744), (150, 190, 255))],    # a timer bar's frame
    "demo-5-victory.png": [((30, 150), (140, 180, 255))],    # Oskel's panel's rim
    "demo-6-talk.png": [((260, 680), (60, 200, 90))],        # Prane's portrait
    "demo-7-cell.png": [((460, 110), (20, 60, 40))],         # the banner's green plate
    "demo-8-ending.png": [((640, 30), (50, 30, 90)),         # the evening sky
                          ((600, 520), (255, 210, 110))],    # the lit window of home
}


def check_sample_screenshot(path, points):
    """Problems with one stage's screenshot: its size, black, or the colours where its controls are."""
    width, height, rows = read_png(path)
    if (width, height) != (1280, 800):
        return ["%s is %d x %d, not 1280 x 800" % (path, width, height)]
    problems = []
    sample = [rows[y][x] for y in range(0, height, 40) for x in range(0, width, 40)]
    if sum(1 for pixel in sample if max(pixel) > 24) < len(sample) // 4 or len(set(sample)) < 8:
        problems.append("%s is (nearly) black" % os.path.basename(path))
    for (x, y), want in points:
        got = rows[y][x]
        if max(abs(a - b) for a, b in zip(got, want)) > 12:
            problems.append("%s at %d,%d: %s, not %s" % (os.path.basename(path), x, y, got, want))
    return problems


def case_sample(r):
    """The run command without a display plays the sample's demo on a private Xvfb: every stage's
    console lines come in order, each stage within its time, a lost fight and a won one of tens of
    seconds each, a walk told once, the screenshots show each stage and are named, the notes and the
    input-map file are in the game folder (-nouserdir), the game quits with 0 and no X server
    is left."""
    folder = os.path.join(r.root, "sample")
    shutil.copytree(r.sample, folder)
    here = os.path.join(r.root, "play")
    os.makedirs(here)
    env = r.environment(env_extra=NO_LEAK_CHECK)
    env.pop("DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    process = subprocess.Popen(["bash", PLAY, r.game, folder, "-nouserdir"], env=env, cwd=here,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               stdin=subprocess.DEVNULL, start_new_session=True)
    lines = queue.Queue()
    threading.Thread(target=lambda: [lines.put(line) for line in process.stdout] + [lines.put(None)],
                     daemon=True).start()
    seen, problems = [], []

    def line_starting(text, deadline):
        """Reads up to the next line that starts with text; false at the deadline or the end."""
        while True:
            try:
                line = lines.get(timeout=max(0.1, deadline - time.monotonic()))
            except queue.Empty:
                return False
            if line is None:
                lines.put(None)
                return False
            seen.append(line)
            if any(fault in line for fault in SAMPLE_FAULTS):
                problems.append(line.rstrip())
            if line.startswith(text):
                return True

    try:
        for stage, seconds, wanted in SAMPLE_STAGES:
            deadline = time.monotonic() + seconds
            missing = next((text for text in wanted if not line_starting(text, deadline)), None)
            if missing is not None:
                problems.append("stage %s: no line \"%s\" within %d s" % (stage, missing, seconds))
                break
        line_starting("\0", time.monotonic() + 60)
        process.wait(timeout=60)
    except subprocess.TimeoutExpired:
        problems.append("the run did not end")
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
            process.wait()
    out = "".join(seen)
    if problems:
        sys.stderr.write("%s\n--- the run's output:\n%s" % ("\n".join(problems), out))
        return False

    fights = re.findall(r"fight at the gate is over after (\d+) seconds; (the guards are beaten|Oskel is down)",
                        out)
    walks = out.count("Server: Oskel walks to ")
    shots = sorted(SAMPLE_PIXELS)
    checks = [
        (process.returncode == 0, "exit status %s" % process.returncode),
        # The demo stands still through its first fight and fights the next
        # ones; on a slow machine its clicks come late and it may lose again
        # before it wins, as a player would, so only a first defeat, a last
        # victory and defeats between them are asked for.
        (len(fights) >= 2 and fights[0][1] == "Oskel is down" and fights[-1][1] == "the guards are beaten" and
         all(outcome == "Oskel is down" for _, outcome in fights[:-1]) and
         all(int(seconds) >= 10 for seconds, _ in fights), "the fights were not a defeat and then a victory "
         "of tens of seconds each: %s" % fights),
        (0 < walks < 40, "%d walks told: one line a walk, not one a frame" % walks),
        ("Screenshots of this run:\n" + "".join("  %s\n" % os.path.join(folder, name) for name in shots)
         in out, "the screenshots are not named"),
        ("private Xvfb" in out, "no private Xvfb named"),
        (not servers_started_in(here), "the Xvfb still runs"),
        (os.path.isfile(os.path.join(folder, "notes", "visit.cs")), "the note is not in the game folder"),
    ]
    for good, what in checks:
        if not good:
            problems.append(what)
    for name in shots:
        path = os.path.join(folder, name)
        problems += check_sample_screenshot(path, SAMPLE_PIXELS[name]) if os.path.isfile(path) else \
            ["no screenshot %s" % name]
    controls = os.path.join(folder, "controls.cs")
    expected = ["// Vextor Input Map File",
                "if (isObject(sampleMap)) sampleMap.delete();",
                "new ActionMap(sampleMap);",
                'sampleMap.bind(keyboard, "space", sampleJump);',
                'sampleMap.bindCmd(keyboard, "escape", "quit();", "");']
    written = open(controls).read().split("\n") if os.path.isfile(controls) else None
    if written != expected + [""]:
        problems.append("the input-map file is not as expected: %r" % written)
    if problems:
        sys.stderr.write("%s\n--- the run's output:\n%s" % ("\n".join(problems), out))
    return not problems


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


# The windowed runs below end under Mesa, whose driver LeakSanitizer cannot
# tell from ours at exit (tests/display/with_display.sh).
NO_LEAK_CHECK = {"ASAN_OPTIONS": os.environ.get("ASAN_OPTIONS", "") + ":detect_leaks=0"}
PLAY = os.path.join(HERE, "..", "..", "scripts", "play.sh")


def wait_for_line(process, text, timeout=60):
    """Reads the process's output until a line holding text; the lines read."""
    lines = []
    end = time.monotonic() + timeout
    while time.monotonic() < end:
        line = process.stdout.readline()
        if not line:
            break
        lines.append(line)
        if text in line:
            return lines
    raise AssertionError("no line with %r in:\n%s" % (text, "".join(lines)))


def servers_started_in(folder):
    """The X servers still running that were started in folder (their working folder): a
    display number cannot tell, as another server may take it as soon as it is free."""
    found = []
    for pid in filter(str.isdigit, os.listdir("/proc")):
        try:
            with open("/proc/%s/comm" % pid) as f:
                command = f.read().strip()
            if command == "Xvfb" and os.readlink("/proc/%s/cwd" % pid) == folder:
                found.append(int(pid))
        except OSError:
            pass
    return found


def case_play_no_display(r):
    """scripts/play.sh without DISPLAY, a Ctrl+C during a game that never quits by itself: the
    terminal signals the whole foreground group, script and game; the game ends cleanly and the
    private X server is stopped too (the sample's whole run through play.sh is case_sample)."""
    env = r.environment(env_extra=NO_LEAK_CHECK)
    env.pop("DISPLAY", None)
    env.pop("SDL_VIDEODRIVER", None)
    here = os.path.join(r.root, "play")
    os.makedirs(here)
    ok = True
    process = subprocess.Popen(["bash", PLAY, r.game, r.folder("endless", "endless")], env=env,
                               stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                               stdin=subprocess.DEVNULL, start_new_session=True, cwd=here)
    try:
        lines = wait_for_line(process, "Ready.")
        if not servers_started_in(here):
            sys.stderr.write("the private Xvfb is not found while the game runs\n")
            ok = False
        os.killpg(process.pid, signal.SIGINT)
        rest, _ = process.communicate(timeout=30)
    finally:
        if process.poll() is None:
            os.killpg(process.pid, signal.SIGKILL)
    output = "".join(lines) + rest
    if process.returncode != 0 or "Goodbye." not in output or servers_started_in(here):
        sys.stderr.write("Ctrl+C: status %d\n%s" % (process.returncode, output))
        ok = False
    return ok


class XWindows:
    """The names of the X server's top-level windows, through libX11."""

    def __init__(self):
        x11 = ctypes.CDLL(ctypes.util.find_library("X11"))
        x11.XOpenDisplay.restype = ctypes.c_void_p
        x11.XOpenDisplay.argtypes = [ctypes.c_char_p]
        x11.XDefaultRootWindow.restype = ctypes.c_ulong
        x11.XDefaultRootWindow.argtypes = [ctypes.c_void_p]
        x11.XQueryTree.argtypes = [ctypes.c_void_p, ctypes.c_ulong, ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.c_ulong),
                                   ctypes.POINTER(ctypes.POINTER(ctypes.c_ulong)),
                                   ctypes.POINTER(ctypes.c_uint)]
        x11.XFetchName.argtypes = [ctypes.c_void_p, ctypes.c_ulong,
                                   ctypes.POINTER(ctypes.c_char_p)]
        x11.XFree.argtypes = [ctypes.c_void_p]
        x11.XCloseDisplay.argtypes = [ctypes.c_void_p]
        self.x11 = x11

    def names(self):
        x11 = self.x11
        display = x11.XOpenDisplay(None)
        if not display:
            return []
        root, parent = ctypes.c_ulong(), ctypes.c_ulong()
        children, count = ctypes.POINTER(ctypes.c_ulong)(), ctypes.c_uint()
        names = []
        if x11.XQueryTree(display, x11.XDefaultRootWindow(display), ctypes.byref(root),
                          ctypes.byref(parent), ctypes.byref(children), ctypes.byref(count)):
            for i in range(count.value):
                name = ctypes.c_char_p()
                named = x11.XFetchName(display, children[i], ctypes.byref(name)) and name.value
                names.append(name.value.decode("utf-8", "replace") if named else "")
            if children:
                x11.XFree(children)
        x11.XCloseDisplay(display)
        return names


def case_dialog_signals(r):
    """initGame fails on a display: a run with no terminal or with -demo prints the alert and
    ends; an interactive run shows it, and SIGTERM closes it and ends the game cleanly."""
    ok = True
    folder = r.folder()
    env = r.environment(env_extra=NO_LEAK_CHECK)
    alert = "Error: Failed to initialize game, shutting down."
    master, slave = pty.openpty()
    try:
        for stdin, args in ((subprocess.DEVNULL, []), (slave, ["-demo"])):
            try:
                done = subprocess.run([r.game] + args, cwd=folder, env=env, stdin=stdin,
                                      capture_output=True, text=True, timeout=30)
            except subprocess.TimeoutExpired:
                sys.stderr.write("%s: the game waits in a dialog\n" % args)
                ok = False
                continue
            if done.returncode != 1 or alert not in done.stderr:
                sys.stderr.write("%s: status %d, stderr:\n%s" % (args, done.returncode, done.stderr))
                ok = False

        windows = XWindows()
        before = windows.names()
        process = subprocess.Popen([r.game], cwd=folder, env=env, stdin=slave,
                                   stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True)
        try:
            end = time.monotonic() + 30
            while time.monotonic() < end and len(windows.names()) <= len(before):
                time.sleep(0.1)
            shown = len(windows.names()) > len(before)
            process.send_signal(signal.SIGTERM)
            out, err = process.communicate(timeout=10)
        except subprocess.TimeoutExpired:
            out, err = "", "(the game did not end on SIGTERM)"
        finally:
            if process.poll() is None:
                process.kill()
                process.wait()
        if not shown or process.returncode != 1 or "Loopback Device" not in out:
            sys.stderr.write("interactive: alert shown %s, status %d\n%s%s" %
                             (shown, process.returncode, out, err))
            ok = False
    finally:
        os.close(master)
        os.close(slave)
    return ok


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
