#pragma once
// HATCH: from R2004 the gradient (kind, angle, shift, tint, colours, name), the elevation, normal
// and pattern name, solid and associative flags, the boundary paths (a polyline, or edges: lines,
// circular and elliptic arcs, splines - from R2010 with fit points - and the boundary objects,
// whose references close the handle stream), style and pattern type, the pattern's angle, scale
// and lines with their dashes, the pixel size of a path found by ray casting, the seed points.
#include <QByteArray>
#include <initializer_list>

#include "kind_io.h"

namespace kit::dwg::detail::kinds {

// A control point of a spline edge with its weight (a rational spline's).
struct HatchControl {
    Point2 at;
    double weight = 1;
};

// One edge of a path: 1 line (a to b), 2 circular arc (centre a, radius), 3 elliptic arc (centre
// a, end of the major axis b relative to it, `radius` the minor to major ratio), 4 spline.
struct HatchEdge {
    int type = 1;
    Point2 a, b;
    double radius = 0, start = 0, end = 0;  // angles in radians
    int counterClockwise = 1;
    int degree = 3, rational = 0, periodic = 0;
    int knotCount = 0, controlCount = 0, fitCount = 0;
    Many<double> knots;
    Many<HatchControl> controls;
    Many<Point2> fits;
    Point2 startTangent, endTangent;

    template <class Io>
    void dwg(Io& io)
    {
        io.RC(type);
        if (type == 1) {
            io.RD2(a);
            io.RD2(b);
        } else if (type == 2 || type == 3) {
            io.RD2(a);
            if (type == 3)
                io.RD2(b);
            io.BD(radius);
            io.BD(start);
            io.BD(end);
            bit(io, counterClockwise);
        } else if (type == 4) {
            io.BL(degree);
            bit(io, rational);
            bit(io, periodic);
            io.countBL(knotCount, 2);
            io.countBL(controlCount, 2);
            io.sized(knots, knotCount);
            for (double& k : knots)
                io.BD(k);
            io.sized(controls, controlCount);
            for (HatchControl& c : controls) {
                io.RD2(c.at);
                if (rational)
                    io.BD(c.weight);
            }
            if (io.since(Version::R2010)) {
                io.countBL(fitCount, 2);
                io.sized(fits, fitCount);
                for (Point2& p : fits)
                    io.RD2(p);
                if (fitCount > 0) {
                    io.RD2(startTangent);
                    io.RD2(endTangent);
                }
            }
        } else {
            io.refuse("hatch edge of an unknown type");
        }
    }

    template <class Io>
    void dxf(Io& io, bool since2010)
    {
        io.integer(72, type);
        if (type == 1) {
            io.point2(10, a);
            io.point2(11, b);
        } else if (type == 2 || type == 3) {
            io.point2(10, a);
            if (type == 3)
                io.point2(11, b);
            io.real(40, radius);
            io.angle(50, start);
            io.angle(51, end);
            io.integer(73, counterClockwise, 1);
        } else if (type == 4) {
            io.integer(94, degree, 3);
            io.integer(73, rational);
            io.integer(74, periodic);
            io.integer(95, knotCount);
            io.integer(96, controlCount);
            io.items(knots, knotCount, [&](double& k) { io.real(40, k); });
            io.items(controls, controlCount, [&](HatchControl& c) {
                io.point2(10, c.at);
                if (rational)
                    io.real(42, c.weight, 1);
            });
            // Weights some writers give after all the control points.
            if (rational && io.ahead(false, 42))
                for (HatchControl& c : controls)
                    io.real(42, c.weight, 1);
            // Taking groups, a 97 is the count of fit points when fit points, the path's count
            // of boundary objects or the next edge follow it; else it is the path's own count.
            if (io.ahead(since2010, 97, {11, 97, 72})) {
                io.integer(97, fitCount);
                io.items(fits, fitCount, [&](Point2& p) { io.point2(11, p); });
                if (fitCount > 0) {
                    io.point2(12, startTangent);
                    io.point2(13, endTangent);
                }
            }
        }
    }
};

// A vertex of a polyline path with its bulge.
struct HatchVertex {
    Point2 at;
    double bulge = 0;
};

// A boundary path: its flags (2 a polyline, 4 found by ray casting), its edges or polyline, the
// boundary objects.
struct HatchPath {
    int flags = 0;
    int edgeCount = 0;
    Many<HatchEdge> edges;
    int bulges = 0, closed = 0, vertexCount = 0;
    Many<HatchVertex> vertices;
    int boundaryCount = 0;
    Many<uint64_t> boundary;

