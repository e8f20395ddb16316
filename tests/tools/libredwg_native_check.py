#!/usr/bin/env python3
"""Reads a DWG file with LibreDWG's own programs (dwgread, dwg2dxf) and prints one JSON line.

usage: libredwg_native_check.py [--errors-only] BINDIR FILE.dwg

"errors": the ERROR lines dwgread reports; "first_errors": the first few distinct ones;
"entities": the entities dwg2dxf's DXF holds (read with ezdxf), by kind, under "model" (the
model space), "paper" (every paper-space layout) and "blocks" (the other blocks), or null when
dwg2dxf gave no DXF ezdxf loads ("dxf_error" says why). Test tool only: the product never runs it.
"""
import json
import os
import subprocess
import sys
import tempfile

TIMEOUT = 180  # seconds per program


def space_of(name):
    upper = name.upper()
    if upper == "*MODEL_SPACE":
        return "model"
    if upper.startswith("*PAPER_SPACE"):
        return "paper"
    return "blocks"


def dwgread_errors(bindir, path):
    try:
        run = subprocess.run([os.path.join(bindir, "dwgread"), path], capture_output=True, timeout=TIMEOUT)
    except subprocess.TimeoutExpired:
        return -1, ["dwgread did not finish"]
    lines = [l for l in run.stderr.decode("utf-8", "replace").splitlines() if "ERROR" in l]
    first = []
    for l in lines:
        if l not in first:
            first.append(l)
        if len(first) == 5:
            break
    return len(lines), first


def block_names(dxf):
    """The names an ASCII DXF gives its blocks and block records (upper case)."""
    names = set()
    with open(dxf, "rb") as f:
        lines = [l.strip() for l in f.read().decode("latin-1").splitlines()]
    in_block = False
    for k in range(0, len(lines) - 1, 2):
        code, value = lines[k], lines[k + 1]
        if code == "0":
            in_block = value in ("BLOCK", "BLOCK_RECORD")
        elif in_block and code == "2":
            names.add(value.upper())
            in_block = False
    return names


def entities(bindir, path):
    try:
        import ezdxf
        from ezdxf import recover
    except ImportError:
        return None, "ezdxf is not installed"
    with tempfile.TemporaryDirectory() as tmp:
        out = os.path.join(tmp, "out.dxf")
        try:
            subprocess.run([os.path.join(bindir, "dwg2dxf"), "-y", "-o", out, path], capture_output=True,
                           timeout=TIMEOUT)
        except subprocess.TimeoutExpired:
            return None, "dwg2dxf did not finish"
        if not os.path.exists(out):
            return None, "dwg2dxf wrote no DXF"
        # A DXF far larger than the drawing is a misread, not worth loading.
        if os.path.getsize(out) > 64 * max(os.path.getsize(path), 1 << 20):
            return None, "dwg2dxf wrote %d bytes" % os.path.getsize(out)
        try:
            doc, _ = recover.readfile(out)
        except Exception as exc:  # ezdxf refuses the DXF
            return None, "ezdxf cannot load dwg2dxf's DXF: %s" % exc
        written = block_names(out)
    from ezdxf.render.arrows import ARROWS
    arrow_blocks = {ARROWS.block_name(a).upper() for a in ARROWS.__acad__}
    found = {"model": {}, "paper": {}, "blocks": {}}
    for block in doc.blocks:
        # ezdxf adds every standard arrowhead block to an R13 or R14 DXF it loads: leave out
        # those dwg2dxf did not write.
        if block.name.upper() in arrow_blocks and block.name.upper() not in written:
            continue
        kinds = found[space_of(block.name)]
        for e in block:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
    return found, None


def main(argv):
    args = [a for a in argv[1:] if a != "--errors-only"]
    if len(args) != 2:
        print(__doc__.splitlines()[2].strip(), file=sys.stderr)
        return 2
    bindir, path = args
    errors, first = dwgread_errors(bindir, path)
    found, why = (None, "not asked") if "--errors-only" in argv else entities(bindir, path)
    result = {"errors": errors, "first_errors": first, "entities": found}
    if why:
        result["dxf_error"] = why
    print(json.dumps(result, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
