// LEADER, written as the groups DXF gives them.
#include <algorithm>
#include <cmath>

#include "checked_count.h"
#include "entity_parts.h"
#include "kind_reading.h"
#include "../kinds/mtext.h"
#include "kit/dwg/format_error.h"

namespace kit::dwg::detail {

namespace {

// The extents (width, height) of the MTEXT a leader annotates, or nothing.
std::optional<std::pair<double, double>> annotationExtents(Mapper& m, uint64_t annotation)
{
    const std::optional<ObjectInfo> info = m.infoOf(annotation);
    if (!info || info->type != 44)
        return std::nullopt;
    try {
        Obj a(m.file(), *info);
        kinds::MTextFields t;
        readMTextFields(m, a, t);
        return std::make_pair(t.extentsWidth, t.extentsHeight);
    } catch (const FormatError&) {
        return std::nullopt;
    }
}

}  // namespace

void leader(Mapper& m, Obj& o)
{
    BitReader& d = o.d;
    d.B();
    const int annotationType = d.BS();
    const int pathType = d.BS();
    const int32_t n = checkedCount(d.BL(), d, 3);
    std::vector<Point3> points(static_cast<size_t>(n));
    for (Point3& p : points)
        p = d.BD3();
    d.BD3();  // origin of the annotation's plane
    const Point3 extrusion = d.BD3();
    const Point3 xDirection = d.BD3();
    const Point3 blockOffset = d.BD3();
    Point3 annotationOffset;
    if (m.version() >= Version::R14)
        annotationOffset = d.BD3();
    if (!m.r2000())
        d.BD();  // DIMGAP
    // The annotation's box: stored up to R2007, taken from the annotation from R2010.
    double boxHeight = 0, boxWidth = 0;
    if (!m.r2010()) {
        boxHeight = d.BD();
        boxWidth = d.BD();
    }
    const bool hookSameDirection = d.B();
    const bool arrowhead = d.B();
    if (!m.r2000()) {
        d.BS();
        d.BD();
        d.B();
        d.B();
        d.BS();
        d.BS();
        d.B();
        d.B();
    } else {
        d.BS();
        d.B();
        d.B();
    }
    const uint64_t annotation = o.h();
    const uint64_t style = o.h();
    if (m.r2010() && annotation)
        if (const auto e = annotationExtents(m, annotation)) {
            boxWidth = e->first;
            boxHeight = e->second;
        }
    // A leader ending at a text by a slanted segment gets a hook line: a horizontal piece of
    // the arrow size leading into the text, which DXF holds as one more vertex.
    bool hookline = false;
    if (annotationType == 0 && annotation && n >= 2) {
        const Point3& a = points[size_t(n - 2)];
        const Point3& b = points[size_t(n - 1)];
        const double dx = b.x - a.x, dy = b.y - a.y, dz = b.z - a.z;
        const double along = dx * xDirection.x + dy * xDirection.y + dz * xDirection.z;
        const double length = std::sqrt(dx * dx + dy * dy + dz * dz);
        hookline = length > 0 && std::abs(std::abs(along) - length) > 1e-9 * std::max(1.0, length);
    }
    if (hookline) {
        // The arrow size and the overall scale of the style, or of the leader's own overrides.
        const std::vector<ExtendedItem> x = extendedData(m, o.info, "ACAD");
        const double arrow = extendedValue(x, "DSTYLE", 41).value_or(m.dimStyleValue(style, 41, 0.18));
        const double scale = extendedValue(x, "DSTYLE", 40).value_or(m.dimStyleValue(style, 40, 1.0));
        const double size = arrow * (scale > 0 ? scale : 1.0);
        const double sign = hookSameDirection ? 1.0 : -1.0;
        const Point3 end = points.back();
        if (size > 0)
            points.insert(points.end() - 1, Point3{end.x + sign * size * xDirection.x, end.y + sign * size * xDirection.y,
                                                   end.z + sign * size * xDirection.z});
        else
            hookline = false;
    }
    GroupWriter& w = m.w();
    w.str(100, "AcDbLeader");
    w.str(3, m.nameOf(style));
    w.integer(71, arrowhead);
    w.integer(72, pathType);
    w.integer(73, annotationType);
    w.integer(74, hookSameDirection);
    w.integer(75, hookline);
    w.dbl(40, boxHeight);
    w.dbl(41, boxWidth);
    w.integer(76, int64_t(points.size()));
    for (const Point3& p : points)
        w.point(10, p);
    if (annotation)
        w.handle(340, annotation);
    normal(w, extrusion, true);
    w.point(211, xDirection);
    w.point(212, blockOffset);
    w.point(213, annotationOffset);
}

}  // namespace kit::dwg::detail
