// HATCH from its DXF groups: boundary paths with every edge kind, pattern lines, seed points and
// the gradient (the mirror of map/map_hatch.cpp, field by field in the same order).
#include <cmath>
#include <numbers>

#include "group_cursor.h"
#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr double kDegToRad = std::numbers::pi / 180.0;

struct Path {
    BitWriter geometry;  // the path's fields up to its boundary count
    std::vector<uint64_t> boundary;
    explicit Path(Version v) : geometry(v) {}
};

// One edge of a path (DXF group 72 read): its fields in the order of the DWG.
void edge(BitWriter& d, Cursor& c, int type, bool r2010)
{
    switch (type) {
    case 1:
        d.RD2(c.point(10));
        d.RD2(c.point(11));
        break;
    case 2:
        d.RD2(c.point(10));
        d.BD(c.dbl(40));
        d.BD(c.dbl(50) * kDegToRad);
        d.BD(c.dbl(51) * kDegToRad);
        d.B(c.integer(73, 1) != 0);
        break;
    case 3:
        d.RD2(c.point(10));
        d.RD2(c.point(11));
        d.BD(c.dbl(40));
        d.BD(c.dbl(50) * kDegToRad);
        d.BD(c.dbl(51) * kDegToRad);
        d.B(c.integer(73, 1) != 0);
        break;
    case 4: {
        const int32_t degree = int32_t(c.integer(94, 3));
        const bool rational = c.integer(73) != 0;
        const bool periodic = c.integer(74) != 0;
        const int64_t knotCount = std::max<int64_t>(0, c.integer(95));
        const int64_t controlCount = std::max<int64_t>(0, c.integer(96));
        std::vector<double> knots;
        for (int64_t k = 0; k < knotCount && c.code() == 40; ++k)
            knots.push_back(c.dbl(40));
        std::vector<Point2> controls;
        std::vector<double> weights;
        // Weights come after all control points or after each one; both are taken.
        while (int64_t(controls.size()) < controlCount && c.code() == 10) {
            controls.push_back(c.point(10));
            if (c.code() == 42)
                weights.push_back(c.dbl(42));
        }
        while (c.code() == 42)
            weights.push_back(c.dbl(42));
        d.BL(degree);
        d.B(rational);
        d.B(periodic);
        d.BL(int32_t(knots.size()));
        d.BL(int32_t(controls.size()));
        for (double v : knots)
            d.BD(v);
        for (size_t k = 0; k < controls.size(); ++k) {
            d.RD2(controls[k]);
            if (rational)
                d.BD(k < weights.size() ? weights[k] : 1.0);
        }
        // A 97 here is the fit-point count when fit points, the path's boundary count or the
        // next edge follow it; else it is the path's own boundary count.
        const bool fitData = c.code() == 97 && (c.nextCode() == 11 || c.nextCode() == 97 || c.nextCode() == 72);
        if (r2010) {
            const int64_t fitCount = fitData ? std::max<int64_t>(0, c.integer(97)) : 0;
            std::vector<Point2> fits;
            for (int64_t k = 0; k < fitCount && c.code() == 11; ++k)
                fits.push_back(c.point(11));
            d.BL(int32_t(fits.size()));
            if (!fits.empty()) {
                for (const Point2& p : fits)
                    d.RD2(p);
                d.RD2(c.point(12));
                d.RD2(c.point(13));
            }
        } else if (fitData) {
            // Fit data of a later release: the DWG of this one has no place for it.
            const int64_t fitCount = c.integer(97);
            for (int64_t k = 0; k < fitCount && c.code() == 11; ++k)
                c.point(11);
            if (fitCount > 0) {
                c.point(12);
                c.point(13);
            }
        }
        break;
    }
    default:
        break;
    }
}

}  // namespace

