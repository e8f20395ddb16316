#!/usr/bin/env python3
"""Loads a DXF file with ezdxf's recover loader and reports what it found.

Exit code 0: loaded, no audit errors. 1: audit errors (printed). 2: could not be read.
4: references to table records or blocks that the file does not hold (with --refs, printed).
With --counts the entity counts by kind (model space, paper space and blocks) and the
table record counts are printed as JSON, for comparisons with the kit, with the POLYLINE
entities by their kind (2D, 3D, polygon mesh, polyface mesh) and the names of the blocks.
With --entities every entity of every block (attributes as entities of their own) is printed
as JSON as ezdxf reads it, with the names of the table records: what a test compares with
what a step should have made of a drawing.
With --refs every entity's layer, linetype, text style, dimension style and block name must
name a record of its table; both dumps and the reference check see the file as it was
written, before ezdxf's audit repairs it.
"""
import json
import re
import sys

try:
    import ezdxf
    from ezdxf import recover
    from ezdxf.audit import Auditor
except ImportError:  # pragma: no cover
    print("ezdxf is not installed", file=sys.stderr)
    sys.exit(3)


def is_binary_dxf(path):
    with open(path, "rb") as f:
        return f.read(22) == b"AutoCAD Binary DXF\r\n\x1a\x00"


def load_unaudited(path):
    """The document as the file holds it; ASCII files through the recover loader."""
    if is_binary_dxf(path):
        # The recover loader reads ASCII DXF only.
        return ezdxf.readfile(path), []
    from ezdxf.document import Drawing

    with open(path, "rb") as fp:
        tool = recover.Recover.run(fp, errors="surrogateescape")
    doc = Drawing()
    doc._load_section_dict(tool.section_dict)
    return doc, tool


def audit(doc, tool):
    auditor = Auditor(doc)
    if tool:
        for code, msg in tool.errors:
            auditor.add_error(code, msg)
        for code, msg in tool.fixes:
            auditor.fixed_error(code, msg)
    auditor.run()
    return auditor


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


def xyz(v):
    return [float(v[0]), float(v[1]), float(v[2]) if len(v) > 2 else 0.0]


def plain(value):
    if isinstance(value, (int, float, str)):
        return value
    try:
        return xyz(value)
    except (TypeError, IndexError):
        return str(value)


# Attributes of groups 10 to 18 that are no places in the drawing: directions, axes, scale
# factors, offsets, image pixel vectors and the target of a viewport's camera.
NOT_PLACES = re.compile(r"direction|vector|normal|axis|extrusion|scale|offset|pixel|target")


def entity_record(e, block):
    """One entity's attributes; its points (the places among groups 10 to 18) also under
    "points"."""
    out = {"type": e.dxftype(), "block": block, "attribs": {}, "points": []}
    for name, value in e.dxf.all_existing_dxf_attribs().items():
        out["attribs"][name] = plain(value)
        attrib = e.DXFATTRIBS.get(name)
        if attrib is not None and 10 <= attrib.code <= 18 and not NOT_PLACES.search(name):
            out["points"].append(xyz(value))
    kind = e.dxftype()
    if kind in ("TEXT", "ATTRIB", "ATTDEF", "MTEXT"):
        out["text"] = e.text if kind == "MTEXT" else e.dxf.get("text", "")
    if kind == "LWPOLYLINE":
        out["vertices"] = [{"point": [p[0], p[1], 0.0], "start_width": p[2], "end_width": p[3], "bulge": p[4]}
                           for p in e.get_points("xyseb")]
    elif kind == "POLYLINE":
        out["vertices"] = [{"point": xyz(v.dxf.location), "start_width": v.dxf.get("start_width", 0.0),
                            "end_width": v.dxf.get("end_width", 0.0), "bulge": v.dxf.get("bulge", 0.0)}
                           for v in e.vertices]
        out["points"] += [v["point"] for v in out["vertices"]]
    elif kind == "SPLINE":
        out["points"] += [xyz(p) for p in e.control_points] + [xyz(p) for p in e.fit_points]
    elif kind == "LEADER":
        out["points"] += [xyz(p) for p in e.vertices]
    return out


def entity_records(doc):
    records = []
    for block in doc.blocks:
        for e in block:
            records.append(entity_record(e, block.name))
            if e.dxftype() == "INSERT":
                for a in e.attribs:
                    records.append(entity_record(a, block.name))
    return records


def table_names(doc):
    return {"LAYER": [r.dxf.name for r in doc.layers], "LTYPE": [r.dxf.name for r in doc.linetypes],
            "STYLE": [r.dxf.name for r in doc.styles], "DIMSTYLE": [r.dxf.name for r in doc.dimstyles],
            "BLOCK_RECORD": [r.dxf.name for r in doc.block_records]}


def reference_errors(doc):
    """Every entity's layer, linetype, text style, dimension style and block name that names
    no record of its table (names compare without case, as DXF readers do)."""
    names = {key: {n.upper() for n in values} for key, values in table_names(doc).items()}
    errors = []

    def need(table, name, e, what):
        if name is not None and name.upper() not in names[table]:
            errors.append(f"reference error: {e.dxftype()} #{e.dxf.handle} {what} '{name}' is not in {table}")

    def check(e):
        dxf = e.dxf

        def get(name):
            return dxf.get(name) if dxf.is_supported(name) and dxf.hasattr(name) else None

        need("LAYER", get("layer"), e, "layer")
        linetype = get("linetype")
        if linetype is not None and linetype.upper() not in ("BYLAYER", "BYBLOCK"):
            need("LTYPE", linetype, e, "linetype")
        kind = e.dxftype()
        if kind in ("TEXT", "ATTRIB", "ATTDEF", "MTEXT"):
            need("STYLE", get("style"), e, "text style")
        if kind in ("DIMENSION", "ARC_DIMENSION", "LEADER", "TOLERANCE"):
            need("DIMSTYLE", get("dimstyle"), e, "dimension style")
        if kind == "INSERT":
            need("BLOCK_RECORD", get("name"), e, "block")
        if kind in ("DIMENSION", "ARC_DIMENSION") and get("geometry"):
            need("BLOCK_RECORD", get("geometry"), e, "block")

    for block in doc.blocks:
        for e in block:
            check(e)
            if e.dxftype() == "INSERT":
                for a in e.attribs:
                    check(a)
    return errors


def main(argv):
    args = [a for a in argv[1:] if not a.startswith("--")]
    want_counts = "--counts" in argv
    want_entities = "--entities" in argv
    want_refs = "--refs" in argv
    if len(args) != 1:
        print("usage: ezdxf_check.py [--counts] [--entities] [--refs] FILE.dxf", file=sys.stderr)
        return 2
    try:
        doc, tool = load_unaudited(args[0])
    except (IOError, ezdxf.DXFStructureError) as exc:
        print(f"cannot read {args[0]}: {exc}")
        return 2
    refs = reference_errors(doc) if want_refs else []
    if want_entities:
        print(json.dumps({"entities": entity_records(doc), "tables": table_names(doc)}, sort_keys=True))
    auditor = audit(doc, tool)
    if want_counts:
        print(json.dumps(counts(doc), sort_keys=True))
    for line in refs:
        print(line)
    if auditor.has_errors:
        for err in auditor.errors:
            print(f"audit error: {err.message}")
        return 1
    return 4 if refs else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
