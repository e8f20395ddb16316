#!/usr/bin/env python3
"""Loads a DXF file with ezdxf's recover loader and reports what it found.

Exit code 0: loaded, no audit errors. 1: audit errors (printed). 2: could not be read.
With --counts the entity counts by kind (model space, paper space and blocks) and the
table record counts are printed as JSON, for comparisons with the kit, with the POLYLINE
entities by their kind (2D, 3D, polygon mesh, polyface mesh) and the names of the blocks.
"""
import json
import sys

try:
    import ezdxf
    from ezdxf import recover
except ImportError:  # pragma: no cover
    print("ezdxf is not installed", file=sys.stderr)
    sys.exit(3)


def is_binary_dxf(path):
    with open(path, "rb") as f:
        return f.read(22) == b"AutoCAD Binary DXF\r\n\x1a\x00"


def counts(doc):
    kinds = {}
    polylines = {}
    for block in doc.blocks:
        for e in block:
            kinds[e.dxftype()] = kinds.get(e.dxftype(), 0) + 1
            if e.dxftype() == "POLYLINE":
                mode = e.get_mode()
                polylines[mode] = polylines.get(mode, 0) + 1
    tables = {
        "LAYER": len(doc.layers),
        "LTYPE": len(doc.linetypes),
        "STYLE": len(doc.styles),
        "DIMSTYLE": len(doc.dimstyles),
        "VIEW": len(doc.views),
        "UCS": len(doc.ucs),
        "VPORT": len(doc.viewports),
        "APPID": len(doc.appids),
        "BLOCK_RECORD": len(doc.block_records),
    }
    return {"entities": kinds, "tables": tables, "version": doc.dxfversion,
            "polylines": polylines, "block_names": [b.name for b in doc.blocks]}


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    want_counts = "--counts" in argv
    if len(args) != 1:
        print("usage: ezdxf_check.py [--counts] FILE.dxf", file=sys.stderr)
        return 2
    try:
        if is_binary_dxf(args[0]):
            # The recover loader reads ASCII DXF only; binary DXF goes through the normal
            # loader followed by the same audit.
            doc = ezdxf.readfile(args[0])
            auditor = doc.audit()
        else:
            doc, auditor = recover.readfile(args[0])
    except (IOError, ezdxf.DXFStructureError) as exc:
        print(f"cannot read {args[0]}: {exc}")
        return 2
    if want_counts:
        print(json.dumps(counts(doc), sort_keys=True))
    if auditor.has_errors:
        for err in auditor.errors:
            print(f"audit error: {err.message}")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
