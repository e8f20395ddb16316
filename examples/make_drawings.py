#!/usr/bin/python3
"""Writes the small example drawings of examples/drawings with ezdxf (python3-ezdxf).

The files are committed; run this only to make them again. Each drawing is a small floor plan
with layers, lines, polylines, arcs, a block, texts and a dimension, saved in one DXF version.
"""
import os

import ezdxf

HERE = os.path.dirname(os.path.abspath(__file__))
VERSIONS = {"R12": "plan-r12.dxf", "R2000": "plan-r2000.dxf", "R2010": "plan-r2010.dxf",
            "R2018": "plan-r2018.dxf"}


def plan(version, name):
    doc = ezdxf.new(version, setup=True)
    for layer, colour in (("WAENDE", 7), ("TUEREN", 3), ("TEXT", 2), ("MOEBEL", 5), ("BEMASSUNG", 1)):
        doc.layers.add(layer, color=colour)
    msp = doc.modelspace()
    walls = [(0, 0), (1200, 0), (1200, 800), (0, 800)]
    if version == "R12":
        msp.add_polyline2d(walls, close=True, dxfattribs={"layer": "WAENDE"})
    else:
        msp.add_lwpolyline(walls, close=True, dxfattribs={"layer": "WAENDE", "const_width": 10})
    msp.add_line((600, 0), (600, 800), dxfattribs={"layer": "WAENDE"})
    msp.add_arc((600, 300), 90, 90, 180, dxfattribs={"layer": "TUEREN"})
    msp.add_line((600, 300), (600, 390), dxfattribs={"layer": "TUEREN"})
    table = doc.blocks.new("TISCH")
    table.add_line((-60, -40), (60, -40))
    table.add_line((60, -40), (60, 40))
    table.add_line((60, 40), (-60, 40))
    table.add_line((-60, 40), (-60, -40))
    table.add_circle((0, 0), 20)
    for x in (250, 900):
        msp.add_blockref("TISCH", (x, 400), dxfattribs={"layer": "MOEBEL"})
    msp.add_text("Wohnen", dxfattribs={"layer": "TEXT", "height": 30, "insert": (200, 650)})
    msp.add_text("Kueche", dxfattribs={"layer": "TEXT", "height": 30, "insert": (800, 650)})
    msp.add_circle((1000, 150), 60, dxfattribs={"layer": "MOEBEL"})
    dim = msp.add_linear_dim(base=(0, -100), p1=(0, 0), p2=(1200, 0), dxfattribs={"layer": "BEMASSUNG"})
    dim.render()
    doc.saveas(os.path.join(HERE, "drawings", name))


if __name__ == "__main__":
    for version, name in VERSIONS.items():
        plan(version, name)
