#!/usr/bin/env python3
"""Sets the deflate member rate of bench_streams against Python's zlib.

    compare_inflate.py BUILD_DIR

Runs BUILD_DIR/bench/bench_streams (which makes BUILD_DIR/bench/streams.twa
on first run), takes the packed bytes of its 64 MiB deflate member from the
archive, times zlib.decompress(packed, -15) on them (best of five) and prints
both rates.  The member stream's rate includes opening the member, its one
result block and reading it out in 1 MiB chunks.
"""

import json
import os
import struct
import subprocess
import sys
import time
import zlib


def member_bytes(archive, wanted):
    with open(archive, "rb") as f:
        blob = f.read()
    _, _, string_size, count = struct.unpack_from("<4I", blob, 0)
    strings = blob[16:16 + string_size]

    def text(offset):
        return strings[offset:strings.index(b"\0", offset)].decode()

    for i in range(count):
        folder, name, _, offset, unpacked, packed = struct.unpack_from(
            "<6I", blob, 16 + string_size + 24 * i)
        if f"{text(folder)}/{text(name)}" == wanted:
            return blob[offset:offset + packed], unpacked
    raise SystemExit(f"{wanted} is not in {archive}")


def main():
    build = os.path.abspath(sys.argv[1])
    run = subprocess.run([f"{build}/bench/bench_streams", "--benchmark_filter=MemberRead/deflate",
                          "--benchmark_repetitions=5", "--benchmark_format=json"],
                         capture_output=True, text=True, check=True, cwd=build)
    results = json.loads(run.stdout)["benchmarks"]
    engine = max(r["bytes_per_second"] for r in results if r.get("run_type") == "iteration")

    packed, unpacked = member_bytes(f"{build}/bench/streams.twa", "big/deflate.bin")
    best = None
    for _ in range(5):
        start = time.perf_counter()
        out = zlib.decompress(packed, -15)
        elapsed = time.perf_counter() - start
        best = elapsed if best is None else min(best, elapsed)
    assert len(out) == unpacked
    python = unpacked / best

    mib = 1024 * 1024
    print(f"deflate member, {unpacked // mib} MiB from {len(packed) / mib:.1f} MiB packed")
    print(f"  member stream:        {engine / mib:8.1f} MiB/s")
    print(f"  zlib.decompress (py): {python / mib:8.1f} MiB/s")
    print(f"  ratio:                {engine / python:8.2f}")


if __name__ == "__main__":
    main()
