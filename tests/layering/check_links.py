#!/usr/bin/env python3
"""check_links.py ARCHIVE...

Reads the symbols of the engine's built libraries (nm over the static
archives, named bottom layer first as the top CMakeLists.txt makes them) and
fails, naming both libraries and the symbol, when a library references a
symbol that only a library above it defines.  The include check
(check_layers.py) sees what a file names; this sees what the compiled code
calls, which also catches a declaration written out by hand, a header found
through another path, and code that the preprocessor hid from the include
check.  Exit status 0 when every reference keeps to the layers, 1 otherwise.

A symbol counts as defined by a library only where it is a strong
definition there (text, data, read-only or zero-filled): inline functions and
template instances are emitted weak by every library that uses them.  A
reference that a library or one below it also defines is its own.
"""
import os
import subprocess
import sys

from check_layers import report

# References up the layers for a stated reason: (library, symbol prefix in
# demangled form, reason).  They mirror the include exceptions of
# check_layers.py; keep this list as short as that one.
CONVEX_ASKS_ITS_OBJECT = ("a convex stands for a piece of a scene object: it fills its working list "
                          "through the objects' container (the include exception of "
                          "engine/collision/convex.cpp)")
SCENE_OBJECT_CALLS_UP = ("a scene object joins its scene graph's zones and owns its physics geometry: "
                         "the scene object, the scene graphs and the physics layer call each other "
                         "by design (the include exceptions of engine/sim/sceneObject.*)")
EXCEPTIONS = [
    ("engine_collision", "Container::findObjects(", CONVEX_ASKS_ITS_OBJECT),
    ("engine_sim", "SceneGraph::", SCENE_OBJECT_CALLS_UP),
    ("engine_sim", "gClientSceneGraph", SCENE_OBJECT_CALLS_UP),
    ("engine_sim", "gServerSceneGraph", SCENE_OBJECT_CALLS_UP),
    ("engine_sim", "vode::", SCENE_OBJECT_CALLS_UP),
]

STRONG = set("TDBRG")


def library_name(path):
    name = os.path.basename(path)
    if name.startswith("lib"):
        name = name[3:]
    return os.path.splitext(name)[0]


def symbols(path):
    """(strongly defined, all defined, referenced) mangled symbols of an archive."""
    out = subprocess.run(["nm", "--format=posix", path], check=True, capture_output=True,
                         text=True).stdout
    strong, defined, referenced = set(), set(), set()
    for line in out.split("\n"):
        parts = line.split()
        # Member headers ("lib.a[file.o]:") and blank lines carry no symbol.
        if len(parts) < 2 or parts[0].endswith(":"):
            continue
        name, kind = parts[0], parts[1]
        if kind == "U":
            referenced.add(name)
        elif kind not in "Nn?":
            defined.add(name)
            if kind in STRONG:
                strong.add(name)
    return strong, defined, referenced


def demangle(names):
    out = subprocess.run(["c++filt"], input="\n".join(names), check=True, capture_output=True,
                         text=True).stdout
    return dict(zip(names, out.split("\n")))


def check(archives):
    libs = [(library_name(path), *symbols(path)) for path in archives]
    problems = []
    used = set()
    below = set()
    for i, (name, _, defined, referenced) in enumerate(libs):
        below |= defined
        upward = []
        for symbol in referenced - below:
            owner = next((upper for upper, strong, _, _ in libs[i + 1:] if symbol in strong), None)
            if owner is not None:
                upward.append((symbol, owner))
        readable = demangle([symbol for symbol, _ in upward]) if upward else {}
        for symbol, owner in sorted(upward, key=lambda pair: readable[pair[0]]):
            symbol = readable[symbol]
            exception = next((k for k, (lib, prefix, _) in enumerate(EXCEPTIONS)
                              if lib == name and symbol.startswith(prefix)), None)
            if exception is not None:
                used.add(exception)
                continue
            problems.append(f"{name} references {symbol}, defined by {owner}, which is not below it")
    for k, (lib, prefix, _) in enumerate(EXCEPTIONS):
        if k not in used and any(name == lib for name, *_ in libs):
            problems.append(f"tests/layering/check_links.py: the exception for {lib} referencing "
                            f"{prefix}... is no longer needed; remove it")
    return problems


def main():
    archives = sys.argv[1:]
    if not archives:
        print(__doc__.split("\n")[0], file=sys.stderr)
        return 2
    return report(check(archives), "reference(s)",
                  "every library references only itself and the libraries below it")


if __name__ == "__main__":
    sys.exit(main())
