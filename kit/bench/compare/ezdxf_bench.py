#!/usr/bin/env python3
"""Reads DXF files with ezdxf N times and prints MB/s, the median time and the peak memory, in the
form kit-bench prints, for the side-by-side comparison (compare.py). Run with the Debian python
(/usr/bin/python3, package python3-ezdxf)."""
import os
import resource
import sys
import time

import ezdxf


def main():
    args = sys.argv[1:]
    n = 1
    if len(args) >= 2 and args[0] == "-n":
        n = max(1, int(args[1]))
        args = args[2:]
    if not args:
        print("usage: ezdxf_bench.py [-n N] FILE...", file=sys.stderr)
        return 2
    for path in args:
        mb = os.path.getsize(path) / (1024.0 * 1024.0)
        secs = []
        entities = 0
        for _ in range(n):
            start = time.perf_counter()
            doc = ezdxf.readfile(path)
            secs.append(time.perf_counter() - start)
            entities = len(doc.modelspace())
            del doc
        secs.sort()
        k = len(secs)
        sec = secs[k // 2] if k % 2 else (secs[k // 2 - 1] + secs[k // 2]) / 2
        print(f"{path}: {mb:.2f} MB, {entities} entities")
        print(f"  read : {mb / sec:.1f} MB/s (median of {k}: {sec * 1000:.1f} ms, fastest {secs[0] * 1000:.1f} ms)")
    peak = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss / 1024.0
    print(f"peak memory: {peak:.1f} MB (VmHWM)")
    return 0


if __name__ == "__main__":
    sys.exit(main())
