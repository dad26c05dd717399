#!/usr/bin/env python3
"""videoStartTest.py SCRIPTRUN CASE

The video start-up as `scriptrun --window` runs it on the display in DISPLAY
(the build's Xvfb, through tests/display/with_display.sh).

startup            the start-up lines in order; the enabled extensions are
                   the ones glxinfo finds on the same screen, listed in the
                   capability record's order
missing_extension  a driver without EXT_texture_compression_s3tc (hidden
                   through Mesa's MESA_EXTENSION_OVERRIDE) is refused: the
                   missing line, the alert, exit status 1, and the script
                   never runs
no_display         an X display that does not exist, and no display at all:
                   one message naming the display, SDL's reason and what to
                   run instead; exit status 1, and SDL's other video drivers
                   (text in the terminal) are never tried
late_display       an X server that starts only after the program: the
                   window opens once the server answers
"""
import contextlib
import os
import re
import shutil
import subprocess
import sys
import tempfile
import time

# The capability record's extensions in the order the report lists them.
RECORD = [
    "ARB_vertex_buffer_object", "ARB_multitexture", "ARB_texture_compression",
    "ARB_texture_env_combine", "ARB_texture_env_add", "ARB_texture_env_dot3",
    "ARB_vertex_program", "ARB_fragment_program", "ARB_shader_objects", "ARB_vertex_shader",
    "ARB_fragment_shader", "ARB_shading_language_100", "ARB_texture_cube_map",
    "ARB_multisample", "ARB_texture_non_power_of_two", "ARB_transpose_matrix",
    "EXT_compiled_vertex_array", "EXT_fog_coord", "EXT_texture_filter_anisotropic",
    "EXT_texture_edge_clamp", "EXT_texture_compression_s3tc", "EXT_paletted_texture",
    "EXT_blend_color", "EXT_blend_minmax", "EXT_blend_subtract", "EXT_packed_pixels",
    "NV_vertex_array_range", "3DFX_texture_compression_FXT1",
]

START_LINES = [
    "Video Init:",
    "Activating the OpenGL display device...",
    "Setting screen mode: window 800x600x32",
    "  > Setting actual display mode: window 800x600x32",
    "  > Trying 4x multisample video mode.",
    "  > OpenGL driver information:",
    re.compile(r"     Vendor: \S.*"),
    "  > Intializing glew.",
    "  > Testing OpenGL extensions.",
    "  > Enabled extensions:",
    re.compile(r"     ARB_multitexture \(Max Texture Units: [1-9][0-9]*\)"),
    "  > Disabled extensions:",
    "  > Clearing front and back buffers.",
    "",
]


def run_scriptrun(scriptrun, extra_env=None, unset=(), started=None):
    """Runs `scriptrun --window` on a one-line script; `started` is called
    once the program runs."""
    root = tempfile.mkdtemp(prefix="videoStart")
    try:
        os.makedirs(os.path.join(root, "home"))
        script = os.path.join(root, "game.cs")
        with open(script, "w") as f:
            f.write('echo("the script ran");\n')
        env = dict(os.environ, HOME=os.path.join(root, "home"))
        env.update(extra_env or {})
        for name in unset:
            env.pop(name, None)
        child = subprocess.Popen([scriptrun, "--window", script], env=env,
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE)
        if started:
            started()
        out, err = child.communicate(timeout=120)
        return child.returncode, out.decode(), err.decode()
    finally:
        shutil.rmtree(root, ignore_errors=True)


@contextlib.contextmanager
def free_display():
    """A display number no X server holds, above the ones Xvfb -displayfd
    picks, held for the test by a claim file of its own: two builds testing
    at once would otherwise both take the first free number, and one test's
    program would talk to (and lose) the other's server."""
    for number in range(240, 400):
        if (os.path.exists("/tmp/.X11-unix/X%d" % number)
                or os.path.exists("/tmp/.X%d-lock" % number)):
            continue
        claim = os.path.join(tempfile.gettempdir(), "videoStartTest-display-%d" % number)
        try:
            fd = os.open(claim, os.O_CREAT | os.O_EXCL | os.O_WRONLY)
        except FileExistsError:
            if not stale_claim(claim):
                continue
            os.unlink(claim)
            try:
                fd = os.open(claim, os.O_CREAT | os.O_EXCL | os.O_WRONLY)
            except FileExistsError:
                continue
        os.write(fd, b"%d\n" % os.getpid())
        os.close(fd)
        try:
            yield ":%d" % number
        finally:
            os.unlink(claim)
        return
    raise RuntimeError("no free display number")


def stale_claim(claim):
    """Whether the test that wrote the claim has died without removing it."""
    try:
        with open(claim) as f:
            os.kill(int(f.read().strip() or "0"), 0)
    except (ProcessLookupError, ValueError):
        return True
    except (FileNotFoundError, PermissionError):
        return False
    return False


def matches(expected, line):
    return expected.fullmatch(line) if hasattr(expected, "fullmatch") else expected == line


def glxinfo_extensions(extra_env=None):
    """The extensions of glxinfo's compatibility-profile list, without "GL_"."""
    env = dict(os.environ)
    env.update(extra_env or {})
    out = subprocess.run(["glxinfo"], env=env, capture_output=True, check=True).stdout.decode()
    # The list that follows "OpenGL version string" (not the core or ES ones).
    block = out.split("OpenGL version string:", 1)[1].split("OpenGL extensions:", 1)[1]
    names = []
    for line in block.split("\n")[1:]:
        if not line.startswith("    "):
            break
        names += [n.strip() for n in line.split(",") if n.strip()]
    return {n[3:] for n in names if n.startswith("GL_")}


