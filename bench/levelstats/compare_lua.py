#!/usr/bin/env python3
"""FindLevelStatForCurrentDifficulty over 750 entries in nested groups
against Lua 5.4 scanning 750 records for the same match (levelstats.cs and
levelstats.lua), timed as bench/script/compare.py times its programs.
Target: no slower than Lua.

usage: compare_lua.py [SCRIPTRUN] [RUNS]
"""
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "script"))
import compare as script_compare  # noqa: E402

if __name__ == "__main__":
    scriptrun = script_compare.default_scriptrun()
    if len(sys.argv) > 1:
        scriptrun = os.path.abspath(sys.argv[1])
    runs = int(sys.argv[2]) if len(sys.argv) > 2 else 5
    script_compare.compare(HERE, [("levelstats", True)], scriptrun, runs)
