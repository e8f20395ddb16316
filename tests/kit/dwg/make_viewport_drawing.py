#!/usr/bin/env python3
"""Writes an R2000 drawing with ezdxf to the path given: a layout viewport with a view of its own
(centre, height, twist, snap and grid) and two of the drawing's layers frozen in it."""
import sys

import ezdxf


def main():
    doc = ezdxf.new("R2000", setup=False)
    for name, color in (("Walls", 1), ("Notes", 2), ("Dims", 3)):
        doc.layers.add(name, color=color)
    msp = doc.modelspace()
    msp.add_line((0, 0), (100, 50), dxfattribs={"layer": "Walls"})
    msp.add_text("note", dxfattribs={"layer": "Notes", "insert": (10, 10)})
    layout = doc.layouts.get("Layout1")
    vp = layout.add_viewport(center=(120, 90), size=(160, 100), view_center_point=(50, 25), view_height=40)
    vp.dxf.view_twist_angle = 30
    vp.dxf.snap_spacing = (2.5, 2.5)
    vp.dxf.grid_spacing = (10, 10)
    vp.dxf.flags = 32768 | 512 | 32  # grid on, UCS icon shown
    vp.frozen_layers = ["Walls", "Notes"]
    doc.saveas(sys.argv[1])


if __name__ == "__main__":
    main()
