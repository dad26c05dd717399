#!/usr/bin/env python3
"""check_layers.py [--root DIR]

Reads every #include line of the engine's sources (engine/ and, once it
exists, game/): quoted ones, angle-bracket ones that name a project header,
and paths with ".." resolved against the including file's folder.  Fails,
naming file and line, on an include of a folder that is not below the
including folder in the layer table below, on an include of another folder's
internal header (*_local.h), and on a ".." path that leaves the sources' root.
Exit status 0 when every include keeps to the layers, 1 otherwise.
check_links.py checks the same layers on the built libraries.
"""
import argparse
import os
import re
import sys

# The layers, bottom first.  A folder may include its own headers and those of
# the folders above it in this list, never those of a folder below it: each
# layer is built on the ones before it and knows nothing of what is built on
# it.  The same order is the add_subdirectory order of the top CMakeLists.txt,
# and a library may only link the libraries made before it (cmake/Game.cmake).
#
# platform is the ground floor.  It is the seam to the operating system and the
# services every other layer calls: memory and strings, the Vector container,
# assertions, time, files and folders, threads and locks, dialogs and the
# desktop, the game interface with its event queue and journal, and the
# loopback packet device.  It calls SDL only for what the layers below the
# window need (the quit request, the cursor around a dialog).  math and core
# build on it; the console builds on all three and holds their script
# functions, script classes and console types.
#
# Everything of the platform that needs the console, the object model or SDL's
# window lives one floor up, in platformSDL, right above the console: the SDL
# start-up and event pump, the platform's start-up steps, its script functions
# and the CD audio device, the display device and the video manager, the input
# manager and the action maps, the clipboard (it may own the window's X11
# selection) and the loading-screen thread.  What a platformSDL service needs
# of a layer above it (the shaders at a mode change, the loading screen's
# drawing) it reaches through a hook that layer registers at start-up
# (app/engineStartup.cpp).
#
# Where a lower layer must reach an upper one at run time, it owns a small hook
# that the upper layer fills: the layers below the console print, ask whether a
# console is up and read the assertion setting through platform/platformLog.h,
# which the console's library fills by a static record; tagged string constants
# of compiled code enter the networking layer's table through an adder it
# registers with the console; the game interface hands packets, input and
# script text to the game through its virtual handlers, which DemoGame (app)
# implements; the game connection (sim) reaches the game objects it controls
# through sim/gameBaseInterface.h, which GameBase (game) implements, and learns
# the client process list's tick offset and the game view's field-of-view
# setter through hooks the game layer (a static record) and the game glue
# register; the assertion sink is an interface a caller may replace.  A lower
# layer never includes an upper layer's headers.
#
# A new subsystem folder adds one row here, where the order of building puts it
# (render after dgl; gui/core, gui/controls, gui/containers and gui/markup after render;
# game/fx after game; game/characters, game/combat and game/presentation after
# game/fx), and one game_subsystem(name LIBS ...) line naming the libraries it
# uses.  An exception, if one is ever needed, goes into EXCEPTIONS below with
# its reason.
LAYERS = [
    ("platform", "the ground floor: operating-system seam and basic services"),
    ("math", "points, matrices, boxes, random generators"),
    ("core", "interned strings, allocators, streams, bit streams, resources, archives"),
    ("console", "script engine, console, object model; script library of the layers below"),
    ("platformSDL", "SDL start-up, display device, video, input, action maps, clipboard, loading thread"),
    ("gameswf", "the Flash player kit's interfaces (the sound handler so far)"),
    ("audio", "the sound kit of our own, the sound system, its script functions, the Flash sound back-end"),
    ("dgl", "textures, bitmaps, fonts, image conversion"),
    ("render", "the render device over OpenGL: state, matrices, resource handles, shaders, draws; "
               "2-D drawing, which writes through the device"),
    ("flash", "the Flash player: movies, timelines, actions, shapes, sounds and caches"),
    ("gui/core", "GUI framework: profiles, cursors, standard borders"),
    ("gui/controls", "GUI framework: the standard controls: text labels, buttons, check boxes, bitmaps, "
                     "backgrounds and borders"),
    ("gui/containers", "GUI framework: the containers that lay out and frame other controls"),
    ("gui/markup", "GUI framework: the markup text controls, which scroll the scroll control they sit in"),
    ("collision", "poly lists, collision records, polyhedra and hull volumes, convexes, GJK distance, "
                  "feature contacts"),
    ("sim", "connections, net events, ghosting, tagged strings, the scene-object base"),
    ("sceneGraph", "scene graphs, containers, decals, paths"),
    ("physics", "the physics world over ODE"),
    ("ts", "shapes and shape instances"),
    ("game", "game objects and process lists"),
    ("game/fx", "the data-driven effects: particles, emitters and particle forces"),
    ("game/combat", "combat and story progress: level statistics, the game state, the combat "
                    "director, initiative timer banks, attacks"),
    ("game/presentation", "the presentation layer's screens and effect controls"),
    ("editor", "in-game tools"),
    ("app", "start-up, frame loop and game glue: calls every subsystem in order"),
]