def report_lists(lines):
    enabled, disabled, current = [], [], None
    for line in lines:
        if line == "  > Enabled extensions:":
            current = enabled
        elif line == "  > Disabled extensions:":
            current = disabled
        elif current is not None and line.startswith("     "):
            current.append(line.strip().split(" ")[0])
        else:
            current = None
    return enabled, disabled


def case_startup(scriptrun):
    status, out, err = run_scriptrun(scriptrun)
    failures = []
    if status != 0 or out != "the script ran\n":
        failures.append("exit status %d, output %r" % (status, out))
    lines = err.split("\n")
    at = 0
    for expected in START_LINES:
        while at < len(lines) and not matches(expected, lines[at]):
            at += 1
        if at == len(lines):
            failures.append("missing (in order): %r" % getattr(expected, "pattern", expected))
            break
        at += 1

    enabled, disabled = report_lists(lines)
    if enabled + disabled and sorted(enabled + disabled) != sorted(RECORD):
        failures.append("the report lists %s, expected every one of %s"
                        % (enabled + disabled, RECORD))
    for listed in (enabled, disabled):
        if listed != [n for n in RECORD if n in listed]:
            failures.append("not in the record's order: %s" % listed)
    driver = glxinfo_extensions()
    driver_has = lambda n: n in driver or (n == "EXT_texture_edge_clamp"
                                           and "SGIS_texture_edge_clamp" in driver)
    # Never used, whatever the driver has.
    wanted = [n for n in RECORD if n != "ARB_texture_non_power_of_two" and driver_has(n)]
    if enabled != wanted:
        failures.append("enabled %s, glxinfo has %s" % (enabled, wanted))
    if "ARB_texture_non_power_of_two" not in disabled:
        failures.append("ARB_texture_non_power_of_two is not disabled")
    return failures, err


def case_missing_extension(scriptrun):
    hidden = {"MESA_EXTENSION_OVERRIDE": "-GL_EXT_texture_compression_s3tc"}
    if "EXT_texture_compression_s3tc" in glxinfo_extensions(hidden):
        return ["the driver still offers EXT_texture_compression_s3tc"], ""
    status, out, err = run_scriptrun(scriptrun, hidden)
    failures = []
    if status != 1:
        failures.append("exit status %d, expected 1" % status)
    if out:
        failures.append("the script ran: %r" % out)
    lines = err.split("\n")
    for expected in ("  > Testing OpenGL extensions.",
                     "  ! Missing OpenGL extensions EXT_texture_compression_s3tc.",
                     "  ! Unable to set screen mode.",
                     "Error: Could not find a compatible display device!"):
        if expected not in lines:
            failures.append("missing line %r" % expected)
    if "  > Enabled extensions:" in lines:
        failures.append("the report went on after the refusal")
    if "    (EXT/SGIS)_texture_edge_clamp" not in lines:
        failures.append("the alert does not name what the game needs")
    return failures, err


def case_no_display(scriptrun):
    with free_display() as display:
        return no_display_failures(scriptrun, display)


def no_display_failures(scriptrun, display):
    failures, errors = [], ""
    # SDL's X11 driver is the program's own choice: no SDL_VIDEODRIVER.
    for env, unset, named in (({"DISPLAY": display}, ["SDL_VIDEODRIVER"], '"%s"' % display),
                              ({}, ["SDL_VIDEODRIVER", "DISPLAY"], "DISPLAY is empty")):
        status, out, err = run_scriptrun(scriptrun, env, unset)
        errors += err
        text = out + err
        if status != 1:
            failures.append("%s: exit status %d, expected 1" % (named, status))
        if "the script ran" in text:
            failures.append("%s: the script ran" % named)
        if text.count("Could not find a compatible display device!") != 1:
            failures.append("%s: the alert is not shown exactly once" % named)
        if named not in text or "SDL says: " not in text:
            failures.append("%s: the message does not name the display and SDL's reason" % named)
        if "run scripts/run.sh with DISPLAY unset" not in text:
            failures.append("%s: no hint of the run command" % named)
        for wrong in ("bit depth", "24bpp", "OpenGL extension", "\x1b"):
            if wrong in text:
                failures.append("%s: the output holds %r" % (named, wrong))
    return failures, errors


def case_late_display(scriptrun):
    with free_display() as display:
        return late_display_failures(scriptrun, display)


def late_display_failures(scriptrun, display):
    server = []

    def start_server():
        time.sleep(0.5)
        server.append(subprocess.Popen(
            ["Xvfb", display, "-screen", "0", "1024x768x24", "-nolisten", "tcp", "-noreset"],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL))

    try:
        status, out, err = run_scriptrun(scriptrun, {"DISPLAY": display}, ["SDL_VIDEODRIVER"],
                                         start_server)
    finally:
        for child in server:
            child.terminate()
            child.wait()
    failures = []
    if status != 0 or out != "the script ran\n":
        failures.append("exit status %d, output %r" % (status, out))
    if "  > Clearing front and back buffers." not in err.split("\n"):
        failures.append("the window did not open")
    return failures, err


def main():
    if len(sys.argv) != 3:
        print(__doc__, file=sys.stderr)
        return 2
    scriptrun, case = os.path.abspath(sys.argv[1]), sys.argv[2]
    failures, err = {"startup": case_startup,
                     "missing_extension": case_missing_extension,
                     "no_display": case_no_display,
                     "late_display": case_late_display}[case](scriptrun)
    for failure in failures:
        print("FAIL: " + failure)
    if failures:
        print("--- standard error of scriptrun:\n" + err)
        return 1
    print("ok")
    return 0


if __name__ == "__main__":
    sys.exit(main())