    template <class Io>
    void dwg(Io& io)
    {
        io.BL(flags);
        if (!(flags & 2)) {
            io.countBL(edgeCount, 8);
            io.sized(edges, edgeCount);
            for (HatchEdge& e : edges)
                e.dwg(io);
        } else {
            bit(io, bulges);
            bit(io, closed);
            io.countBL(vertexCount, 4);
            io.sized(vertices, vertexCount);
            for (HatchVertex& v : vertices) {
                io.RD2(v.at);
                if (bulges)
                    io.BD(v.bulge);
            }
        }
        io.countHandles(boundaryCount);
        io.sized(boundary, boundaryCount);
    }

    template <class Io>
    void dxf(Io& io, bool since2010)
    {
        io.integer(92, flags);
        if (!(flags & 2)) {
            io.integer(93, edgeCount);
            io.items(edges, edgeCount, [&](HatchEdge& e) { e.dxf(io, since2010); });
            // An edge of no kind the file knows ends the path's edges.
            for (int i = 0; i < edges.size(); ++i)
                if (edges[i].type < 1 || edges[i].type > 4) {
                    edges.truncate(i);
                    break;
                }
            edgeCount = edges.size();
        } else {
            io.integer(72, bulges);
            io.integer(73, closed);
            io.integer(93, vertexCount);
            io.items(vertices, vertexCount, [&](HatchVertex& v) {
                io.point2(10, v.at);
                if (bulges)
                    io.real(42, v.bulge);
            });
        }
        io.integer(97, boundaryCount);
        io.items(boundary, boundaryCount, [&](uint64_t& h) { io.handle(330, h); });
        // Objects the file leaves out are no boundary of it.
        int kept = 0;
        for (uint64_t h : boundary)
            if (h)
                boundary[kept++] = h;
        boundary.truncate(kept);
        boundaryCount = kept;
    }
};

// A line of the pattern with its dashes.
struct HatchLine {
    double angle = 0;  // radians
    Point2 base, offset;
    int dashCount = 0;
    Many<double> dashes;
};

// A colour of the gradient at its place (0 to 1).
struct HatchColor {
    double value = 0;
    Color color;
};

struct Hatch {
    static constexpr const char* kName = "HATCH";
    static constexpr int kType = fixedTypeCode(kName);
    static constexpr bool kReused = true;

    int gradient = 0, reserved = 0, singleColor = 0;
    double gradientAngle = 0, gradientShift = 0, tint = 0;
    int colorCount = 0;
    Many<HatchColor> colors;
    QByteArray gradientName;
    double elevation = 0;
    Point3 normal = kUnitZ;
    QByteArray name;
    int solid = 0, associative = 0;
    int pathCount = 0;
    Many<HatchPath> paths;
    int style = 0, patternType = 1;
    double patternAngle = 0, scale = 1;
    int doubled = 0;
    int lineCount = 0;
    Many<HatchLine> lines;
    double pixelSize = 0;
    int seedCount = 0;
    Many<Point2> seeds;
    bool since2004 = true, since2010 = true;  // the release read (walking the bits first)

    // A path found by ray casting gives the pixel size.
    bool derived() const
    {
        for (const HatchPath& p : paths)
            if (p.flags & 4)
                return true;
        return false;
    }

