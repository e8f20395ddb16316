// HATCH: boundary paths with their edges, pattern lines, seed points and gradient.
#include <cmath>
#include <numbers>

#include "checked_count.h"
#include "kit/dwg/format_error.h"
#include "mapper.h"

namespace kit::dwg::detail {

namespace {

}  // namespace

void Mapper::hatch(Obj& o)
{
    BitReader& d = o.d;
    // Everything is read first (the boundary objects come from the handle stream at the end),
    // written into a side writer, then appended.
    GroupWriter& w = m_w;
    struct Gradient {
        int32_t isGradient = 0, reserved = 0, singleColor = 0;
        double angle = 0, shift = 0, tint = 0;
        std::vector<std::pair<double, Color>> colors;
        QByteArray name;
    } g;
    if (r2004()) {
        g.isGradient = d.BL();
        g.reserved = d.BL();
        g.angle = d.BD();
        g.shift = d.BD();
        g.singleColor = d.BL();
        g.tint = d.BD();
        const int32_t n = checkedCount(d.BL(), d, 8);
        for (int32_t i = 0; i < n; ++i) {
            const double value = d.BD();
            g.colors.push_back({value, cmc(o)});
        }
        g.name = text(o);
    }
    const double elevation = d.BD();
    const Point3 extrusion = d.BD3();
    const QByteArray name = text(o);
    const bool solid = d.B();
    const bool associative = d.B();
    const int32_t paths = checkedCount(d.BL(), d, 8);

    // Paths are buffered: their boundary handles come last.
    GroupWriter body{GroupWriter::Side{}};  // the path groups without the boundary handles
    std::vector<std::pair<size_t, size_t>> pieces;  // byte ranges of each path in body
    std::vector<int32_t> boundaryCounts;
    bool derived = false;
    for (int32_t p = 0; p < paths; ++p) {
        const size_t from = body.size();
        const int32_t flags = d.BL();
        derived = derived || (flags & 4);
        body.integer(92, flags);
        if (!(flags & 2)) {
            const int32_t edges = checkedCount(d.BL(), d, 8);
            body.integer(93, edges);
            for (int32_t e = 0; e < edges; ++e) {
                const int type = d.RC();
                body.integer(72, type);
                switch (type) {
                case 1:
                    body.point(10, d.RD2());
                    body.point(11, d.RD2());
                    break;
                case 2: {
                    body.point(10, d.RD2());
                    body.dbl(40, d.BD());
                    body.dbl(50, d.BD() * kRadToDeg);
                    body.dbl(51, d.BD() * kRadToDeg);
                    body.integer(73, d.B());
                    break;
                }
                case 3: {
                    body.point(10, d.RD2());
                    body.point(11, d.RD2());
                    body.dbl(40, d.BD());
                    body.dbl(50, d.BD() * kRadToDeg);
                    body.dbl(51, d.BD() * kRadToDeg);
                    body.integer(73, d.B());
                    break;
                }
                case 4: {
                    const int32_t degree = d.BL();
                    const bool rational = d.B();
                    const bool periodic = d.B();
                    const int32_t knots = checkedCount(d.BL(), d, 2);
                    const int32_t controls = checkedCount(d.BL(), d, 2);
                    body.integer(94, degree);
                    body.integer(73, rational);
                    body.integer(74, periodic);
                    body.integer(95, knots);
                    body.integer(96, controls);
                    for (int32_t k = 0; k < knots; ++k)
                        body.dbl(40, d.BD());
                    // Each control point with its weight, as DXF writers give them.
                    for (int32_t k = 0; k < controls; ++k) {
                        body.point(10, d.RD2());
                        if (rational)
                            body.dbl(42, d.BD());
                    }
                    if (r2010()) {
                        const int32_t fits = checkedCount(d.BL(), d, 2);
                        body.integer(97, fits);
                        if (fits > 0) {
                            for (int32_t k = 0; k < fits; ++k)
                                body.point(11, d.RD2());
                            body.point(12, d.RD2());
                            body.point(13, d.RD2());
                        }
                    }
                    break;
                }
                default:
                    throw FormatError(ErrorCode::BadObject, "hatch edge of type " + std::to_string(type));
                }
            }
        } else {
            const bool bulges = d.B();
            const bool closed = d.B();
            const int32_t n = checkedCount(d.BL(), d, 4);
            body.integer(72, bulges);
            body.integer(73, closed);
            body.integer(93, n);
            for (int32_t k = 0; k < n; ++k) {
                body.point(10, d.RD2());
                if (bulges)
                    body.dbl(42, d.BD());
            }
        }
        boundaryCounts.push_back(checkedCount(d.BL(), o.s.handles(), 8));
        pieces.push_back({from, body.size()});
    }
    const int style = d.BS();
    const int patternType = d.BS();
    double angle = 0, scale = 1;
    bool doubled = false;
    GroupWriter lines{GroupWriter::Side{}};
    int lineCount = 0;
    if (!solid) {
        angle = d.BD();
        scale = d.BD();
        doubled = d.B();
        lineCount = checkedCount(d.BS(), d, 8);
        for (int l = 0; l < lineCount; ++l) {
            lines.dbl(53, d.BD() * kRadToDeg);
            const Point2 base = d.BD2();
            const Point2 offset = d.BD2();
            lines.dbl(43, base.x);
            lines.dbl(44, base.y);
            lines.dbl(45, offset.x);
            lines.dbl(46, offset.y);
            const int dashes = checkedCount(d.BS(), d, 2);
            lines.integer(79, dashes);
            for (int k = 0; k < dashes; ++k)
                lines.dbl(49, d.BD());
        }
    }
    double pixel = 0;
    if (derived)
        pixel = d.BD();
    const int32_t seeds = checkedCount(d.BL(), d, 128);
    std::vector<Point2> seedPoints(static_cast<size_t>(seeds));
    for (Point2& s : seedPoints)
        s = d.RD2();

    w.str(100, "AcDbHatch");
    w.point(10, Point3{0, 0, elevation});
    w.point(210, extrusion);
    w.str(2, name);
    w.integer(70, solid);
    w.integer(71, associative);
    w.integer(91, paths);
    for (size_t p = 0; p < pieces.size(); ++p) {
        w.appendFrom(body, pieces[p].first, pieces[p].second);
        w.integer(97, boundaryCounts[p]);
        for (int32_t k = 0; k < boundaryCounts[p]; ++k)
            w.handle(330, o.h());
    }
    w.integer(75, style);
    w.integer(76, patternType);
    if (!solid) {
        w.dbl(52, angle * kRadToDeg);
        w.dbl(41, scale);
        w.integer(77, doubled);
        w.integer(78, lineCount);
        w.appendFrom(lines, 0, lines.size());
    }
    if (derived)
        w.dbl(47, pixel);
    w.integer(98, seeds);
    for (const Point2& s : seedPoints)
        w.point(10, s);
    if (r2004() && g.isGradient) {
        w.integer(450, g.isGradient);
        w.integer(451, g.reserved);
        w.dbl(460, g.angle);
        w.dbl(461, g.shift);
        w.integer(452, g.singleColor);
        w.dbl(462, g.tint);
        w.integer(453, int64_t(g.colors.size()));
        for (const auto& [value, c] : g.colors) {
            w.dbl(463, value);
            color(c, 63, 421, 0, true);
        }
        w.str(470, g.name);
    }
}

}  // namespace kit::dwg::detail
