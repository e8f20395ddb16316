#!/usr/bin/env python3
"""Writes comma_numbers.dxf (run from the repository's top folder): two texts of heights 2.5 and
3.0 and two lines of lineweights 0.35 and 0.50 mm, for the rows typed with a decimal comma."""
import ezdxf
doc = ezdxf.new("R2000")
msp = doc.modelspace()
doc.layers.add("T")
doc.layers.add("L")
msp.add_text("klein", dxfattribs={"height": 2.5, "layer": "T", "insert": (0, 0)})
msp.add_text("gross", dxfattribs={"height": 3.0, "layer": "T", "insert": (0, 5)})
msp.add_line((0, 0), (10, 0), dxfattribs={"layer": "L", "lineweight": 35, "color": 7})
msp.add_line((0, 5), (10, 5), dxfattribs={"layer": "L", "lineweight": 50, "color": 7})
doc.saveas("tests/convlib/rules/data/comma_numbers.dxf")