# Includes that break the layers for a stated reason: (including file,
# included header, reason).  Keep this list empty where possible.
SCENE_OBJECT_CALLS_UP = ("a scene object joins its scene graph's zones and owns its physics geometry: "
                         "the scene object, the scene graphs and the physics layer call each other "
                         "by design")
CONVEX_ASKS_ITS_OBJECT = ("a convex stands for a piece of a scene object: it reads the object's place "
                          "and boxes and fills its working list through the object's container and "
                          "the objects' buildConvex, which makes convexes in turn")
EXCEPTIONS = [
    ("engine/sim/sceneObject.h", "physics/vode.h", SCENE_OBJECT_CALLS_UP),
    ("engine/sim/sceneObject.cpp", "sceneGraph/sceneGraph.h", SCENE_OBJECT_CALLS_UP),
    ("engine/collision/convex.cpp", "sim/sceneObject.h", CONVEX_ASKS_ITS_OBJECT),
    ("engine/collision/convex.cpp", "sim/sceneObjectContainer.h", CONVEX_ASKS_ITS_OBJECT),
]

SOURCE_ENDINGS = (".h", ".hpp", ".c", ".cpp", ".y", ".l")
INCLUDE = re.compile(r'^\s*#\s*include\s*(["<])([^">]+)[">]')


def folder_of(path):
    """The layer-table folder holding a path relative to the include roots, or None."""
    best = None
    for name, _ in LAYERS:
        if path == name or path.startswith(name + "/"):
            if best is None or len(name) > len(best):
                best = name
    return best


def source_files(root):
    """(path relative to the include root, path shown in messages) of every source."""
    for base, shown in ((os.path.join(root, "engine"), "engine/"), (root, "")):
        if shown == "" and not os.path.isdir(os.path.join(root, "game")):
            continue
        top = base if shown else os.path.join(root, "game")
        for folder, dirs, files in os.walk(top):
            dirs.sort()
            for name in sorted(files):
                if name.endswith(SOURCE_ENDINGS):
                    full = os.path.join(folder, name)
                    rel = os.path.relpath(full, base)
                    yield rel, shown + rel


def is_project_header(root, include):
    return any(os.path.isfile(os.path.join(root, base, include)) for base in ("engine", ""))


def check(root):
    rank = {name: i for i, (name, _) in enumerate(LAYERS)}
    used_exceptions = set()
    problems = []
    for rel, shown in source_files(root):
        own = folder_of(os.path.dirname(rel))
        if own is None:
            problems.append(f"{shown}:1: folder {os.path.dirname(rel)} is not in the layer table "
                            f"of tests/layering/check_layers.py")
            continue
        with open(os.path.join(root, shown), encoding="utf-8", errors="replace") as f:
            lines = f.read().split("\n")
        for number, line in enumerate(lines, 1):
            match = INCLUDE.match(line)
            if not match or "/" not in match.group(2):
                continue
            written = include = match.group(2)
            # <...> names a system header unless a project header has that path.
            if match.group(1) == "<" and not is_project_header(root, include):
                continue
            if ".." in include.split("/"):
                include = os.path.normpath(os.path.join(os.path.dirname(rel), include))
                if include.startswith(".."):
                    problems.append(f"{shown}:{number}: includes \"{written}\", which leaves "
                                    f"the sources' root")
                    continue
            target = folder_of(include)
            if target is None:
                if is_project_header(root, include):
                    problems.append(f"{shown}:{number}: includes \"{written}\", whose folder is "
                                    f"not in the layer table")
                continue
            if target == own:
                continue
            exception = next((i for i, e in enumerate(EXCEPTIONS)
                              if e[0] == shown and e[1] == include), None)
            if exception is not None:
                used_exceptions.add(exception)
                continue
            if os.path.basename(include).endswith("_local.h"):
                problems.append(f"{shown}:{number}: includes \"{written}\", an internal header "
                                f"of {target}")
            elif rank[target] > rank[own]:
                problems.append(f"{shown}:{number}: includes \"{written}\", but {target} is not "
                                f"below {own} in the layer table")
    for i, (shown, include, _) in enumerate(EXCEPTIONS):
        if i not in used_exceptions and os.path.isfile(os.path.join(root, shown)):
            problems.append(f"tests/layering/check_layers.py: the exception for {shown} "
                            f"including \"{include}\" is no longer needed; remove it")
    return problems


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[2])
    parser.add_argument("--root", default=os.path.join(os.path.dirname(__file__), "..", ".."),
                        help="the repository (default: this file's repository)")
    args = parser.parse_args()
    root = os.path.abspath(args.root)
    if not os.path.isdir(os.path.join(root, "engine")):
        print(f"check_layers: no engine folder in {root}", file=sys.stderr)
        return 2
    return report(check(root), "include(s)", "every include keeps to the layers")


def report(problems, kind, clean):
    """Prints the problems and their count (or the clean line); the exit status."""
    for problem in problems:
        print(problem)
    if problems:
        print(f"{len(problems)} {kind} break the layers")
        return 1
    print(clean)
    return 0


if __name__ == "__main__":
    sys.exit(main())
