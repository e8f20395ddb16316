#!/usr/bin/env python3
"""Writes the small drawings the conversion library's step tests start from, with ezdxf (a
writer other than our kit), into the folder of this script. The files are kept in the
repository; run this again only to change them.

z_kinds.dxf       every kind the Z-to-zero step flattens, each off the XY plane
widths.dxf        polylines with a width per vertex, on layer WIDTHS
duplicates.dxf    lines and circles drawn twice on top of each other
texts.dxf         visible and invisible texts, attribute definitions and attributes with DOS
                  umlauts read as Windows characters, in a text style other than the first
                  (the visibility group is added to the text ezdxf wrote)
"""
import io
import os
import sys

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))


def z_kinds():
    doc = ezdxf.new("R2010", setup=False)
    msp = doc.modelspace()
    z = 5.0
    msp.add_line((0, 0, z), (4, 1, z + 1), dxfattribs={"thickness": 2})
    msp.add_point((1, 1, z), dxfattribs={"thickness": 2})
    msp.add_circle((2, 2, z), 1, dxfattribs={"thickness": 2})
    msp.add_arc((3, 3, z), 1, 0, 90, dxfattribs={"thickness": 2})
    msp.add_mtext("mtext", dxfattribs={"insert": (4, 4, z)})
    text = msp.add_text("text", dxfattribs={"insert": (5, 5, z), "align_point": (6, 5, z), "halign": 2})
    text.dxf.align_point = (6, 5, z)
    msp.add_ellipse((6, 6, z), (2, 0, 0), 0.5)
    hatch = msp.add_hatch(color=2)
    hatch.dxf.elevation = (0, 0, z)
    hatch.paths.add_polyline_path([(0, 0), (1, 0), (1, 1)], is_closed=True)
    dim = msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0))
    dim.render()
    for name in ("defpoint", "defpoint2", "defpoint3", "text_midpoint"):
        p = dim.dimension.dxf.get(name)
        dim.dimension.dxf.set(name, (p[0], p[1], z))
    angular = msp.add_angular_dim_2l(base=(5, 5), line1=((0, 0), (4, 0)), line2=((0, 0), (3, 3)))
    angular.render()
    for name in ("defpoint", "defpoint2", "defpoint3", "defpoint4", "defpoint5", "text_midpoint"):
        p = angular.dimension.dxf.get(name)
        angular.dimension.dxf.set(name, (p[0], p[1], z))
    msp.add_solid([(0, 0, z), (1, 0, z), (0, 1, z), (1, 1, z)], dxfattribs={"thickness": 2})
    msp.add_xline((0, 0, z), (1, 0, 0))
    msp.add_ray((0, 0, z), (0, 1, 0))
    msp.add_lwpolyline([(0, 0), (1, 0), (1, 1)], dxfattribs={"elevation": z, "thickness": 2})
    msp.add_polyline3d([(0, 0, z), (1, 0, z + 1), (1, 1, z + 2)])
    block = doc.blocks.new("B1")
    block.add_line((0, 0), (1, 0))
    block.add_attdef("TAG", (0, 0, z))
    msp.add_blockref("B1", (7, 7, z)).add_attrib("TAG", "value", (7, 7, z))
    msp.add_trace([(0, 0, z), (1, 0, z), (0, 1, z), (1, 1, z)], dxfattribs={"thickness": 2})
    msp.add_spline([(0, 0, z), (1, 1, z), (2, 0, z), (3, 1, z)])
    msp.add_open_spline([(0, 0, z), (1, 2, z), (2, 0, z), (3, 2, z)])
    return doc


def widths():
    doc = ezdxf.new("R2010", setup=False)
    doc.layers.add("WIDTHS")
    msp = doc.modelspace()
    attribs = {"layer": "WIDTHS"}
    msp.add_lwpolyline([(0, 0, 0.2, 0.4), (5, 0, 0.6, 0.8), (5, 5, 0.3, 0.3), (0, 5)], format="xyse",
                       dxfattribs=attribs)
    msp.add_lwpolyline([(0, 10), (5, 10), (5, 15)], dxfattribs=attribs)
    poly = msp.add_polyline2d([(0, 20), (5, 20), (5, 25)], dxfattribs=attribs)
    for i, v in enumerate(poly.vertices):
        v.dxf.start_width = 0.2 + 0.1 * i
        v.dxf.end_width = 0.8 - 0.1 * i
    return doc


def duplicates():
    doc = ezdxf.new("R2010", setup=False)
    doc.layers.add("A")
    msp = doc.modelspace()
    attribs = {"layer": "A"}
    for _ in range(2):
        msp.add_line((0, 0), (10, 0), dxfattribs=attribs)
        msp.add_circle((5, 5), 2, dxfattribs=attribs)
    msp.add_line((10, 0), (0, 0), dxfattribs=attribs)  # the same line drawn the other way
    msp.add_line((0, 3), (10, 3), dxfattribs=attribs)  # drawn once
    return doc


def texts():
    doc = ezdxf.new("R2010", setup=False)
    doc.styles.add("ROMANS", font="romans.shx")
    doc.styles.add("ISO", font="isocp.shx")
    msp = doc.modelspace()
    attribs = {"style": "ISO", "height": 2.5}
    # "\u201e" is the Windows character of the DOS byte of "ä"; %%132 its DOS code.
    msp.add_text("Gr\u201en %%132", dxfattribs=attribs)
    hidden_text = msp.add_text("unsichtbar Gr\u201en", dxfattribs=dict(attribs, insert=(0, 5)))
    block = doc.blocks.new("B1")
    block.add_attdef("TAG", (0, 0), dxfattribs=dict(attribs, invisible=0))
    hidden = block.add_attdef("HIDDEN", (0, 1), dxfattribs=dict(attribs))
    hidden.dxf.flags = 1  # an invisible attribute
    msp.add_blockref("B1", (5, 5)).add_attrib("TAG", "Gr\u201en", (5, 5), dxfattribs=dict(attribs))
    msp.add_mtext("Gr\u201en mtext", dxfattribs={"style": "ISO", "insert": (0, 10)})
    return doc, [hidden_text.dxf.handle, hidden.dxf.handle]


def with_invisible_entities(text, handles):
    """ezdxf does not write the visibility group 60: it is added after the layer group of the
    entities with these handles."""
    for handle in handles:
        start = text.index(f"\n  5\n{handle}\n")
        layer = text.index("\n  8\n", start)
        end = text.index("\n", layer + 6)
        text = text[:end] + "\n 60\n1" + text[end:]
    return text


def main():
    for name, build in (("z_kinds", z_kinds), ("widths", widths), ("duplicates", duplicates)):
        build().saveas(os.path.join(HERE, name + ".dxf"))
    doc, hidden = texts()
    stream = io.StringIO()
    doc.write(stream)
    with open(os.path.join(HERE, "texts.dxf"), "w", encoding="utf-8", newline="\n") as f:
        f.write(with_invisible_entities(stream.getvalue(), hidden))
    return 0


if __name__ == "__main__":
    sys.exit(main())
