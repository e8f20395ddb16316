#!/usr/bin/env python3
"""Side-by-side DXF reading benchmark: the kit (and optionally an older kit-bench for a
before/after column), Debian's dxflib and ezdxf on the same drawings, in interleaved rounds so
that the machine's load falls on all alike. Prints a Markdown table of medians.

  compare.py --kit build/bin/kit-bench --dxflib build/bin/dxflib-bench [--before OLD-kit-bench]
             [--libredwg] [--rounds 3] [--ezdxf-max-mb 40] DRAWING.dxf|DRAWING.dwg...

Drawings come from `kit-bench --generate` (.dwg files: the generated drawing saved as DWG, read by
the kits and, with --libredwg, by LibreDWG's WebAssembly build). With --repeat 1 every C++ read is the first read of a
fresh process (the memory of the database is new to the process). ezdxf is slow (about 2-3 MB/s), so drawings above
--ezdxf-max-mb are left out for it.
"""
import argparse
import os
import re
import statistics
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
NUMBER = r"([0-9.]+)"
DXF_READERS = ("kit before", "kit", "dxflib", "ezdxf")
DWG_READERS = ("kit before", "kit", "LibreDWG (wasm)")


def run(cmd):
    out = subprocess.run(cmd, check=True, capture_output=True, text=True).stdout
    found = {}
    # "read : 61.3 MB/s, ..." and, from kit-bench builds of before its processor times,
    # "read : 1 x in 0.065 s = 61.3 MB/s, ...".
    lead = r"(?:[0-9]+ x in [0-9.]+ s = )?"
    for key, pattern in (("read", r"read : " + lead + NUMBER + " MB/s"), ("write", r"write: " + lead + NUMBER + " MB/s"),
                         ("groups", r"read : " + lead + "[0-9.]+ MB/s, " + NUMBER + " M groups/s"),
                         ("held", r"held : " + NUMBER + " MB"), ("peak", r"peak memory: " + NUMBER + " MB"),
                         ("readPeak", r"read peak: " + NUMBER + " MB"),
                         ("readCpu", r"read : .*processor [0-9.]+ ms = " + NUMBER + " MB/s"),
                         ("writeCpu", r"write: .*processor [0-9.]+ ms = " + NUMBER + " MB/s"),
                         ("save", r"save : " + NUMBER + " MB/s"),
                         ("saveCpu", r"save : .*processor [0-9.]+ ms = " + NUMBER + " MB/s")):
        m = re.search(pattern, out)
        if m:
            found[key] = float(m.group(1))
    return found


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kit", required=True)
    p.add_argument("--before")
    p.add_argument("--dxflib")
    p.add_argument("--libredwg", action="store_true",
                   help="time LibreDWG (its WebAssembly build the tests install) on the .dwg files")
    p.add_argument("--rounds", type=int, default=3)
    p.add_argument("--repeat", type=int, default=3, help="reads per run of the C++ programs")
    p.add_argument("--ezdxf-max-mb", type=float, default=40.0)
    p.add_argument("files", nargs="+")
    a = p.parse_args()

    tools = [("kit", a.kit)]
    if a.before:
        tools.insert(0, ("kit before", a.before))
    if a.dxflib:
        tools.append(("dxflib", a.dxflib))
    tools.append(("ezdxf", None))
    if a.libredwg:
        tools.append(("LibreDWG (wasm)", None))
    results = {}  # (file, tool) -> list of run results
    for _ in range(a.rounds):
        for f in a.files:
            mb = os.path.getsize(f) / (1024.0 * 1024.0)
            dwg = f.lower().endswith(".dwg")
            for name, binary in tools:
                if name not in (DWG_READERS if dwg else DXF_READERS):
                    continue
                if name == "LibreDWG (wasm)":
                    r = run(["node", os.path.join(HERE, "libredwg_web_bench.mjs"), "-n", str(a.repeat), f])
                elif name == "ezdxf":
                    if mb > a.ezdxf_max_mb:
                        continue
                    cmd = ["/usr/bin/python3", os.path.join(HERE, "ezdxf_bench.py"), "-n", "1", f]
                    r = run(cmd)
                elif name == "dxflib":
                    r = run([binary, "-n", str(a.repeat), f])
                else:
                    r = run([binary, "-n", str(a.repeat), "--read-only", f])
                    if not dwg:
                        r.update({k: v for k, v in run([binary, "-n", str(a.repeat), f]).items() if k in ("write", "writeCpu", "save", "saveCpu")})
                results.setdefault((f, name), []).append(r)

    def med(rs, key):
        vals = [r[key] for r in rs if key in r]
        return statistics.median(vals) if vals else None

    def fmt(v, spec="{:.0f}"):
        return "-" if v is None else spec.format(v)

    print(f"Medians of {a.rounds} interleaved rounds (each C++ run: median of {a.repeat} reads); "
          f"load average at the end: {os.getloadavg()[0]:.1f} on {os.cpu_count()} cores.\n")
    print("| drawing | MB | reader | read MB/s | M groups/s | read MB/s of processor time | write MB/s | "
          "write MB/s of processor time | save MB/s | save MB/s of processor time | held MB (x file) | read peak MB (x held) | peak MB |")
    print("|---|---|---|---|---|---|---|---|---|---|---|---|---|")
    for f in a.files:
        mb = os.path.getsize(f) / (1024.0 * 1024.0)
        for name, _ in tools:
            rs = results.get((f, name))
            if not rs:
                continue
            held = med(rs, "held")
            heldText = "-" if held is None else f"{held:.0f} ({held / mb:.2f}x)"
            readPeak = med(rs, "readPeak")
            peakText = "-" if readPeak is None or not held else f"{readPeak:.0f} ({readPeak / held:.2f}x)"
            print(f"| {os.path.basename(f)} | {mb:.1f} | {name} | {fmt(med(rs, 'read'), '{:.1f}')} | "
                  f"{fmt(med(rs, 'groups'), '{:.2f}')} | {fmt(med(rs, 'readCpu'), '{:.1f}')} | "
                  f"{fmt(med(rs, 'write'), '{:.1f}')} | {fmt(med(rs, 'writeCpu'), '{:.1f}')} | "
                  f"{fmt(med(rs, 'save'), '{:.1f}')} | {fmt(med(rs, 'saveCpu'), '{:.1f}')} | {heldText} | {peakText} | "
                  f"{fmt(med(rs, 'peak'))} |")
    return 0


if __name__ == "__main__":
    sys.exit(main())
