#!/usr/bin/env python3
"""Reads a DXF with ezdxf and prints, as JSON, the names of the blocks each block and each
space refers to (its INSERT entities in order), keyed by block name in upper case.

usage: block_refs_check.py FILE.dxf
"""
import json
import sys

import ezdxf
from ezdxf import recover


def main(argv):
    if len(argv) != 2:
        print(__doc__, file=sys.stderr)
        return 2
    try:
        doc = ezdxf.readfile(argv[1])
    except ezdxf.DXFStructureError:
        doc, _ = recover.readfile(argv[1])
    out = {}
    for block in doc.blocks:
        out[block.name.upper()] = [e.dxf.name.upper() for e in block if e.dxftype() == "INSERT"]
    print(json.dumps(out, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
