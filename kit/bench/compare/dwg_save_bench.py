#!/usr/bin/env python3
"""DXF to DWG saving, the kit against LibreDWG's dxf2dwg: one row per drawing and program.

For every DXF drawing, in interleaved rounds (so that the load of a shared machine falls on all
alike; dxf2dwg first, then the kit's read alone, then the kits in turns), three processes run
under /usr/bin/time -v:
  - the kit reading the DXF alone (kit-bench -n 1 --read-only): the DXF read's peak memory;
  - the kit reading it and saving it as DWG (kit-bench -n 1 --read-only --save-to DIR --dwg
    --version CODE): the save's own time (kit-bench's "saved" line) and the process's peak;
  - dxf2dwg converting it (--as rNNNN): the whole process (reading the DXF and writing the DWG).
The medians of the rounds are printed as a Markdown table, with the fastest round's save beside
them (the system time of a first save, whose memory is all fresh, varies much from run to run on a
shared machine); MB/s are of the DXF input: the save alone, and reading and saving together (for
dxf2dwg its whole process, which does both), from processor time (kit-bench's "processor"
figures of the read and of the first save, dxf2dwg's user and system time), which a machine busy
with other work disturbs less than the wall time; the save's wall time follows.

  dwg_save_bench.py --kit build/bin/kit-bench [--before OLD/kit-bench] --dxf2dwg PATH/dxf2dwg [--rounds 3]
                    [--version 23] [--as r2000] /tmp/g4.dxf /tmp/g64.dxf /tmp/g256.dxf
"""
import argparse
import os
import re
import statistics
import subprocess
import tempfile


def timed(cmd):
    """Runs cmd under /usr/bin/time -v: (stdout, wall seconds, processor seconds, peak MB)."""
    r = subprocess.run(["/usr/bin/time", "-v"] + cmd, capture_output=True, text=True)
    if r.returncode != 0:
        raise SystemExit("failed: %s\n%s" % (" ".join(cmd), r.stderr[-2000:]))
    err = r.stderr

    def field(name):
        m = re.search(re.escape(name) + r":\s*(\S+)", err)
        return m.group(1) if m else "0"

    wall = field("Elapsed (wall clock) time (h:mm:ss or m:ss)")
    parts = [float(p) for p in wall.split(":")]
    seconds = 0.0
    for p in parts:
        seconds = seconds * 60 + p
    cpu = float(field("User time (seconds)")) + float(field("System time (seconds)"))
    peak = float(field("Maximum resident set size (kbytes)")) / 1024.0
    return r.stdout, seconds, cpu, peak


def main():
    ap = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    ap.add_argument("--kit", required=True)
    ap.add_argument("--before", help="another kit-bench (an earlier build), timed the same way")
    ap.add_argument("--dxf2dwg")
    ap.add_argument("--rounds", type=int, default=3)
    ap.add_argument("--version", default="23", help="kit version code of the DWG (23: R2000, 33: R2018)")
    ap.add_argument("--as", dest="as_", default="r2000", help="dxf2dwg's --as")
    ap.add_argument("files", nargs="+")
    a = ap.parse_args()
    out = tempfile.mkdtemp(prefix="dwg-save-bench-")
    rows = []
    for f in a.files:
        mb = os.path.getsize(f) / (1024.0 * 1024.0)
        readPeak, lib, libPeak = [], [], []
        kits = [("kit", a.kit)] + ([("kit before", a.before)] if a.before else [])
        runs = {name: ([], [], [], []) for name, _ in kits}  # save s, read + save s, peak MB, save wall s
        for round_ in range(a.rounds):
            # dxf2dwg first: a process that gives back gigabytes leaves the machine busy for a
            # while (the memory freed, huge pages rebuilt), which would fall on whatever runs
            # next; the kit's read alone runs after it, and the kits in turns, so that neither
            # always follows the other.
            if a.dxf2dwg:
                _, wall, cpu, peak = timed([a.dxf2dwg, "-y", "--as", a.as_, "-o",
                                            os.path.join(out, "libredwg.dwg"), f])
                lib.append(cpu)
                libPeak.append(peak)
            _, _, _, peak = timed([a.kit, "-n", "1", "--read-only", f])
            readPeak.append(peak)
            for name, kit in kits[round_ % len(kits):] + kits[:round_ % len(kits)]:
                text, wall, _, peak = timed([kit, "-n", "1", "--read-only", "--save-to", out, "--dwg",
                                             "--version", a.version, f])
                saveWall = float(re.search(r"saved: .*? in ([0-9.]+) s", text).group(1))
                save = float(re.search(r"saved: .*?first save processor ([0-9.]+) ms", text).group(1)) / 1000.0
                read = float(re.search(r"read : .*?processor ([0-9.]+) ms", text).group(1)) / 1000.0
                runs[name][0].append(save)
                runs[name][1].append(read + save)
                runs[name][2].append(peak)
                runs[name][3].append(saveWall)
        med = statistics.median
        for name, _ in kits:
            save, both, peak, saveWall = runs[name]
            rows.append((os.path.basename(f), mb, name, "%.1f" % (mb / med(save)), "%.1f" % (mb / min(save)),
                         mb / med(both), "%.1f" % (mb / med(saveWall)), med(peak), med(readPeak)))
        if lib:
            rows.append((os.path.basename(f), mb, "dxf2dwg", "-", "-", mb / med(lib), "-", med(libPeak), med(readPeak)))
    print("| drawing | DXF MB | program | save MB/s | save MB/s (best round) | read and save MB/s | save MB/s (wall) "
          "| peak MB | DXF read peak MB | peak / read peak |")
    print("|---|---|---|---|---|---|---|---|---|---|")
    for name, mb, prog, speed, best, both, wall, peak, read in rows:
        print("| %s | %.1f | %s | %s | %s | %.1f | %s | %.0f | %.0f | %.2f |" % (name, mb, prog, speed, best, both, wall,
                                                                              peak, read, peak / read))


if __name__ == "__main__":
    main()
