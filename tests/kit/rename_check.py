#!/usr/bin/env python3
"""Reads a DXF with ezdxf and tells, for renamed table records, what another program finds.

usage: rename_check.py FILE.dxf TABLE OLD NEW [TABLE OLD NEW ...]

Prints one JSON object: for each "TABLE:OLD" whether the table holds the old and the new name
and how many entities (every block, model and paper space) refer to each name: layers by entity
layer, linetypes by entity and layer linetype, text styles by texts, attributes and MTEXT,
dimension styles by dimensions, blocks by block references.
"""
import json
import sys

import ezdxf
from ezdxf import recover


def is_binary_dxf(path):
    with open(path, "rb") as f:
        return f.read(22) == b"AutoCAD Binary DXF\r\n\x1a\x00"


def table_of(doc, name):
    return {
        "LAYER": doc.layers,
        "LTYPE": doc.linetypes,
        "STYLE": doc.styles,
        "DIMSTYLE": doc.dimstyles,
        "VIEW": doc.views,
        "UCS": doc.ucs,
        "VPORT": doc.viewports,
        "APPID": doc.appids,
    }.get(name)


def has_record(doc, table, name):
    if table == "BLOCK_RECORD":
        return doc.blocks.get(name) is not None
    return any(r.dxf.name.lower() == name.lower() for r in table_of(doc, table))


TEXT_KINDS = {"TEXT", "MTEXT", "ATTRIB", "ATTDEF"}


def references(doc, table):
    """Every name of the table that something refers to, one entry per reference."""
    names = []
    for block in doc.blocks:
        for e in block:
            kind = e.dxftype()
            if table == "LAYER" and e.dxf.is_supported("layer"):
                names.append(e.dxf.get("layer", "0"))
            elif table == "LTYPE" and e.dxf.hasattr("linetype"):
                names.append(e.dxf.linetype)
            elif table == "STYLE" and kind in TEXT_KINDS:
                names.append(e.dxf.get("style", "Standard"))
            elif table == "DIMSTYLE" and kind == "DIMENSION":
                names.append(e.dxf.get("dimstyle", "Standard"))
            elif table == "BLOCK_RECORD" and kind == "INSERT":
                names.append(e.dxf.name)
            if kind == "INSERT":
                for a in e.attribs:
                    if table == "LAYER":
                        names.append(a.dxf.get("layer", "0"))
                    elif table == "STYLE":
                        names.append(a.dxf.get("style", "Standard"))
    if table == "LTYPE":
        names += [layer.dxf.get("linetype", "Continuous") for layer in doc.layers]
    return [n.lower() for n in names]


def main(argv):
    if len(argv) < 5 or (len(argv) - 2) % 3:
        print(__doc__, file=sys.stderr)
        return 2
    path = argv[1]
    try:
        doc = ezdxf.readfile(path)
    except ezdxf.DXFStructureError:
        if is_binary_dxf(path):
            raise
        doc, _ = recover.readfile(path)
    out = {}
    for k in range(2, len(argv), 3):
        table, old, new = argv[k:k + 3]
        refs = references(doc, table)
        out[f"{table}:{old}"] = {
            "hasOld": has_record(doc, table, old),
            "hasNew": has_record(doc, table, new),
            "refsOld": refs.count(old.lower()),
            "refsNew": refs.count(new.lower()),
        }
    print(json.dumps(out, sort_keys=True))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
