// LEADER from its DXF groups
// (the mirror of map/map_entity_dimensions.cpp).
#include <cmath>
#include <numbers>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

constexpr Point3 kZ{0, 0, 1};

std::vector<Point3> points(GroupView g, int code)
{
    std::vector<Point3> out;
    for (int k : g.all(code)) {
        Point3 p{g.at(k).d, 0, 0};
        if (k + 1 < g.end() && g.at(k + 1).code == code + 10)
            p.y = g.at(k + 1).d;
        if (k + 2 < g.end() && g.at(k + 2).code == code + 20)
            p.z = g.at(k + 2).d;
        out.push_back(p);
    }
    return out;
}

}  // namespace

int writeLeader(Writer& w, Out& o, GroupView all)
{
    const GroupView g = all.sub("AcDbLeader");
    BitWriter& d = o.d;
    std::vector<Point3> vertices = points(g, 10);
    // A hook line is a vertex of the DXF that DWG does not store: readers add it again.
    if (g.integer(75) != 0 && vertices.size() >= 3)
        vertices.erase(vertices.end() - 2);
    const uint64_t annotation = w.keptOrNull(g.handle(340));
    QByteArray styleName = g.text(3);
    const uint64_t style = w.record("DIMSTYLE", styleName.isEmpty() ? QByteArray("STANDARD") : styleName);
    // R13 and R14 keep the style's gap (DIMGAP) and arrow size (DIMASZ) in the leader too.
    const DxfObject* styleRecord = w.r2000() ? nullptr : w.object(style);
    const auto styleValue = [&](int code, double fallback) {
        return styleRecord ? GroupView(w.in(), *styleRecord).dbl(code, fallback) : fallback;
    };
    d.B(false);
    d.BS(int16_t(g.integer(73, 3)));
    d.BS(int16_t(g.integer(72)));
    d.BL(int32_t(vertices.size()));
    for (const Point3& p : vertices)
        d.BD3(p);
    d.BD3(vertices.empty() ? Point3{} : vertices.front());  // the origin: the first vertex
    d.BD3(g.point(210, kZ));
    d.BD3(g.point(211, {1, 0, 0}));
    d.BD3(g.point(212));
    if (w.version() >= Version::R14)
        d.BD3(g.point(213));
    if (!w.r2000())
        d.BD(styleValue(147, 0.625));
    if (!w.r2010()) {
        d.BD(g.dbl(40));
        d.BD(g.dbl(41));
    }
    d.B(g.integer(74) != 0);
    d.B(g.integer(71, 1) != 0);
    if (!w.r2000()) {
        d.BS(0);  // arrowhead type
        d.BD(styleValue(41, 0.18));
        d.B(false);
        d.B(true);
        d.BS(256);
        d.BS(256);  // colour
        d.B(false);
        d.B(false);
    } else {
        d.BS(0);
        d.B(false);
        d.B(false);
    }
    o.handle(HardPointer, annotation);
    o.handle(HardPointer, style);
    return 45;
}

}  // namespace kit::dwg::detail
