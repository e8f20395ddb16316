/*
 * Draws the entities of a block, and whatever is nested in them, through a QPainter in device
 * coordinates. drawSpace() sets the view, entity() resolves layer and look, and dispatch() picks a
 * drawing routine by class; references, dimensions and viewports go back into drawEntities() with
 * a new matrix. Curves are mapped through m_a into the shared buffer m_pts, which stroke() or
 * wideSegments() draws and empties. m_a belongs to the entity being dispatched and is overwritten
 * by nested ones. The painter's pen and brush are mirrored in members, so code that sets them
 * directly must update or invalidate those.
 */
#include "walker.h"

#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>
#include <numbers>

#include "../../ops/src/conic.h"
#include "../../ops/src/curvesample.h"
#include "../../ops/src/tagutil.h"
#include "../../ops/src/transform_impl.h"
#include "kit/database.h"
#include "kit/ops/services.h"

namespace kit::render_detail {

namespace {
constexpr double kPi = std::numbers::pi;
constexpr int kMaxDepth = 64;      // nesting of block references
constexpr double kFlatness = 0.2;  // device units a chord may stray from its curve
}  // namespace

// Joins the entity's matrix and the view into one 2 x 4 map. The z row of the matrix is dropped,
// which projects along the z axis, and the y row is negated because device y grows downwards.
Affine Affine::of(const ViewMap& v, const Matrix3d& m)
{
    Affine r;
    for (int c = 0; c < 4; ++c) {
        r.a[0][c] = v.scale * m(0, c);
        r.a[1][c] = -v.scale * m(1, c);
    }
    // The view's offset is already in device units, so it is added after scaling and to the
    // translation column alone.
    r.a[0][3] += v.ox;
    r.a[1][3] += v.oy;
    return r;
}

// The square root of the area factor of the xy part, which is the geometric mean of the two
// scales: 2 across and 8 up gives 4. Mirroring does not matter because of fabs(), and a plane seen
// edge-on gives 0.
double Affine::scale() const
{
    return std::sqrt(std::fabs(a[0][0] * a[1][1] - a[0][1] * a[1][0]));
}

Walker::Walker(const Database& db, QPainter& painter, StyleResolver& styles, const QRectF& device, double dotsPerMm,
               render::RenderReport& report)
    : m_db(db), m_p(painter), m_styles(styles), m_device(device), m_dotsPerMm(dotsPerMm), m_report(report)
{
    m_pts.reserve(1024);
}

Walker::~Walker() = default;

void Walker::drawSpace(const BlockTableRecord* r, const Matrix3d& m, const ViewMap& view, bool layout)
{
    // Must be set before any entity is drawn, since dispatch() builds m_a from it.
    m_view = view;
    m_layout = layout;
    const std::vector<Entity*> order = drawOrder(r);
    // A default Inherited stands for having no parent reference. Depth 0 together with m_layout is
    // what lets dispatch() draw viewports.
    drawEntities(order, m, Inherited{}, 0, false);
}

void Walker::drawEntities(const std::vector<Entity*>& list, const Matrix3d& m, const Inherited& in, int depth,
                          bool inBlock)
{
    for (const Entity* e : list) {
        if (e->isErased())
            continue;
        entity(e, m, in, depth, inBlock);
    }
}

void Walker::entity(const Entity* e, const Matrix3d& m, const Inherited& in, int depth, bool inBlock)
{
    // Errors are caught per entity, so a damaged one costs only itself and the rest of the list is
    // still drawn.
    try {
        const EntityProps p = readProps(e);
        const LayerInfo* layer = m_styles.visibleLayer(p, in);
        if (!layer) {
            // A reference on a layer that is only switched off still shows the entities of its
            // block that lie on other layers.
            if (e->isKindOf<BlockReference>())
                if (const LayerInfo* off = m_styles.offLayer(p, in))
                    reference(e, p, off, m, in, depth);
            return;
        }
        const Look look = m_styles.look(p, layer, in);
        dispatch(e, p, look, layer, m, in, depth, inBlock);
    } catch (const Error& err) {
        ++m_report.failed;
        // The count in failed goes on, but the messages stop at 20 so that a badly damaged drawing
        // does not flood the report.
        if (m_report.errors.size() < 20)
            m_report.errors << QStringLiteral("%1 %2: %3").arg(QLatin1StringView(e->dxfName()), e->handleText(), err.description());
    } catch (const std::exception& err) {
        ++m_report.failed;
        if (m_report.errors.size() < 20)
            m_report.errors << QStringLiteral("%1 %2: %3").arg(QLatin1StringView(e->dxfName()), e->handleText(),
                                                               QString::fromLocal8Bit(err.what()));
    }
}

void Walker::dispatch(const Entity* e, const EntityProps& p, const Look& look, const LayerInfo* layer,
                      const Matrix3d& m, const Inherited& in, int depth, bool inBlock)
{
    // Set anew for each entity. A nested drawEntities() call replaces it, so a routine that needs
    // m_a has to use it before descending.
    m_a = Affine::of(m_view, m);
    const ClassInfo* k = e->isA();
    ++m_report.drawn;
    if (k->isDerivedFrom(BlockReference::desc())) {
        // A reference is not counted as drawn itself; the entities of its block are counted one by
        // one as they come through here.
        --m_report.drawn;
        reference(e, p, layer, m, in, depth);
    } else if (k->isDerivedFrom(Dimension::desc())) {
        const auto* d = static_cast<const Dimension*>(e);
        auto* btr = d->dimBlockId().as<BlockTableRecord>();
        // A missing block or one nested too deep is passed as null, which is not entered, so both
        // end up as skipped below.
        const BlockPathEntry entry(m_path, btr && depth < kMaxDepth ? btr : nullptr);
        if (!entry.entered()) {
            ++m_report.skipped, --m_report.drawn;
            return;
        }
        const Inherited inner = m_styles.inherit(p, layer, in);
        // The dimension's block is laid into the plane given by its normal before the outer matrix
        // applies.
        const Matrix3d placed = m * Matrix3d::planeToWorld(d->normal());
        drawEntities(btr->entities(), placed, inner, depth + 1, true);
    } else if (k == Line::desc()) {
        usePen(look), line(e);
    } else if (k == PointEntity::desc()) {
        point(e, look);
    } else if (k == Circle::desc()) {
        usePen(look), circle(e);
    } else if (k == Arc::desc()) {
        usePen(look), arc(e);
    } else if (k == Ellipse::desc()) {
        usePen(look), ellipse(e);
    } else if (k == Spline::desc()) {
        usePen(look), spline(e);
    } else if (k == Polyline::desc()) {
        lwpolyline(e, look);
    } else if (k == Polyline2d::desc()) {
        polyline2d(e, look);
    } else if (k == Polyline3d::desc()) {
        usePen(look), polyline3d(e);
    } else if (k == PolygonMesh::desc()) {
        usePen(look), polygonMesh(e);
    } else if (k == PolyFaceMesh::desc()) {
        usePen(look), polyfaceMesh(e);
    } else if (k == Solid::desc() || k == Trace::desc()) {
        solid(e, look);
    } else if (k == Face::desc()) {
        usePen(look), face(e);
    } else if (k == Xline::desc() || k == Ray::desc()) {
        usePen(look), infiniteLine(e, k == Ray::desc());
    } else if (k == Leader::desc()) {
        usePen(look), leader(e);
    } else if (k == Mline::desc()) {
        usePen(look), mline(e);
    } else if (k->isDerivedFrom(Text::desc())) {
        // Tested with isDerivedFrom() so that attributes and attribute definitions come here as
        // well; text() tells them apart.
        text(e, look, inBlock);
    } else if (k == MText::desc()) {
        mtext(e, look);
    } else if (k == Hatch::desc()) {
        hatch(e, look);
    } else if (k->isDerivedFrom(RasterImage::desc())) {
        image(e, look);
    } else if (k == Viewport::desc()) {
        // Viewports are drawn at the top level of a layout and nowhere else. m_inViewport keeps
        // one from being opened inside another.
        if (m_layout && depth == 0 && !m_inViewport)
            viewport(e, look);
    } else {
        // Takes back the count made before the type was known, so an unsupported class shows as
        // skipped and not as drawn.
        ++m_report.skipped, --m_report.drawn;
    }
}

// ---- pens -----------------------------------------------------------------------------------

void Walker::usePen(const Look& look)
{
    // A brush left from a filled entity would otherwise fill closed shapes that are meant as
    // outlines.
    noFill();
    const double devScale = m_a.scale();
    double patternScale = 0;
    const LinetypeInfo* lt = look.linetype;
    if (lt && !lt->continuous()) {
        // Turns drawing units into device units. A pattern 0.5 long at 10 device units per drawing
        // unit repeats every 5 and is kept; at 5 per unit it repeats every 2.5 and is drawn solid.
        patternScale = look.linetypeScale * devScale;
        // Patterns finer than a few device units read as a continuous line.
        if (!(lt->length * patternScale >= 4.0) || !std::isfinite(patternScale))
            lt = nullptr, patternScale = 0;
    } else {
        lt = nullptr;
    }
    const QRgb rgb = look.color.rgba();
    // The pattern scale is compared too, because the same linetype at another scale needs other
    // dash lengths. Long runs of alike entities then leave the painter's pen alone.
    if (m_penSet && rgb == m_penColor && look.widthPx == m_penWidth && lt == m_penLinetype && patternScale == m_penPatternScale)
        return;
    QPen pen(look.color);
    pen.setWidthF(look.widthPx);
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    if (lt) {
        // Qt's pattern alternates dash and space in units of the pen width, starting with a
        // dash; a pattern that starts with a space starts later into the rotated pattern.
        const double unit = std::max(1.0, look.widthPx);
        QList<qreal> dashes;
        bool wantDash = true;
        double lead = 0;
        bool leading = true;
        for (double len : lt->pattern) {
            const double px = std::fabs(len) * patternScale / unit;
            const bool dash = len >= 0;
            // Qt multiplies the entries by the pen width, hence the division by unit: a 12 pixel
            // dash of a 4 pixel pen is stored as 3. A dot has length 0 and is raised to half a
            // pixel so that it shows.
            const double v = dash ? std::max(px, 0.5 / unit) : px;
            if (leading && !dash) {
                lead += v;
                continue;
            }
            leading = false;
            if (dash == wantDash) {
                dashes << v;
                wantDash = !wantDash;
            } else if (!dashes.isEmpty()) {
                // Two neighbours of the same kind are joined to keep the alternation: 2, 1, -1
                // becomes a dash of 3 and a gap of 1.
                dashes.last() += v;
            }
        }
        if (lead > 0) {
            if (wantDash)
                dashes << 0.0001 << lead;  // keep the alternation
            else
                dashes.last() += lead;
            wantDash = true;
        }
        // Qt wants an even number of entries, so a pattern that ends with a dash gets a gap too
        // small to see.
        if (!wantDash)
            dashes << 0.0001;
        if (dashes.size() >= 2) {
            pen.setDashPattern(dashes);
            if (lead > 0) {
                double total = 0;
                for (double d : dashes)
                    total += d;
                pen.setDashOffset(total - lead);
            }
        }
    }
    // The cached fields below have to describe exactly this pen, as the early return above relies
    // on them.
    m_p.setPen(pen);
    m_penColor = rgb;
    m_penWidth = look.widthPx;
    m_penLinetype = lt;
    m_penPatternScale = patternScale;
    m_penSet = true;
}

// Brush counterpart of usePen(): the painter is touched only when the colour changes or no fill is
// set. Call it after usePen(), which clears the fill.
void Walker::useFill(const QColor& c)
{
    if (m_fill && m_fillColor == c.rgba())
        return;
    m_p.setBrush(c);
    m_fill = true;
    m_fillColor = c.rgba();
}

void Walker::noFill()
{
    if (!m_fill)
        return;
    m_p.setBrush(Qt::NoBrush);
    m_fill = false;
}

// ---- point buffer ---------------------------------------------------------------------------

void Walker::addEllipse(const Point3d& c, const Vector3d& u, const Vector3d& v, double a0, double a1, bool first)
{
    // Points are c + u cos t + v sin t. An affine map keeps that form, so mapping the centre and
    // the two axis vectors once is enough, even for tilted or unevenly scaled circles.
    const QPointF dc = m_a.map(c), du = m_a.mapVector(u), dv = m_a.mapVector(v);
    const double r = std::max(std::hypot(du.x(), du.y()), std::hypot(dv.x(), dv.y()));
    // The angle whose chord strays from a circle of radius r by just kFlatness. For r = 100 it is
    // about 0.1265, so a full turn takes 50 chords. At a radius of kFlatness or less the acos()
    // formula is no longer used.
    double step = r > kFlatness ? 2.0 * std::acos(1.0 - kFlatness / r) : kPi / 2;
    // Keeps at least 8 chords in a full turn, so small circles stay round, and at most 4096 for
    // huge ones.
    step = std::clamp(step, 2 * kPi / 4096, kPi / 4);
    const double sweep = a1 - a0;
    const int n = std::clamp(int(std::ceil(std::fabs(sweep) / step)), 1, 4096);
    // With first false the start point is left out, because the previous segment has already put
    // it into the buffer.
    for (int i = first ? 0 : 1; i <= n; ++i) {
        // Computed from i and not by adding steps, so rounding errors do not pile up along the
        // curve.
        const double t = a0 + sweep * i / n;
        const double ct = std::cos(t), st = std::sin(t);
        m_pts.emplace_back(dc.x() + du.x() * ct + dv.x() * st, dc.y() + du.y() * ct + dv.y() * st);
    }
}

// Appends the segment from p0 (already in the buffer) to p1; points in the plane's OCS.
void Walker::addBulge(const Point3d& p0, const Point3d& p1, double bulge, const Vector3d& normal)
{
    ops_detail::BulgeArc arc;
    // A straight segment, or a bulge for which no arc can be found, adds its end point alone.
    if (bulge == 0.0 || !ops_detail::arcFromBulge({p0.x, p0.y}, {p1.x, p1.y}, bulge, arc)) {
        m_pts.push_back(m_a.map(ocsToWcs(p1, normal)));
        return;
    }
    Vector3d x, y;
    ocsAxes(normal, x, y);
    // The arc is built in the plane's own axes and lifted by ocsToWcs(). p0.z serves as the
    // elevation of the whole arc. A negative sweep is fine, since addEllipse() takes the chord
    // count from its absolute value.
    addEllipse(ocsToWcs({arc.centre.x, arc.centre.y, p0.z}, normal), x * arc.radius, y * arc.radius, arc.start,
               arc.start + arc.sweep, false);
}

void Walker::stroke(bool closed)
{
    // Draws the buffer and leaves it empty. An empty buffer draws nothing, so callers need not
    // check for entities without vertices.
    if (m_pts.empty())
        return;
    // Two points are not closed, as that would only run back over the same line.
    if (closed && m_pts.size() > 2)
        m_pts.push_back(m_pts.front());
    // A polyline of one point has no segment to draw, so it is drawn as a dot.
    if (m_pts.size() == 1)
        m_p.drawPoint(m_pts.front());
    else
        m_p.drawPolyline(m_pts.data(), int(m_pts.size()));
    m_pts.clear();
}

// ---- curves ---------------------------------------------------------------------------------

void Walker::line(const Entity* e)
{
    const auto* l = static_cast<const Line*>(e);
    m_pts.clear();
    m_pts.push_back(m_a.map(l->startPoint()));
    m_pts.push_back(m_a.map(l->endPoint()));
    stroke(false);
}

void Walker::point(const Entity* e, const Look& look)
{
    Look dot = look;
    // A point is at least one device unit wide and ignores the linetype, as a pattern has no
    // length to run along.
    dot.widthPx = std::max(look.widthPx, 1.0);
    dot.linetype = nullptr;
    usePen(dot);
    m_p.drawPoint(m_a.map(static_cast<const PointEntity*>(e)->position()));
}

void Walker::circle(const Entity* e)
{
    const auto* c = static_cast<const Circle*>(e);
    Vector3d x, y;
    ocsAxes(c->normal(), x, y);
    m_pts.clear();
    // The full turn ends on its starting point, so the stroke is not closed again.
    addEllipse(ocsToWcs(c->center(), c->normal()), x * c->radius(), y * c->radius(), 0, 2 * kPi);
    stroke(false);
}

void Walker::arc(const Entity* e)
{
    const auto* a = static_cast<const Arc*>(e);
    Vector3d x, y;
    ocsAxes(a->normal(), x, y);
    double a0 = a->startAngle(), a1 = a->endAngle();
    // Makes the arc run counter-clockwise from start to end: 350 to 10 degrees becomes 350 to 370.
    // Equal angles give a full turn.
    while (a1 <= a0)
        a1 += 2 * kPi;
    m_pts.clear();
    addEllipse(ocsToWcs(a->center(), a->normal()), x * a->radius(), y * a->radius(), a0, a1);
    stroke(false);
}

void Walker::ellipse(const Entity* e)
{
    const auto* el = static_cast<const Ellipse*>(e);
    const Vector3d maj = el->majorAxis();
    // The minor axis is not stored. It stands at right angles to the normal and the major axis,
    // with the major length times the ratio: a major axis 10 long and a ratio of 0.3 give 3.
    const Vector3d minor = normalized(cross(normalized(el->normal()), maj)) * (length(maj) * el->radiusRatio());
    double a = el->startParam(), b = el->endParam();
    while (b <= a)
        b += 2 * kPi;
    // A closed ellipse is drawn from 0 to a full turn whatever the stored parameters were adjusted
    // to.
    if (el->isClosed())
        a = 0, b = 2 * kPi;
    m_pts.clear();
    addEllipse(el->center(), maj, minor, a, b);
    stroke(false);
}

void Walker::spline(const Entity* e)
{
    const auto* s = static_cast<const Spline*>(e);
    const std::vector<Point3d> ctrl = s->controlPoints();
    m_pts.clear();
    // Control points win when there are at least two. Otherwise the fit points are joined by
    // straight lines.
    if (ctrl.size() >= 2) {
        for (const Point3d& p : ops_detail::sampleSpline(ctrl, s->knots(), s->weights(), s->degree(), 16))
            m_pts.push_back(m_a.map(p));
    } else {
        for (const Point3d& p : s->fitPoints())
            m_pts.push_back(m_a.map(p));
    }
    stroke(false);
}

void Walker::lwpolyline(const Entity* e, const Look& look)
{
    int b, end;
    e->segment("AcDbPolyline", b, end);
    // Reads the raw groups in one pass. Group 10 starts a vertex, and the 40, 41 and 42 that
    // follow belong to the latest one; those met before any vertex are ignored.
    const TagList& t = e->groups();
    double constWidth = 0, elevation = 0;
    Vector3d normal{0, 0, 1};
    bool closed = false;
    m_verts.clear();
    for (int i = b; i < end; ++i) {
        switch (t.code(i)) {
        case 10: {
            Vert v{t.toDouble(i), 0, 0, 0, 0};
            if (i + 1 < end && t.code(i + 1) == 20)
                v.y = t.toDouble(++i);
            m_verts.push_back(v);
            break;
        }
        case 40:
            if (!m_verts.empty())
                m_verts.back().w0 = t.toDouble(i);
            break;
        case 41:
            if (!m_verts.empty())
                m_verts.back().w1 = t.toDouble(i);
            break;
        case 42:
            if (!m_verts.empty())
                m_verts.back().bulge = t.toDouble(i);
            break;
        case 43:
            constWidth = t.toDouble(i);
            break;
        case 38:
            elevation = t.toDouble(i);
            break;
        case 70:
            closed = t.toInt(i) & 1;
            break;
        case 210: {
            int next;
            normal = ops_detail::readPointAt(t, i, end, next);
            // The loop adds one itself, so i is left on the last group of the point.
            i = next - 1;
            break;
        }
        default:
            break;
        }
    }
    if (m_verts.empty())
        return;
    bool varying = false;
    for (Vert& v : m_verts) {
        // A vertex without widths of its own takes the constant width. Only if some vertex then
        // still differs from it is the slower path with one quadrilateral per chord needed.
        if (v.w0 == 0 && v.w1 == 0 && constWidth > 0)
            v.w0 = v.w1 = constWidth;
        varying |= v.w0 != constWidth || v.w1 != constWidth;
    }
    const size_t n = m_verts.size();
    // A closed polyline has one segment more, from the last vertex back to the first, which the
    // modulo below provides.
    const size_t segs = closed ? n : n - 1;
    m_pts.clear();
    m_w0.clear();
    m_w1.clear();
    m_pts.push_back(m_a.map(ocsToWcs({m_verts[0].x, m_verts[0].y, elevation}, normal)));
    const double s = m_a.scale();
    for (size_t i = 0; i < segs; ++i) {
        const Vert& v0 = m_verts[i];
        const Vert& v1 = m_verts[(i + 1) % n];
        const size_t before = m_pts.size();
        addBulge({v0.x, v0.y, elevation}, {v1.x, v1.y, elevation}, v0.bulge, normal);
        if (varying) {
            // Widths run linearly along the segment's points.
            const size_t added = m_pts.size() - before;
            // One start and one end width per added point, so m_w0 and m_w1 keep one entry less
            // than m_pts. A width going from 0 to 4 over four chords gives starts 0, 1, 2, 3 and
            // ends 1, 2, 3, 4, each times the device scale.
            for (size_t k = 0; k < added; ++k) {
                const double f0 = double(k) / double(added), f1 = double(k + 1) / double(added);
                m_w0.push_back((v0.w0 + (v0.w1 - v0.w0) * f0) * s);
                m_w1.push_back((v0.w0 + (v0.w1 - v0.w0) * f1) * s);
            }
        }
    }
    if (varying) {
        wideSegments(m_w0, m_w1, false, look);
        return;
    }
    Look wide = look;
    if (constWidth > 0) {
        const double px = constWidth * s;
        wide.widthPx = std::max(px, look.widthPx);
        // A constant width is drawn with one thick pen, with flat ends and mitred corners and
        // without the linetype. It is never thinner than the entity's lineweight.
        QPen pen(look.color, wide.widthPx, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
        noFill();
        m_p.setPen(pen);
        // This pen's caps and joins are not among the cached fields, so the cache is dropped to
        // make the next usePen() set a full pen.
        m_penSet = false;
        stroke(closed);
        return;
    }
    usePen(look);
    if (closed && m_pts.size() > 2)
        m_pts.pop_back();  // the closing segment's end is the first point
    stroke(closed);
}

void Walker::polyline2d(const Entity* e, const Look& look)
{
    const auto* pl = static_cast<const Polyline2d*>(e);
    // The class alone does not settle the shape. These flags send 3D polylines and meshes to their
    // own routines before the vertices are read as 2D.
    const int flags = pl->flags();
    if (flags & 8) {  // a 3D polyline written as POLYLINE
        usePen(look);
        polyline3d(e);
        return;
    }
    if (flags & 16) {
        usePen(look);
        polygonMesh(e);
        return;
    }
    if (flags & 64) {
        usePen(look);
        polyfaceMesh(e);
        return;
    }
    const Vector3d normal = pl->normal();
    const double z = pl->elevation();
    const double dw0 = pl->defaultStartWidth(), dw1 = pl->defaultEndWidth();
    m_verts.clear();
    for (const Entity* v : pl->subEntities()) {
        if (v->isErased() || !v->isKindOf<Vertex>())
            continue;
        const int vf = int(v->getInt(70));
        if (vf & 16)  // spline frame control points are not drawn
            continue;
        const Point3d p = v->getPoint(10);
        // A vertex without its own widths takes the polyline's default start and end width; a
        // missing bulge means a straight segment.
        m_verts.push_back({p.x, p.y, v->getDouble(40, dw0), v->getDouble(41, dw1), v->getDouble(42)});
    }
    if (m_verts.empty())
        return;
    bool wide = false;
    // One vertex with a width is enough to draw the whole polyline as filled pieces, where
    // segments of width 0 come out one device unit wide.
    for (const Vert& v : m_verts)
        wide |= v.w0 > 0 || v.w1 > 0;
    const bool closed = pl->isClosed();
    const size_t n = m_verts.size();
    const size_t segs = closed ? n : n - 1;
    const double s = m_a.scale();
    m_pts.clear();
    m_w0.clear();
    m_w1.clear();
    m_pts.push_back(m_a.map(ocsToWcs({m_verts[0].x, m_verts[0].y, z}, normal)));
    for (size_t i = 0; i < segs; ++i) {
        const Vert& v0 = m_verts[i];
        const Vert& v1 = m_verts[(i + 1) % n];
        const size_t before = m_pts.size();
        addBulge({v0.x, v0.y, z}, {v1.x, v1.y, z}, v0.bulge, normal);
        if (wide) {
            const size_t added = m_pts.size() - before;
            for (size_t k = 0; k < added; ++k) {
                const double f0 = double(k) / double(added), f1 = double(k + 1) / double(added);
                m_w0.push_back((v0.w0 + (v0.w1 - v0.w0) * f0) * s);
                m_w1.push_back((v0.w0 + (v0.w1 - v0.w0) * f1) * s);
            }
        }
    }
    if (wide) {
        wideSegments(m_w0, m_w1, false, look);
        return;
    }
    usePen(look);
    // Not closed here, because the closing segment was already added by the loop above.
    stroke(false);
}

// Fills a quadrilateral per buffered segment, with the start and end widths of each.
void Walker::wideSegments(const std::vector<double>& w0, const std::vector<double>& w1, bool, const Look& look)
{
    // Set behind the cache's back, hence the reset of m_penSet. Without an outline the pieces have
    // exactly the widths given.
    m_p.setPen(Qt::NoPen);
    m_penSet = false;
    useFill(look.color);
    QPointF quad[4];
    // The buffer must hold at least one point, as size() - 1 would wrap around on an empty one.
    // The callers put the first vertex in before anything else.
    const size_t segs = std::min(w0.size(), m_pts.size() - 1);
    for (size_t i = 0; i < segs; ++i) {
        const QPointF a = m_pts[i], b = m_pts[i + 1];
        const QPointF d = b - a;
        const double len = std::hypot(d.x(), d.y());
        // A segment without length has no direction to set the width off from.
        if (len <= 0)
            continue;
        const QPointF nrm(-d.y() / len, d.x() / len);
        // Half widths, with at least one device unit in full. From (0,0) to (10,0) with widths 4
        // and 2 the corners are (0,2), (10,1), (10,-1) and (0,-2).
        const double h0 = std::max(w0[i], 1.0) / 2, h1 = std::max(w1[i], 1.0) / 2;
        quad[0] = a + nrm * h0;
        quad[1] = b + nrm * h1;
        quad[2] = b - nrm * h1;
        quad[3] = a - nrm * h0;
        m_p.drawPolygon(quad, 4);
    }
    m_pts.clear();
}

void Walker::polyline3d(const Entity* e)
{
    m_pts.clear();
    // Vertices with flag 16 are control points of a spline frame and are not on the drawn line.
    // Flag 1 of the polyline itself closes it.
    for (const Entity* v : e->subEntities())
        if (!v->isErased() && v->isKindOf<Vertex>() && !(v->getInt(70) & 16))
            m_pts.push_back(m_a.map(v->getPoint(10)));
    stroke(e->getInt(70) & 1);
}

void Walker::polygonMesh(const Entity* e)
{
    const int m = int(e->getInt(71)), n = int(e->getInt(72));
    std::vector<QPointF> grid;
    for (const Entity* v : e->subEntities())
        if (!v->isErased() && v->isKindOf<Vertex>())
            grid.push_back(m_a.map(v->getPoint(10)));
    // If the stated size does not fit the vertices found, they are joined in order as one line.
    // The product is formed in size_t so that large counts do not overflow int.
    if (m <= 0 || n <= 0 || size_t(m) * size_t(n) > grid.size()) {
        m_pts = grid;
        stroke(false);
        return;
    }
    const int flags = int(e->getInt(70));
    for (int i = 0; i < m; ++i) {
        // Vertices lie row after row, n to a row: in a mesh of 3 by 4, row 2 and column 1 is
        // vertex 9. Flag 32 closes the rows and flag 1 the columns.
        m_pts.assign(grid.begin() + i * n, grid.begin() + (i + 1) * n);
        stroke(flags & 32);
    }
    for (int j = 0; j < n; ++j) {
        m_pts.clear();
        for (int i = 0; i < m; ++i)
            m_pts.push_back(grid[size_t(i * n + j)]);
        stroke(flags & 1);
    }
}

void Walker::polyfaceMesh(const Entity* e)
{
    std::vector<QPointF> verts;
    std::vector<const Entity*> faces;
    for (const Entity* v : e->subEntities()) {
        if (v->isErased() || !v->isKindOf<Vertex>())
            continue;
        const int f = int(v->getInt(70));
        // Flag 64 marks a position and 128 without 64 a face. Positions are kept in file order
        // because the faces refer to them by number, so they are all gathered before any face is
        // drawn.
        if ((f & 64) || !(f & 128) || !v->isKindOf<FaceRecord>())
            verts.push_back(m_a.map(v->getPoint(10)));
        if ((f & 128) && !(f & 64))
            faces.push_back(v);
    }
    for (const Entity* f : faces) {
        int idx[4];
        int cnt = 0;
        for (int k = 0; k < 4; ++k) {
            const int i = int(f->getInt(71 + k));
            // A 0 means that the corner is absent, as in a triangle.
            if (i != 0)
                idx[cnt++] = i;
        }
        for (int k = 0; k < cnt; ++k) {
            // Numbers count from 1, and a negative one hides the edge that starts there. For 1, 2,
            // -3, 0 the edges 1-2 and 2-3 are drawn and 3-1 is not.
            const int i0 = idx[k], i1 = idx[(k + 1) % cnt];
            if (i0 < 0)  // an invisible edge
                continue;
            const size_t a = size_t(std::abs(i0) - 1), b = size_t(std::abs(i1) - 1);
            // A number beyond the positions found drops its edge and leaves the rest of the face.
            if (a < verts.size() && b < verts.size())
                m_p.drawLine(verts[a], verts[b]);
        }
    }
}

void Walker::solid(const Entity* e, const Look& look)
{
    const Vector3d n = e->getPoint(210, {0, 0, 1});
    const double z = e->getPoint(10).z;
    Point3d c[4];
    for (int k = 0; k < 4; ++k) {
        // A missing fourth corner repeats the third, which turns the shape into a triangle. All
        // corners take the z of the first, as they lie in one plane of the entity's coordinate
        // system.
        Point3d p = e->getPoint(10 + k, e->getPoint(10 + (k == 3 ? 2 : k)));
        p.z = z;
        c[k] = ocsToWcs(p, n);
    }
    // Corners are stored in zigzag order, so the last two are swapped; taken as stored, a
    // rectangle would be filled as a bow tie.
    const QPointF poly[4] = {m_a.map(c[0]), m_a.map(c[1]), m_a.map(c[3]), m_a.map(c[2])};
    Look hair = look;
    hair.linetype = nullptr;
    hair.widthPx = 0;
    // usePen() clears the fill, so it has to come before useFill(). The thin outline keeps a solid
    // visible when it is too narrow to cover a device dot.
    usePen(hair);
    useFill(look.color);
    m_p.drawPolygon(poly, 4);
}

void Walker::face(const Entity* e)
{
    const auto* f = static_cast<const Face*>(e);
    const int hidden = f->invisibleEdges();
    QPointF c[4];
    for (int k = 0; k < 4; ++k)
        c[k] = m_a.map(f->vertexAt(k));
    for (int k = 0; k < 4; ++k)
        if (!(hidden & (1 << k)))
            m_p.drawLine(c[k], c[(k + 1) % 4]);
}

void Walker::infiniteLine(const Entity* e, bool ray)
{
    const Point3d base = e->getPoint(10, {}, ray ? "AcDbRay" : "AcDbXline");
    const Vector3d dir = e->getPoint(11, {}, ray ? "AcDbRay" : "AcDbXline");
    const QPointF p = m_a.map(base), d = m_a.mapVector(dir);
    // The direction points straight along the view, so the line has no extent on the device.
    if (d.x() == 0 && d.y() == 0)
        return;
    // Clip the parametric line p + t d to the device rectangle (Liang-Barsky).
    double t0 = ray ? 0.0 : -1e300, t1 = 1e300;
    // The margin of 2 puts the cut ends just outside the visible area.
    const QRectF r = m_device.adjusted(-2, -2, 2, 2);
    // One entry per side: left, right, top, bottom. With the rectangle from -2 to 102, p = (50,50)
    // and d = (10,0), the left side gives t = -5.2 and the right side 5.2. A ray begins at t = 0
    // instead.
    const double pd[4] = {-d.x(), d.x(), -d.y(), d.y()};
    const double q[4] = {p.x() - r.left(), r.right() - p.x(), p.y() - r.top(), r.bottom() - p.y()};
    for (int i = 0; i < 4; ++i) {
        if (pd[i] == 0) {
            // The line runs parallel to this side and lies outside it, so no part can be visible.
            if (q[i] < 0)
                return;
            continue;
        }
        const double t = q[i] / pd[i];
        // A negative value means that the line enters across this side, which raises the start;
        // otherwise it leaves there, which lowers the end.
        if (pd[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    if (t0 > t1)
        return;
    m_p.drawLine(p + d * t0, p + d * t1);
}

void Walker::leader(const Entity* e)
{
    m_pts.clear();
    for (const Point3d& p : static_cast<const Leader*>(e)->vertices())
        m_pts.push_back(m_a.map(p));
    stroke(false);
}

void Walker::mline(const Entity* e)
{
    int b, end;
    e->segment("AcDbMline", b, end);
    const TagList& t = e->groups();
    const int ie = t.find(73, b, end);
    const int elements = ie < 0 ? 0 : int(t.toInt(ie));
    const bool closed = e->getInt(71, 0, "AcDbMline") & 2;
    // Without elements there is nothing to draw, and the upper bound keeps a damaged count from
    // asking for a huge list.
    if (elements <= 0 || elements > 16)
        return;
    // Per vertex: position 11, direction 12, miter 13, then per element 74 n, 41 x n, 75 m, 42 x m.
    std::vector<std::vector<QPointF>> lines(static_cast<size_t>(elements));
    for (int i = b; i < end;) {
        if (t.code(i) != 11) {
            ++i;
            continue;
        }
        int next;
        const Point3d pos = ops_detail::readPointAt(t, i, end, next);
        i = next;
        Vector3d miter{};
        // The direction is read just to step past it; the offsets run along the miter.
        if (i < end && t.code(i) == 12)
            ops_detail::readPointAt(t, i, end, next), i = next;
        if (i < end && t.code(i) == 13)
            miter = ops_detail::readPointAt(t, i, end, next), i = next;
        // Each element gets a point at this vertex even if its parameters are absent, in which
        // case its offset is 0. That keeps the lines in step while data lasts.
        for (int el = 0; el < elements && i < end; ++el) {
            double offset = 0;
            if (t.code(i) == 74) {
                int params = int(t.toInt(i++));
                bool first = true;
                while (params-- > 0 && i < end && t.code(i) == 41) {
                    // The first parameter is the element's distance along the miter; the others
                    // are stepped over.
                    if (first)
                        offset = t.toDouble(i), first = false;
                    ++i;
                }
            }
            if (i < end && t.code(i) == 75) {
                int fills = int(t.toInt(i++));
                while (fills-- > 0 && i < end && t.code(i) == 42)
                    ++i;
            }
            // For a vertex at (0,0), a miter of (0,1) and offsets 0.5 and -0.5, the two lines pass
            // through (0,0.5) and (0,-0.5).
            lines[size_t(el)].push_back(m_a.map(pos + miter * offset));
        }
    }
    for (auto& l : lines) {
        m_pts = l;
        stroke(closed);
    }
}

// ---- references and viewports ---------------------------------------------------------------

void Walker::reference(const Entity* e, const EntityProps& p, const LayerInfo* layer, const Matrix3d& m,
                       const Inherited& in, int depth)
{
    const auto* r = static_cast<const BlockReference*>(e);
    auto* btr = r->blockTableRecord().as<BlockTableRecord>();
    // The look handed down is resolved against the outer one, so ByBlock settings carry through
    // several levels of nesting.
    const Inherited inner = m_styles.inherit(p, layer, in);
    // A block that contains itself is drawn once: the reference inside it is skipped.
    const BlockPathEntry entry(m_path, btr && depth < kMaxDepth && !btr->isLayout() ? btr : nullptr);
    if (entry.entered()) {
        int cols = 1, rows = 1;
        if (auto* mi = cast<MInsertBlock>(r)) {
            // A count of zero or less still draws one copy, and the upper bound limits what a
            // damaged count can cost.
            cols = std::clamp(mi->columns(), 1, 10000);
            rows = std::clamp(mi->rows(), 1, 10000);
        }
        for (int row = 0; row < rows; ++row)
            for (int col = 0; col < cols; ++col)
                drawEntities(btr->entities(), m * ops_detail::blockTransform(r, col, row), inner, depth + 1, true);
    } else {
        ++m_report.skipped;
    }
    // Attributes are placed in the space of the reference and not in its block, so they get the
    // outer matrix and the outer inheritance. They are drawn even when the block itself was
    // skipped.
    for (const Entity* a : r->subEntities()) {
        if (a->isErased() || !a->isKindOf<Attribute>())
            continue;
        entity(a, m, in, depth, false);
    }
}

void Walker::viewport(const Entity* e, const Look& look)
{
    const auto* vp = static_cast<const Viewport*>(e);
    // The layout's own viewport (number 1) is the sheet; a viewport that is off shows nothing.
    if (vp->number() == 1 || e->getInt(68, 1, "AcDbViewport") == 0 || (e->getInt(90, 0, "AcDbViewport") & 0x20000))
        return;
    const Point3d c = vp->centerPoint();
    const double w = vp->width(), h = vp->height(), vh = vp->viewHeight();
    // The height of the view is a divisor below, and an empty frame would show nothing. The
    // negated tests reject NaN as well.
    if (!(w > 0) || !(h > 0) || !(vh > 0))
        return;
    const Point2d viewCentre = vp->viewCenter();
    const Point3d target = e->getPoint(17, {}, "AcDbViewport");
    Vector3d dir = e->getPoint(16, {0, 0, 1}, "AcDbViewport");
    if (length(dir) == 0)
        dir = {0, 0, 1};
    const double twist = e->getDouble(51, 0.0, "AcDbViewport") * kDegToRad;
    // Paper units per model unit: a frame 100 high that shows 400 of the model gives 0.25, so a
    // line of 8 is 2 long on the sheet.
    const double s = h / vh;
    // Model to paper: to the view's plane, around the view centre, scaled into the frame.
    Matrix3d toView = Matrix3d::planeToWorld(dir);
    Matrix3d inv = toView;
    // The axes are of unit length and at right angles, so swapping rows and columns gives the
    // inverse.
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            inv(i, j) = toView(j, i);
    // The factors apply from right to left. Seen from above without twist, with the target at the
    // origin, view centre (10,5), frame centre (100,80) and scale 0.25, the model point (18,5)
    // moves to (8,0), then (2,0), and lands at (102,80).
    const Matrix3d m = Matrix3d::translation({c.x, c.y, 0}) * Matrix3d::scaling(s) * Matrix3d::rotation(twist)
                     * Matrix3d::translation({-viewCentre.x, -viewCentre.y, 0}) * inv
                     * Matrix3d::translation({-target.x, -target.y, -target.z});
    // Layers frozen in this viewport.
    std::unordered_set<const LayerTableRecord*> frozen;
    int b, end;
    e->segment("AcDbViewport", b, end);
    const TagList& t = e->groups();
    for (int i = b; i < end; ++i)
        if (t.code(i) == 341)
            if (auto* l = m_db.getObjectId(t.toHandle(i)).as<LayerTableRecord>())
                frozen.insert(l);
    // m_a still maps the sheet here; the model's entities will overwrite it. The corners are
    // normalized because the flipped y axis puts the lower left one at the bottom of the device.
    const QPointF a = m_a.map({c.x - w / 2, c.y - h / 2, 0}), bb = m_a.map({c.x + w / 2, c.y + h / 2, 0});
    const QRectF clip = QRectF(a, bb).normalized();
    // The frame, on the viewport's layer.
    usePen(look);
    m_p.drawRect(clip);
    // The clip must end with this viewport, so it is set between save() and restore().
    m_p.save();
    m_p.setClipRect(clip, Qt::IntersectClip);
    m_penSet = false;
    m_fill = false;
    // The frozen layers are state of the shared resolver: they have to be set before the model is
    // drawn and cleared again afterwards, or they would hide layers on the sheet.
    m_styles.setViewportFrozen(std::move(frozen));
    m_inViewport = true;
    const bool wasLayout = m_layout;
    m_layout = false;
    const ViewMap view = m_view;
    // m carries the model to the sheet and m_view the sheet to the device, so the view stays as it
    // is. A fresh Inherited is passed because the viewport's look does not reach the model.
    if (const BlockTableRecord* ms = m_db.modelSpace())
        drawEntities(drawOrder(ms), m, Inherited{}, 1, false);
    m_view = view;
    m_layout = wasLayout;
    m_inViewport = false;
    m_styles.setViewportFrozen({});
    m_p.restore();
    // restore() brought back the pen and brush of before, so the cached pen no longer holds. There
    // was no brush at save(), as usePen() had cleared it, which matches m_fill.
    m_penSet = false;
    m_fill = false;
}

}  // namespace kit::render_detail