int writeHatch(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbHatch");
    BitWriter& d = o.d;
    Cursor c(g);
    const double elevation = g.point(10).z;
    const Point3 extrusion = g.point(210, {0, 0, 1});
    const QByteArray name = g.text(2);
    const bool solid = g.integer(70) != 0;
    const bool associative = g.integer(71) != 0;

    // The paths: from group 91 on, each starting with its flags (92).
    std::vector<Path> paths;
    bool derived = false;
    if (c.seek(91)) {
        const int64_t count = c.integer(91);
        for (int64_t p = 0; p < count && c.code() == 92; ++p) {
            paths.emplace_back(w.version());
            Path& path = paths.back();
            BitWriter& pd = path.geometry;
            const int32_t flags = int32_t(c.integer(92));
            derived = derived || (flags & 4);
            pd.BL(flags);
            if (!(flags & 2)) {
                const int64_t edges = std::max<int64_t>(0, c.integer(93));
                BitWriter body(w.version());
                int32_t written = 0;
                for (int64_t e = 0; e < edges && c.code() == 72; ++e) {
                    const int type = int(c.integer(72));
                    if (type < 1 || type > 4)
                        break;
                    body.RC(uint8_t(type));
                    edge(body, c, type, w.r2010());
                    ++written;
                }
                pd.BL(written);
                pd.append(body);
            } else {
                const bool bulges = c.integer(72) != 0;
                const bool closed = c.integer(73) != 0;
                const int64_t n = std::max<int64_t>(0, c.integer(93));
                std::vector<std::pair<Point2, double>> vertices;
                for (int64_t k = 0; k < n && c.code() == 10; ++k) {
                    const Point2 p = c.point(10);
                    vertices.emplace_back(p, c.dbl(42));
                }
                pd.B(bulges);
                pd.B(closed);
                pd.BL(int32_t(vertices.size()));
                for (const auto& [p, bulge] : vertices) {
                    pd.RD2(p);
                    if (bulges)
                        pd.BD(bulge);
                }
            }
            const int64_t boundaryCount = c.integer(97);
            for (int64_t k = 0; k < boundaryCount && c.code() == 330; ++k) {
                const uint64_t h = c.handle(330);
                if (w.written(h))
                    path.boundary.push_back(h);
            }
        }
    }
    const int style = int(g.integer(75));
    const int patternType = int(g.integer(76, 1));

    if (w.r2004()) {
        // The gradient: its groups from 450 on (all zero for a hatch without one).
        const bool gradient = g.integer(450) != 0;
        d.BL(int32_t(g.integer(450)));
        d.BL(int32_t(g.integer(451)));
        d.BD(g.dbl(460));
        d.BD(g.dbl(461));
        d.BL(int32_t(g.integer(452)));
        d.BD(g.dbl(462));
        std::vector<std::pair<double, Color>> colors;
        if (gradient) {
            const int at = g.find(453);
            for (int k = at < 0 ? g.end() : at + 1; k < g.end(); ++k) {
                const Group& x = g.at(k);
                if (x.code == 463) {
                    colors.emplace_back(x.d, Color{});
                    colors.back().second.index = 256;
                } else if (x.code == 63 && !colors.empty()) {
                    colors.back().second.index = int16_t(x.i);
                } else if (x.code == 421 && !colors.empty()) {
                    colors.back().second.hasRgb = true;
                    colors.back().second.rgb = uint32_t(x.i) & 0xffffff;
                } else if (x.code == 470) {
                    break;
                }
            }
        }
        d.BL(int32_t(colors.size()));
        for (const auto& [value, color] : colors) {
            d.BD(value);
            d.CMC(color);
        }
        w.text(o, gradient ? g.text(470) : QByteArray());
    }
    d.BD(elevation);
    d.BD3(extrusion);
    w.text(o, name);
    d.B(solid);
    d.B(associative);
    d.BL(int32_t(paths.size()));
    for (const Path& p : paths) {
        d.append(p.geometry);
        d.BL(int32_t(p.boundary.size()));
    }
    d.BS(int16_t(style));
    d.BS(int16_t(patternType));
    if (!solid) {
        d.BD(g.dbl(52) * kDegToRad);
        d.BD(g.dbl(41, 1));
        d.B(g.integer(77) != 0);
        // Pattern lines: from group 78 on, each starting with its angle (53).
        BitWriter lines(w.version());
        int16_t lineCount = 0;
        if (c.seek(78, {98, 450})) {
            const int64_t count = c.integer(78);
            for (int64_t l = 0; l < count && c.code() == 53 && lineCount < 32767; ++l) {
                lines.BD(c.dbl(53) * kDegToRad);
                const double bx = c.dbl(43), by = c.dbl(44), ox = c.dbl(45), oy = c.dbl(46);
                lines.BD2(Point2{bx, by});
                lines.BD2(Point2{ox, oy});
                const int64_t dashCount = std::max<int64_t>(0, c.integer(79));
                std::vector<double> dashes;
                for (int64_t k = 0; k < dashCount && c.code() == 49; ++k)
                    dashes.push_back(c.dbl(49));
                lines.BS(int16_t(dashes.size()));
                for (double v : dashes)
                    lines.BD(v);
                ++lineCount;
            }
        }
        d.BS(lineCount);
        d.append(lines);
    }
    if (derived)
        d.BD(g.dbl(47));
    // Seed points: from group 98 on.
    std::vector<Point2> seeds;
    if (c.seek(98, {450})) {
        const int64_t count = c.integer(98);
        for (int64_t k = 0; k < count && c.code() == 10; ++k)
            seeds.push_back(c.point(10));
    }
    d.BL(int32_t(seeds.size()));
    for (const Point2& s : seeds)
        d.RD2(s);
    for (const Path& p : paths)
        for (uint64_t h : p.boundary)
            o.handle(SoftPointer, h);
    return 78;
}

}  // namespace kit::dwg::detail
