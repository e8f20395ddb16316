// Texts as the outlines of their characters, and arcs, circles, ellipses and bulged polylines
// as straight segments, for simplifyDrawing.
#include <QFileInfo>
#include <QFont>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainterPath>
#include <cmath>

#include "conic.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/explode.h"
#include "kit/ops/extents.h"
#include "kit/symboltables.h"
#include "mtextparse.h"
#include "simplify_impl.h"
#include "tagutil.h"

namespace kit::ops_detail {

namespace {

// The largest angle a chord may span so that it stays within a thousandth of the radius of its
// arc: 2 acos(1 - 0.001).
const double kMaxChordAngle = 2.0 * std::acos(1.0 - 1e-3);

int chordCount(double sweep) { return std::max(1, int(std::ceil(std::fabs(sweep) / kMaxChordAngle - 1e-9))); }

// A new LWPOLYLINE with the common properties of from, in the plane of normal at elevation.
Polyline* newLwPolyline(const Entity* from, const std::vector<Polyline::Vertex>& vertices, bool closed,
                        double elevation, const Vector3d& normal, double thickness)
{
    auto* p = from->database()->create<Polyline>();
    copyCommonProperties(p, from);
    p->setVertices(vertices);
    if (closed)
        p->setClosed(true);
    if (elevation != 0.0)
        p->setElevation(elevation);
    if (thickness != 0.0)
        p->setThickness(thickness);
    if (!(cleanNormal(normal) == Vector3d{0, 0, 1}))
        p->setPoint(210, normal, "AcDbPolyline");
    return p;
}

void replaceBy(Entity* e, Entity* by, BlockTableRecord* owner)
{
    owner->appendEntity(by);
    e->erase();
}

}  // namespace

struct TextOutliner::Font {
    QFont font;
    double capHeight = 0;
};

TextOutliner::TextOutliner() : m_available(qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr) {}
TextOutliner::~TextOutliner() = default;

const TextOutliner::Font& TextOutliner::fontFor(const TextStyleTableRecord* style)
{
    if (auto it = m_fonts.constFind(style); it != m_fonts.constEnd())
        return **it;
    QString family;
    if (style) {
        if (const QString typeface = style->typeface(); !typeface.isEmpty())
            family = installedFontFamily(typeface);
        else if (isTrueTypeFontFile(style->fileName()))
            family = installedFontFamily(QFileInfo(style->fileName()).completeBaseName());
    }
    // SHX fonts and fonts that are not installed: a plain sans-serif family stands in.
    if (family.isEmpty())
        family = QFontDatabase::hasFamily(QStringLiteral("DejaVu Sans"))
                     ? QStringLiteral("DejaVu Sans")
                     : QFontDatabase::systemFont(QFontDatabase::GeneralFont).family();
    auto f = std::make_shared<Font>();
    f->font = QFont(family);
    f->font.setStyleHint(QFont::SansSerif);
    f->font.setPixelSize(200);
    const QFontMetricsF metrics(f->font);
    f->capHeight = metrics.capHeight() > 0 ? metrics.capHeight() : metrics.ascent() * 0.7;
    m_fonts.insert(style, f);
    return *f;
}

bool TextOutliner::outline(Text* t, BlockTableRecord* owner)
{
    const QString shown = plainText(t->textString());
    if (shown.trimmed().isEmpty()) {
        // A text of blanks draws nothing.
        t->erase();
        return true;
    }
    const auto* style = t->textStyleId().as<TextStyleTableRecord>();
    const Font& f = fontFor(style);
    const double advance = QFontMetricsF(f.font).horizontalAdvance(shown);
    if (!(advance > 0) || !(f.capHeight > 0))
        return false;
    // The glyphs fill the text's box: the advance runs along its baseline, the cap height up
    // its side.
    const std::array<Point3d, 4> box = textBoundingPoints(t, m_measurer);
    const Vector3d along = box[1] - box[0], up = box[3] - box[0];
    const Vector3d normal = t->normal();
    QPainterPath path;
    path.addText(QPointF(0, 0), f.font, shown);
    const QList<QPolygonF> contours = path.toSubpathPolygons();
    std::vector<Polyline::Vertex> vertices;
    for (const QPolygonF& contour : contours) {
        qsizetype n = contour.size();
        if (n >= 2 && contour.first() == contour.last())
            --n;
        if (n < 2)
            continue;
        vertices.clear();
        vertices.reserve(std::size_t(n));
        double elevation = 0;
        for (qsizetype i = 0; i < n; ++i) {
            const QPointF q = contour[i];
            const Point3d w = box[0] + along * (q.x() / advance) + up * (-q.y() / f.capHeight);
            const Point3d o = wcsToOcs(w, normal);
            elevation = o.z;
            vertices.push_back({{o.x, o.y}});
        }
        Polyline* p = newLwPolyline(t, vertices, true, elevation, normal, 0.0);
        p->setLinetype(QStringLiteral("Continuous"));
        owner->appendEntity(p);
    }
    t->erase();
    return true;
}

namespace {

// The vertices of an LWPOLYLINE with each arc segment replaced by chords; widths follow along.
std::vector<Polyline::Vertex> flattenedVertices(const std::vector<Polyline::Vertex>& v, bool closed)
{
    std::vector<Polyline::Vertex> out;
    out.reserve(v.size());
    const std::size_t segments = closed ? v.size() : v.size() - 1;
    for (std::size_t i = 0; i < v.size(); ++i) {
        Polyline::Vertex a = v[i];
        const double bulge = a.bulge;
        a.bulge = 0.0;
        out.push_back(a);
        if (i >= segments || bulge == 0.0)
            continue;
        const Polyline::Vertex& b = v[(i + 1) % v.size()];
        BulgeArc arc;
        if (!arcFromBulge(a.point, b.point, bulge, arc))
            continue;
        const int n = chordCount(arc.sweep);
        for (int k = 1; k < n; ++k) {
            const double s = double(k) / n;
            const double angle = arc.start + arc.sweep * s;
            Polyline::Vertex m;
            m.point = {arc.centre.x + arc.radius * std::cos(angle), arc.centre.y + arc.radius * std::sin(angle)};
            m.startWidth = a.startWidth + (a.endWidth - a.startWidth) * s;
            m.endWidth = a.startWidth + (a.endWidth - a.startWidth) * (double(k + 1) / n);
            out.push_back(m);
        }
        // The first chord starts at the segment's start width and the last ends at its end width.
        if (n > 1)
            out[out.size() - std::size_t(n)].endWidth = a.startWidth + (a.endWidth - a.startWidth) / n;
    }
    return out;
}

// The points of an arc of the circle from a0 counter-clockwise to a1 (radians).
void arcVertices(const Point3d& c, double r, double a0, double sweep, int n, bool last,
                 std::vector<Polyline::Vertex>& out)
{
    out.reserve(std::size_t(n) + 1);
    for (int k = 0; k < n + (last ? 1 : 0); ++k) {
        const double angle = a0 + sweep * k / n;
        out.push_back({{c.x + r * std::cos(angle), c.y + r * std::sin(angle)}});
    }
}

}  // namespace

bool flattenArcs(Entity* e, BlockTableRecord* owner)
{
    if (auto* c = cast<Circle>(e)) {
        if (!(c->radius() > 0))
            return false;
        const int n = std::max(3, chordCount(2 * kPi));
        std::vector<Polyline::Vertex> v;
        arcVertices(c->center(), c->radius(), 0.0, 2 * kPi, n, false, v);
        replaceBy(e, newLwPolyline(c, v, true, c->center().z, c->normal(), c->thickness()), owner);
        return true;
    }
    if (auto* a = cast<Arc>(e)) {
        if (!(a->radius() > 0))
            return false;
        double sweep = a->endAngle() - a->startAngle();
        while (sweep <= 0)
            sweep += 2 * kPi;
        while (sweep > 2 * kPi)
            sweep -= 2 * kPi;
        std::vector<Polyline::Vertex> v;
        arcVertices(a->center(), a->radius(), a->startAngle(), sweep, chordCount(sweep), true, v);
        replaceBy(e, newLwPolyline(a, v, false, a->center().z, a->normal(), a->thickness()), owner);
        return true;
    }
    if (e->isKindOf<Ellipse>()) {
        std::vector<Entity*> parts;
        if (explodeGeometry(e, parts) == OpStatus::NotApplicable || parts.empty())
            return false;
        for (Entity* p : parts)
            owner->appendEntity(p);
        e->erase();
        return true;
    }
    if (auto* p = cast<Polyline>(e)) {
        if (!p->hasBulges())
            return false;
        const std::vector<Polyline::Vertex> v = p->vertices();
        if (v.size() < 2)
            return false;
        p->setVertices(flattenedVertices(v, p->isClosed()));
        return true;
    }
    if (auto* p2 = cast<Polyline2d>(e)) {
        bool bulged = false;
        for (const Entity* s : p2->subEntities())
            if (auto* v = cast<Vertex2d>(s); v && !v->isErased() && v->bulge() != 0.0)
                bulged = true;
        if (!bulged)
            return false;
        // Its lines and arcs; the arcs are flattened when the walk reaches them.
        std::vector<Entity*> parts;
        return explodeToOwnerSpace(e, &parts, owner) != OpStatus::NotApplicable;
    }
    return false;
}

}  // namespace kit::ops_detail
