// Clip boundaries and dimension associations from their DXF groups (the mirror of
// map/map_assoc.cpp).
#include <vector>

#include "writer.h"

namespace kit::dwg::detail {

namespace {

double number(const Group& x) { return x.type == ValueType::Double ? x.d : double(x.i); }

// Walks a subclass's groups in order by index.
struct Walk {
    GroupView g;
    int k;
    explicit Walk(GroupView view) : g(view), k(view.begin()) {}
    bool at(int code) const { return k < g.end() && g.at(k).code == code; }
    double dbl(int code, double def = 0) { return at(code) ? number(g.at(k++)) : def; }
    int64_t integer(int code, int64_t def = 0) { return at(code) ? int64_t(number(g.at(k++))) : def; }
    uint64_t handle(int code) { return at(code) ? g.at(k++).h : 0; }
    QByteArray text(int code) { return at(code) ? unescapedText(g.at(k++).text) : QByteArray(); }
    Point3 point(int code)
    {
        Point3 p;
        p.x = dbl(code);
        p.y = dbl(code + 10);
        p.z = dbl(code + 20);
        return p;
    }
};

int spatialFilter(Writer& w, Out& o, GroupView all)
{
    Walk c(all.sub("AcDbSpatialFilter"));
    BitWriter& d = o.d;
    c.integer(70);  // the count: the points follow
    std::vector<Point2> points;
    while (c.at(10)) {
        const Point3 p = c.point(10);
        points.push_back({p.x, p.y});
    }
    d.BS(int16_t(points.size()));
    for (const Point2& p : points)
        d.RD2(p);
    d.BD3(c.point(210));
    d.BD3(c.point(11));
    d.BS(int16_t(c.integer(71)));
    const int front = int(c.integer(72));
    d.BS(int16_t(front));
    if (front)
        d.BD(c.dbl(40));
    const int back = int(c.integer(73));
    d.BS(int16_t(back));
    if (back)
        d.BD(c.dbl(41));
    // Two 3x4 matrices (the identity where groups are missing).
    for (int i = 0; i < 24; ++i)
        d.BD(c.dbl(40, i % 12 == 0 || i % 12 == 5 || i % 12 == 10 ? 1.0 : 0.0));
    return w.classType("SPATIAL_FILTER");
}

// The references of an associative dimension, each ending with its last-point flag (75).
int dimAssoc(Writer& w, Out& o, GroupView all)
{
    Walk c(all.sub("AcDbDimAssoc"));
    BitWriter& d = o.d;
    o.handle(SoftPointer, w.keptOrNull(c.handle(330)));
    d.BL(int32_t(c.integer(90)));
    d.B(c.integer(70) != 0);
    d.RC(uint8_t(c.integer(71)));
    auto handles = [&](int code, bool longCount) {
        std::vector<uint64_t> list;
        while (c.at(code))
            list.push_back(c.handle(code));
        if (longCount)
            d.BL(int32_t(list.size()));
        else
            d.BS(int16_t(list.size()));
        for (uint64_t h : list)
            o.handle(SoftPointer, w.keptOrNull(h));
        return list.size();
    };
    auto texts = [&](int code) {
        std::vector<QByteArray> list;
        while (c.at(code))
            list.push_back(c.text(code));
        d.BS(int16_t(list.size()));
        for (const QByteArray& t : list)
            w.text(o, t);
    };
    while (c.at(1)) {
        w.text(o, c.text(1));
        const int osnap = int(c.integer(72));
        d.RC(uint8_t(osnap));
        const size_t xrefs = handles(331, false);
        if (osnap != 0 && xrefs > 0) {
            d.BS(int16_t(c.integer(73)));
            d.BL(int32_t(c.integer(91)));
            texts(301);
        }
        d.BD(c.dbl(40));
        d.BD3(c.point(10));
        if (osnap == 6 || osnap == 11) {
            handles(332, true);
            d.BS(int16_t(c.integer(74)));
            d.BL(int32_t(c.integer(92)));
            texts(302);
        }
        d.B(c.integer(75) != 0);
    }
    return w.classType("DIMASSOC");
}

}  // namespace

int writeAssocObject(Writer& w, Out& o, std::string_view kind, GroupView all)
{
    if (kind == "SPATIAL_FILTER")
        return spatialFilter(w, o, all);
    if (kind == "DIMASSOC")
        return dimAssoc(w, o, all);
    return -1;
}

}  // namespace kit::dwg::detail
