#!/usr/bin/env python3
"""Times each benchmark program under scriptrun and under Lua 5.4.

usage: compare.py [SCRIPTRUN] [RUNS] [ROUNDS]

SCRIPTRUN defaults to build/bench/tools/scriptrun (configure with
-DCMAKE_BUILD_TYPE=Release -DGAME_BENCH=ON; scripts/deps.sh --bench installs
lua5.4).  Each program runs RUNS times (default 5) in each language, the two
languages taking turns; the best processor time (user and system, so that
other load on the machine matters little) counts, less the best time of an
empty program, so that process start-up (the engine's console and
simulation, Lua's state) is left out.
That is one round; ROUNDS rounds (default 3) are timed one after another and
each program's median round is printed, with the range of its ratios, since
on a shared machine single rounds still vary.
Scripts run compiled in memory ($Scripts::ignoreDSOs), as Lua compiles its
source on every run.

Each program's output is checked against Lua's: they must print the same
text, except where the script's single-precision variables cannot hold
Lua's value (a sum past 2^24): there the difference is printed.  A program
that prints anything else fails the comparison (exit status 1).
"""
import os
import resource
import shutil
import statistics
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
# Each program, and whether the script's result is exact (else it is a sum
# too large for single precision and only close to Lua's).
PROGRAMS = [("fib", True), ("loop", False), ("concat", True), ("methods", True),
            # What game scripts do beyond those four: calls of several arguments,
            # globals, array variables, string functions, loops with branches,
            # objects made and deleted, parent calls, lists built and split.
            ("tak", True), ("globals", True), ("sieve", True), ("strings", True),
            ("collatz", True), ("objects", True), ("parents", True), ("split", True)]


def cpu_seconds():
    usage = resource.getrusage(resource.RUSAGE_CHILDREN)
    return usage.ru_utime + usage.ru_stime


def best_times(commands, runs, env, folder=HERE):
    """The best processor time and the output of each command.  The commands
    take turns, run by run, so that a change of load on a shared machine
    falls on both languages alike instead of on whichever ran at the time."""
    best = [None] * len(commands)
    outputs = [""] * len(commands)
    for _ in range(runs):
        for i, command in enumerate(commands):
            start = cpu_seconds()
            result = subprocess.run(command, cwd=folder, env=env, capture_output=True, text=True)
            elapsed = cpu_seconds() - start
            if result.returncode != 0:
                sys.exit("failed: %s\n%s%s" % (" ".join(command), result.stdout, result.stderr))
            outputs[i] = result.stdout.strip()
            best[i] = elapsed if best[i] is None else min(best[i], elapsed)
    return list(zip(best, outputs))


def compare_results(script_out, lua_out, exact):
    """The results column and whether the results agree as they must."""
    if script_out == lua_out:
        return "same: %s" % script_out, True
    try:
        script_value = float(script_out)
        lua_value = float(lua_out)
    except ValueError:
        return "DIFFERENT: %s | %s" % (script_out, lua_out), False
    difference = script_value - lua_value
    relative = abs(difference) / abs(lua_value) if lua_value else abs(difference)
    note = "%s | %s, difference %.6g (%.2g relative)" % (script_out, lua_out, difference, relative)
    if exact:
        return "DIFFERENT: " + note, False
    # Single-precision sums drift from the exact sum, but only by a few percent here.
    return note + " (single precision)", relative < 0.1


def default_scriptrun():
    root = os.path.abspath(os.path.join(HERE, "..", ".."))
    return os.path.join(root, "build/bench/tools/scriptrun")


def compare(folder, programs, scriptrun, runs, rounds=3):
    """Times the programs of the folder (name, exact) against their Lua twins
    and prints the table; exits with status 1 when a result differs.  The
    empty programs of this folder give the start-up times."""
    lua = shutil.which("lua5.4")
    if not lua:
        sys.exit("lua5.4 is missing: scripts/deps.sh --bench installs it")
    home = tempfile.mkdtemp()
    env = dict(os.environ, HOME=home)
    script_cmd = lambda name: [scriptrun, "--set", "Scripts::ignoreDSOs=1", name + ".cs"]
    lua_cmd = lambda name: [lua, name + ".lua"]
    empty = os.path.join(HERE, "empty")
    try:
        rounds_seen = []
        for _ in range(rounds):
            (base_script, _), (base_lua, _) = best_times([script_cmd(empty), lua_cmd(empty)], runs, env)
            timings = {}
            for name, exact in programs:
                (script_time, script_out), (lua_time, lua_out) = best_times(
                    [script_cmd(name), lua_cmd(name)], runs, env, folder)
                s = max(script_time - base_script, 1e-6)
                l = max(lua_time - base_lua, 1e-6)
                timings[name] = (s, l, script_out, lua_out)
            rounds_seen.append((base_script, base_lua, timings))
        print("%-10s %10s %10s %7s %15s   %s" % ("program", "script s", "lua s", "ratio",
                                                  "ratio range", "results"))
        failed = False
        for name, exact in programs:
            per_round = sorted((t[name][0] / t[name][1], t[name]) for _, _, t in rounds_seen)
            ratio, (s, l, script_out, lua_out) = per_round[len(per_round) // 2]
            results, agree = compare_results(script_out, lua_out, exact)
            failed = failed or not agree
            spread = "%.2f-%.2fx" % (per_round[0][0], per_round[-1][0])
            print("%-10s %10.4f %10.4f %6.2fx %15s   %s" % (name, s, l, ratio, spread, results))
        base_script = statistics.median(r[0] for r in rounds_seen)
        base_lua = statistics.median(r[1] for r in rounds_seen)
        print("start-up: script %.4f s, lua %.4f s (subtracted); median of %d rounds of best of %d"
              % (base_script, base_lua, rounds, runs))
    finally:
        shutil.rmtree(home, ignore_errors=True)
    if failed:
        sys.exit("results differ from Lua's")


def main():
    # The programs run from this folder: a path relative to the caller's folder is resolved first.
    scriptrun = default_scriptrun()
    if len(sys.argv) > 1:
        scriptrun = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    rounds = int(sys.argv[3]) if len(sys.argv) > 3 else 3
    compare(HERE, PROGRAMS, scriptrun, runs, rounds)


if __name__ == "__main__":
    main()
