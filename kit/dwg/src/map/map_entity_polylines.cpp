// POLYLINE, LWPOLYLINE and MLINE, written as the groups DXF gives them (the vertices: kinds/vertex.h).
#include "checked_count.h"
#include "entity_parts.h"

namespace kit::dwg::detail {

namespace {

void polylineChildren(Mapper& m, Obj& o, int32_t owned)
{
    if (!m.r2004()) {
        const uint64_t first = o.h();
        const uint64_t last = o.h();
        m.collectChain(first, last, m.owned());
    } else {
        for (int32_t i = 0; i < owned; ++i)
            m.owned().push_back(o.h());
    }
    m.setSequenceEnd(o.h());
}

}  // namespace

void polyline(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    GroupWriter& w = m.w();
    const int type = o.info.type;
    if (type == 15) {
        const int flags = d.BS();
        const int curve = d.BS();
        const double startWidth = d.BD();
        const double endWidth = d.BD();
        const double thick = d.BT();
        const double elevation = d.BD();
        const Point3 extrusion = d.BE();
        const int32_t owned = m.r2004() ? checkedCount(d.BL(), o.s.handles(), 8) : 0;
        polylineChildren(m, o, owned);
        w.str(100, "AcDb2dPolyline");
        w.integer(66, 1);
        w.point(10, Point3{0, 0, elevation});
        thickness(w, thick);
        w.integer(70, flags);
        if (startWidth != 0)
            w.dbl(40, startWidth);
        if (endWidth != 0)
            w.dbl(41, endWidth);
        if (curve)
            w.integer(75, curve);
        normal(w, extrusion);
    } else if (type == 16) {
        const int spline = d.RC();
        const int closed = d.RC();
        const int32_t owned = m.r2004() ? checkedCount(d.BL(), o.s.handles(), 8) : 0;
        polylineChildren(m, o, owned);
        w.str(100, "AcDb3dPolyline");
        w.integer(66, 1);
        w.point(10, Point3{});
        w.integer(70, 8 | (closed & 1) | (spline ? 4 : 0));
        if (spline)
            w.integer(75, spline == 1 ? 5 : 6);
    } else if (type == 29) {
        const int vertices = d.BS();
        const int faces = d.BS();
        const int32_t owned = m.r2004() ? checkedCount(d.BL(), o.s.handles(), 8) : 0;
        polylineChildren(m, o, owned);
        w.str(100, "AcDbPolyFaceMesh");
        w.integer(66, 1);
        w.point(10, Point3{});
        w.integer(70, 64);
        w.integer(71, vertices);
        w.integer(72, faces);
    } else {
        const int flags = d.BS();
        const int curve = d.BS();
        const int mCount = d.BS();
        const int nCount = d.BS();
        const int mDensity = d.BS();
        const int nDensity = d.BS();
        const int32_t owned = m.r2004() ? checkedCount(d.BL(), o.s.handles(), 8) : 0;
        polylineChildren(m, o, owned);
        w.str(100, "AcDbPolygonMesh");
        w.integer(66, 1);
        w.point(10, Point3{});
        w.integer(70, flags | 16);
        w.integer(71, mCount);
        w.integer(72, nCount);
        w.integer(73, mDensity);
        w.integer(74, nDensity);
        w.integer(75, curve);
    }
}

void lwpolyline(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const int flags = d.BS();
    double constWidth = 0, elevation = 0, thick = 0;
    Point3 extrusion{0, 0, 1};
    if (flags & 4)
        constWidth = d.BD();
    if (flags & 8)
        elevation = d.BD();
    if (flags & 2)
        thick = d.BD();
    if (flags & 1)
        extrusion = d.BD3();
    const int32_t points = checkedCount(d.BL(), d, 2);
    int32_t bulges = 0, ids = 0, widths = 0;
    if (flags & 16)
        bulges = checkedCount(d.BL(), d, 2);
    if (m.r2010() && (flags & 1024))
        ids = checkedCount(d.BL(), d, 2);
    if (flags & 32)
        widths = checkedCount(d.BL(), d, 4);
    std::vector<Point2> p(static_cast<size_t>(points));
    for (int32_t i = 0; i < points; ++i) {
        if (!m.r2000() || i == 0) {
            p[size_t(i)] = d.RD2();
        } else {
            p[size_t(i)].x = d.DD(p[size_t(i - 1)].x);
            p[size_t(i)].y = d.DD(p[size_t(i - 1)].y);
        }
    }
    std::vector<double> b(static_cast<size_t>(bulges));
    for (double& v : b)
        v = d.BD();
    std::vector<int32_t> id(static_cast<size_t>(ids));
    for (int32_t& v : id)
        v = d.BL();
    std::vector<std::pair<double, double>> wd(static_cast<size_t>(widths));
    for (auto& v : wd) {
        v.first = d.BD();
        v.second = d.BD();
    }
    GroupWriter& w = m.w();
    w.str(100, "AcDbPolyline");
    w.integer(90, points);
    w.integer(70, ((flags & 512) ? 1 : 0) | ((flags & 256) ? 128 : 0));
    // With widths per vertex DXF writes both widths of every vertex and no constant width.
    if (widths == 0)
        w.dbl(43, constWidth);
    if (elevation != 0)
        w.dbl(38, elevation);
    thickness(w, thick);
    for (int32_t i = 0; i < points; ++i) {
        w.point(10, p[size_t(i)]);
        if (i < widths) {
            w.dbl(40, wd[size_t(i)].first);
            w.dbl(41, wd[size_t(i)].second);
        }
        if (i < bulges && b[size_t(i)] != 0)
            w.dbl(42, b[size_t(i)]);
        if (i < ids)
            w.integer(91, id[size_t(i)]);
    }
    normal(w, extrusion);
}

void mline(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    const double scale = d.BD();
    const int justification = d.RC();
    const Point3 base = d.BD3();
    const Point3 extrusion = d.BD3();
    const int openClosed = d.BS();
    const int lines = d.RC();
    const int vertices = checkedCount(d.BS(), d, 9);
    GroupWriter& w = m.w();
    // The vertices are read before the style handle is known: written into a side buffer.
    struct Vertex {
        Point3 at, direction, miter;
        std::vector<std::vector<double>> segments, fills;
    };
    std::vector<Vertex> vs(static_cast<size_t>(vertices));
    for (Vertex& v : vs) {
        v.at = d.BD3();
        v.direction = d.BD3();
        v.miter = d.BD3();
        for (int l = 0; l < lines; ++l) {
            std::vector<double> seg(size_t(checkedCount(d.BS(), d, 2)));
            for (double& x : seg)
                x = d.BD();
            std::vector<double> fill(size_t(checkedCount(d.BS(), d, 2)));
            for (double& x : fill)
                x = d.BD();
            v.segments.push_back(std::move(seg));
            v.fills.push_back(std::move(fill));
        }
    }
    const uint64_t style = o.h();
    w.str(100, "AcDbMline");
    w.str(2, m.nameOf(style));
    w.handle(340, style);
    w.dbl(40, scale);
    w.integer(70, justification);
    w.integer(71, openClosed);  // 1 vertices, 2 closed, 4/8 start/end caps suppressed
    w.integer(72, vertices);
    w.integer(73, lines);
    w.point(10, base);
    normal(w, extrusion, true);
    for (const Vertex& v : vs) {
        w.point(11, v.at);
        w.point(12, v.direction);
        w.point(13, v.miter);
        for (int l = 0; l < lines; ++l) {
            w.integer(74, int64_t(v.segments[size_t(l)].size()));
            for (double x : v.segments[size_t(l)])
                w.dbl(41, x);
            w.integer(75, int64_t(v.fills[size_t(l)].size()));
            for (double x : v.fills[size_t(l)])
                w.dbl(42, x);
        }
    }
}

}  // namespace kit::dwg::detail
