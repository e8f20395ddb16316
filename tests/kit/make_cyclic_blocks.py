#!/usr/bin/env python3
"""Writes a drawing with ezdxf whose blocks contain themselves: "SELF" holds a line and a
reference to itself, "A" and "B" refer to each other (A -> B -> A), "C" refers to "A" without
being on the cycle, "D" is a plain block. Model space references SELF, A, C and D.

usage: make_cyclic_blocks.py OUT.dxf [VERSION]   (VERSION: R12, R2000 (default), R2018...)
"""
import sys

import ezdxf


def main(argv):
    if len(argv) not in (2, 3):
        print(__doc__, file=sys.stderr)
        return 2
    doc = ezdxf.new(argv[2] if len(argv) == 3 else "R2000")
    self_block = doc.blocks.new("SELF")
    self_block.add_line((0, 0), (1, 0))
    self_block.add_blockref("SELF", (2, 0), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    self_block.add_blockref("SELF", (0, 2), dxfattribs={"xscale": 0.5, "yscale": 0.5})
    a = doc.blocks.new("A")
    b = doc.blocks.new("B")
    a.add_circle((0, 0), 1)
    a.add_blockref("B", (3, 0))
    a.add_blockref("B", (0, 3))
    b.add_line((0, 0), (0, 1))
    b.add_blockref("A", (3, 0))
    b.add_blockref("A", (0, 3))
    c = doc.blocks.new("C")
    c.add_blockref("A", (0, 0))
    c.add_line((0, 0), (5, 5))
    d = doc.blocks.new("D")
    d.add_line((0, 0), (1, 1))
    msp = doc.modelspace()
    msp.add_blockref("SELF", (0, 0))
    msp.add_blockref("A", (10, 0))
    msp.add_blockref("C", (20, 0))
    msp.add_blockref("D", (30, 0))
    msp.add_line((-1, -1), (40, 1))
    doc.saveas(argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
