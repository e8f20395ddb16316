#!/usr/bin/env python3
"""Writes simplify.dxf (R2000) with ezdxf: a model space with a reference to a block that holds a
reference to another block (and an attribute), a linear dimension, a TEXT and an MTEXT, an arc,
a circle, a bulged polyline, a dashed line and circle and a pattern hatch, on several layers."""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
doc.layers.add("Walls", color=1)
doc.layers.add("Dims", color=3)
doc.layers.add("Hidden", color=5, linetype="DASHED")
doc.layers.add("Off", color=6).off()
msp = doc.modelspace()

inner = doc.blocks.new("INNER")
inner.add_circle((0, 0), 1)  # on layer "0": takes the reference's layer
inner.add_line((0, 0), (1, 0), dxfattribs={"color": 0})  # ByBlock colour
outer = doc.blocks.new("OUTER")
outer.add_blockref("INNER", (2, 0), dxfattribs={"xscale": 2, "yscale": 2})
outer.add_line((0, 0), (0, 3), dxfattribs={"layer": "Walls"})
outer.add_attdef("NAME", (0, -1), dxfattribs={"height": 0.5})
ref = msp.add_blockref("OUTER", (10, 10), dxfattribs={"rotation": 90, "layer": "Walls", "color": 2})
ref.add_auto_attribs({"NAME": "Door"})

dim = msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), dxfattribs={"layer": "Dims"})
dim.render()

msp.add_text("ABC", dxfattribs={"height": 2.5, "insert": (0, 20)})
msp.add_mtext("Line1\\PLine2", dxfattribs={"char_height": 1.0, "insert": (0, 30)})
msp.add_arc((30, 0), 5, 0, 90, dxfattribs={"layer": "Walls"})
msp.add_circle((40, 0), 3)
msp.add_lwpolyline([(50, 0, 0, 0, 1), (54, 0, 0, 0, 0), (54, 4)], format="xyseb")
msp.add_line((0, -10), (50, -10), dxfattribs={"layer": "Hidden"})
msp.add_circle((40, 30), 4, dxfattribs={"linetype": "DASHED"})
msp.add_point((60, 60), dxfattribs={"layer": "Off"})
hatch = msp.add_hatch()
hatch.set_pattern_fill("ANSI31", scale=1.0)
hatch.paths.add_polyline_path([(70, 0), (80, 0), (80, 10), (70, 10)], is_closed=True)

doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "simplify.dxf")
