#!/usr/bin/env python3
"""Writes layouts.dxf (R2000) with ezdxf: a model space of five entities and three paper-space
layouts: "Plan" (a title text, a frame and a viewport showing part of the model at half
scale, the layer "Hidden" frozen in it), "Detail 1" (a text only) and the empty "Layout1"."""
import sys

import ezdxf

doc = ezdxf.new("R2000", setup=True)
msp = doc.modelspace()
msp.add_line((0, 0), (10, 0))
msp.add_circle((5, 5), 2)
msp.add_circle((500, 500), 1)  # far outside every viewport's window
doc.blocks.new("MARK").add_line((0, 0), (1, 1))
msp.add_blockref("MARK", (2, 2))
doc.layers.new("Hidden")
msp.add_line((1, 1), (2, 2), dxfattribs={"layer": "Hidden"})  # in the window, on a layer frozen there

plan = doc.layouts.new("Plan")
plan.add_text("TITLE", dxfattribs={"height": 2.5, "insert": (1, 1)})
plan.add_lwpolyline([(0, 0), (40, 0), (40, 30), (0, 30)], close=True)
# Shows the model window centred on (5, 2.5), 20 x 15 model units, in a 10 x 7.5 frame at (20, 15).
viewport = plan.add_viewport(center=(20, 15), size=(10, 7.5), view_center_point=(5, 2.5), view_height=15)
viewport.frozen_layers = ["Hidden"]

detail = doc.layouts.new("Detail 1")
detail.add_text("DETAIL", dxfattribs={"height": 1.0, "insert": (3, 4)})

doc.saveas(sys.argv[1] if len(sys.argv) > 1 else "layouts.dxf")
