// MLINE, written as the groups DXF gives it.
#include "checked_count.h"
#include "entity_parts.h"

namespace kit::dwg::detail {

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
