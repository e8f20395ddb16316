#!/usr/bin/env python3
"""Writes a small drawing with ezdxf that holds a record of every symbol table in use: layer
"WALL" with linetype "DASHED", text style "ROMANS", dimension style "MYDIM", block "DOOR", a
view, a UCS, a second viewport configuration and the application "NORVANE_APP".

usage: make_rename_drawing.py OUT.dxf [VERSION]   (VERSION: R12, R2000 (default), R2018...)
"""
import sys

import ezdxf


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    doc = ezdxf.new(argv[2] if len(argv) == 3 else "R2000", setup=True)
    doc.layers.add("WALL", color=1, linetype="DASHED")
    doc.styles.add("ROMANS", font="romans.shx")
    doc.dimstyles.new("MYDIM", dxfattribs={"dimtxsty": "ROMANS"} if doc.dxfversion > "AC1009" else {})
    doc.appids.new("NORVANE_APP")
    doc.views.new("FRONT", dxfattribs={"height": 10.0, "width": 10.0})
    doc.ucs.new("TILTED", dxfattribs={"origin": (1, 1, 0)})
    doc.viewports.new("SECOND")
    door = doc.blocks.new("DOOR")
    door.add_line((0, 0), (1, 0), dxfattribs={"layer": "WALL"})
    door.add_text("door", dxfattribs={"style": "ROMANS", "layer": "WALL"})
    msp = doc.modelspace()
    msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "WALL"})
    msp.add_line((0, 1), (10, 1), dxfattribs={"linetype": "DASHED"})
    msp.add_text("wall", dxfattribs={"style": "ROMANS", "layer": "WALL"})
    msp.add_blockref("DOOR", (5, 5), dxfattribs={"layer": "WALL"})
    msp.add_linear_dim(base=(0, 3), p1=(0, 0), p2=(3, 0), dimstyle="MYDIM").render()
    doc.saveas(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