    template <class Io>
    void dwg(Io& io)
    {
        since2004 = io.since(Version::R2004);
        since2010 = io.since(Version::R2010);
        if (since2004) {
            // A hatch without a gradient holds AutoCAD's default one: blue to yellow, linear.
            if (!gradient && colors.empty())
                defaultGradient();
            io.BL(gradient);
            io.BL(reserved);
            io.BD(gradientAngle);
            io.BD(gradientShift);
            io.BL(singleColor);
            io.BD(tint);
            io.countBL(colorCount, 8);
            io.sized(colors, colorCount);
            for (HatchColor& c : colors) {
                io.BD(c.value);
                io.CMC(c.color);
            }
            io.T(gradientName);
        }
        io.BD(elevation);
        io.BD3(normal);
        io.T(name);
        bit(io, solid);
        bit(io, associative);
        io.countBL(pathCount, 8);
        io.sized(paths, pathCount);
        for (HatchPath& p : paths)
            p.dwg(io);
        io.BS(style);
        io.BS(patternType);
        if (!solid) {
            io.BD(patternAngle);
            io.BD(scale);
            bit(io, doubled);
            io.countBS(lineCount, 8);
            io.sized(lines, lineCount);
            for (HatchLine& l : lines) {
                io.BD(l.angle);
                io.BD2(l.base);
                io.BD2(l.offset);
                io.countBS(l.dashCount, 2);
                io.sized(l.dashes, l.dashCount);
                for (double& d : l.dashes)
                    io.BD(d);
            }
        }
        if (derived())
            io.BD(pixelSize);
        io.countBL(seedCount, 128);
        io.sized(seeds, seedCount);
        for (Point2& s : seeds)
            io.RD2(s);
        for (HatchPath& p : paths)
            for (uint64_t& h : p.boundary)
                io.H(h, kSoftPointer);
    }

    template <class Io>
    void dxf(Io& io)
    {
        io.marker("AcDbHatch");
        Point3 at{0, 0, elevation};
        io.point(10, at);
        elevation = at.z;
        io.point(210, normal, kUnitZ);
        io.text(2, name);
        io.integer(70, solid);
        io.integer(71, associative);
        io.integer(91, pathCount);
        io.items(paths, pathCount, [&](HatchPath& p) { p.dxf(io, since2010); });
        io.integer(75, style);
        io.integer(76, patternType, 1);
        if (io.shows(!solid)) {
            io.angle(52, patternAngle);
            io.real(41, scale, 1);
            io.integer(77, doubled);
            io.integer(78, lineCount);
            io.items(lines, lineCount, [&](HatchLine& l) {
                io.angle(53, l.angle);
                io.real(43, l.base.x);
                io.real(44, l.base.y);
                io.real(45, l.offset.x);
                io.real(46, l.offset.y);
                io.integer(79, l.dashCount);
                io.items(l.dashes, l.dashCount, [&](double& d) { io.real(49, d); });
            });
        }
        if (io.shows(derived()))
            io.real(47, pixelSize);
        io.integer(98, seedCount);
        io.items(seeds, seedCount, [&](Point2& s) { io.point2(10, s); });
        // The DXF gives the gradient of a hatch without one when it is not the default one.
        if (io.shows(since2004 && (gradient || !hasDefaultGradient()))) {
            io.integer(450, gradient);
            io.integer(451, reserved);
            io.real(460, gradientAngle);
            io.real(461, gradientShift);
            io.integer(452, singleColor);
            io.real(462, tint);
            io.integer(453, colorCount);
            io.items(colors, colorCount, [&](HatchColor& c) {
                io.real(463, c.value);
                io.color(63, c.color);
            });
            io.text(470, gradientName);
        }
    }

private:
    static constexpr int kBlue = 5, kYellow = 2;
    static constexpr uint32_t kBlueRgb = 0x0000ff, kYellowRgb = 0xffff00;

    void defaultGradient()
    {
        colorCount = 2;
        colors.resize(2);
        colors[0].color = trueColor(kBlue, kBlueRgb);
        colors[1].value = 1;
        colors[1].color = trueColor(kYellow, kYellowRgb);
        gradientName = "LINEAR";
    }
    // A true colour of the gradient (its index is not stored).
    static bool isColor(const HatchColor& c, double value, uint32_t rgb)
    {
        return c.value == value && c.color.hasRgb && c.color.rgb == rgb && c.color.colorName.isEmpty()
               && c.color.bookName.isEmpty();
    }
    bool hasDefaultGradient() const
    {
        return !gradient && !reserved && !singleColor && gradientAngle == 0 && gradientShift == 0 && tint == 0
               && colors.size() == 2 && isColor(colors[0], 0, kBlueRgb)
               && isColor(colors[1], 1, kYellowRgb) && gradientName == "LINEAR";
    }
    static Color trueColor(int index, uint32_t rgb)
    {
        Color c;
        c.index = int16_t(index);
        c.hasRgb = true;
        c.method = 0xC2;
        c.rgb = rgb;
        return c;
    }
};

}  // namespace kit::dwg::detail::kinds
