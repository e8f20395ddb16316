#!/usr/bin/env python3
"""Writes the small drawings of the DWG writer's kind tests with ezdxf into the folder given, in
R2000 and R2018: hatches with every edge kind (lines, arcs, elliptical arcs, splines with and
without fit points), polyline paths with bulges, pattern lines with dashes, seed points and
gradients; leaders, tolerances, multilines and a rational spline."""
import os
import sys

import ezdxf
from ezdxf.render import forms


def build(version):
    doc = ezdxf.new(version, setup=True)
    msp = doc.modelspace()
    hatch = msp.add_hatch(color=3)
    hatch.set_pattern_fill("ANSI33", scale=2.0, angle=15.0)
    edges = hatch.paths.add_edge_path(flags=1)
    edges.add_line((0, 0), (10, 0))
    edges.add_arc((10, 5), 5, -90, 90, ccw=True)
    edges.add_ellipse((5, 10), major_axis=(5, 0), ratio=0.5, start_angle=0, end_angle=180, ccw=True)
    edges.add_line((0, 10), (0, 0))
    spline_path = hatch.paths.add_edge_path(flags=16)
    spline_path.add_spline(control_points=[(2, 2), (4, 5), (6, 2), (8, 5)], knot_values=[0, 0, 0, 0, 1, 1, 1, 1],
                           degree=3, weights=[1, 2, 2, 1])
    spline_path.add_line((8, 5), (2, 2))
    if version != "R2000":
        fitted = hatch.paths.add_edge_path(flags=16)
        fitted.add_spline(fit_points=[(20, 0), (22, 3), (25, 1)], control_points=[(20, 0), (21, 3), (24, 3), (25, 1)],
                          knot_values=[0, 0, 0, 0, 1, 1, 1, 1], degree=3, start_tangent=(1, 1), end_tangent=(1, -1))
        fitted.add_line((25, 1), (20, 0))
    hatch.paths.add_polyline_path([(30, 0, 0.5), (40, 0, 0), (40, 10, -0.25), (30, 10, 0)], is_closed=True, flags=2)
    hatch.set_seed_points([(1, 1), (31, 1)])
    solid = msp.add_hatch(color=1)
    solid.paths.add_polyline_path([(50, 0), (60, 0), (60, 10)], is_closed=True)
    if version != "R2000":
        gradient = msp.add_hatch()
        gradient.set_gradient((255, 0, 0), (0, 0, 255), rotation=30, name="CYLINDER")
        # The colour indexes beside the true colours, as DWG keeps them.
        gradient.gradient.aci1 = 1
        gradient.gradient.aci2 = 5
        gradient.paths.add_polyline_path([(70, 0), (80, 0), (80, 10)], is_closed=True)
    msp.add_leader([(0, 20), (5, 25), (10, 25)])
    msp.add_mline([(0, 30), (10, 30), (10, 40)])
    # A rational spline: ezdxf gives all its weights before the control points.
    msp.add_rational_spline([(0, 50), (10, 60), (30, 60), (40, 50)], [1, 0.5, 2, 1])
    return doc


def main(argv):
    if len(argv) != 2:
        print("usage: make_write_kinds.py FOLDER", file=sys.stderr)
        return 2
    os.makedirs(argv[1], exist_ok=True)
    for version in ["R2000", "R2018"]:
        build(version).saveas(os.path.join(argv[1], f"kinds_{version}.dxf"))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
