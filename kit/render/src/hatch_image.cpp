// Hatches (solid and gradient fills, pattern lines clipped to the boundary), raster images and
// wipeouts.
#include <QFileInfo>
#include <QImageReader>
#include <QLineF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>
#include <numbers>

#include "../../ops/src/curvesample.h"
#include "../../ops/src/hatchdata.h"
#include "kit/database.h"
#include "walker.h"

namespace kit::render_detail {

namespace {
// Pi in double precision; edge angles in radians are compared with 2 * kPi below.
constexpr double kPi = std::numbers::pi;
constexpr double kMinSpacing = 1.0;       // device units between pattern lines, else a fill
constexpr size_t kMaxPatternLines = 200000;  // lines and dashes of one hatch, else a fill
}  // namespace

// Gathers each boundary loop as device points in m_pts, joins the loops into one path, then fills
// that path or clips parallel lines to it. Pattern lines are built in device space, so the spacing
// and count limits are judged at the scale being drawn.
void Walker::hatch(const Entity* e, const Look& look)
{
    const auto* h = static_cast<const Hatch*>(e);
    const ops_detail::HatchGeom g = ops_detail::readHatch(h);
    const Vector3d n = g.normal;
    const double z = g.elevation;
    Vector3d x, y;
    ocsAxes(n, x, y);
    QPainterPath path;
    // Odd-even filling makes a loop inside another a hole whichever way either one runs.
    path.setFillRule(Qt::OddEvenFill);
    for (const ops_detail::HatchLoop& l : g.loops) {
        m_pts.clear();
        if (l.polyline || !l.vertices.empty()) {
            const size_t cnt = l.vertices.size();
            if (cnt == 0)
                continue;
            m_pts.push_back(m_a.map(ocsToWcs({l.vertices[0].p.x, l.vertices[0].p.y, z}, n)));
            for (size_t i = 0; i < cnt; ++i) {
                // An open polyline gets no bulge segment from its last vertex back to the first.
                // With four vertices, segments 0-1, 1-2 and 2-3 are added here and closeSubpath
                // joins 3 to 0 by a straight line.
                if (i + 1 == cnt && !l.closed)
                    break;
                const auto& a = l.vertices[i];
                const auto& b = l.vertices[(i + 1) % cnt];
                addBulge({a.p.x, a.p.y, z}, {b.p.x, b.p.y, z}, a.bulge, n);
            }
        }
        for (const ops_detail::HatchEdge& ed : l.edges) {
            switch (ed.type) {
            case 1:
                m_pts.push_back(m_a.map(ocsToWcs({ed.a.x, ed.a.y, z}, n)));
                m_pts.push_back(m_a.map(ocsToWcs({ed.b.x, ed.b.y, z}, n)));
                break;
            case 2:
            case 3: {
                double a0 = ed.start, a1 = ed.end;
                const bool full = std::fabs(a1 - a0) >= 2 * kPi - 1e-9;
                // The end is raised by whole turns until it lies past the start: 6.0 to 0.5
                // becomes 6.0 to 6.783. Equal angles therefore give a full turn.
                if (!full)
                    while (a1 <= a0)
                        a1 += 2 * kPi;
                else
                    a0 = 0, a1 = 2 * kPi;
                // Mirroring has to come after the unwrapping. A clockwise edge from 0.5 to 1.5
                // becomes -0.5 to -1.5; unwrapped afterwards, it would turn into the rest of the
                // circle.
                if (!ed.ccw)
                    a0 = -a0, a1 = -a1;  // clockwise edges keep their angles mirrored
                Vector3d u, v;
                if (ed.type == 2) {
                    u = x * ed.radius;
                    v = y * ed.radius;
                } else {
                    // For an ellipse, ed.b is a vector from the centre to the end of the major
                    // axis, not a point. The minor axis is perpendicular to it in the hatch plane:
                    // b = (3, 4) with ratio 0.5 has lengths 5 and 2.5.
                    const Vector3d maj = x * ed.b.x + y * ed.b.y;
                    u = maj;
                    v = normalized(cross(n, maj)) * (length(maj) * ed.ratio);
                }
                addEllipse(ocsToWcs({ed.a.x, ed.a.y, z}, n), u, v, a0, a1);
                break;
            }
            case 4: {
                std::vector<Point3d> ctrl;
                for (const Point2d& p : ed.points)
                    ctrl.push_back(ocsToWcs({p.x, p.y, z}, n));
                // A spline with fewer than two control points falls back to its fit points, joined
                // by straight lines.
                if (ctrl.size() >= 2) {
                    for (const Point3d& p : ops_detail::sampleSpline(ctrl, ed.knots, ed.weights, ed.degree, 16))
                        m_pts.push_back(m_a.map(p));
                } else {
                    for (const Point2d& p : ed.fit)
                        m_pts.push_back(m_a.map(ocsToWcs({p.x, p.y, z}, n)));
                }
                break;
            }
            default:
                break;
            }
        }
        // A single point bounds no area, and skipping an empty list keeps the access to m_pts[0]
        // valid.
        if (m_pts.size() < 2)
            continue;
        path.moveTo(m_pts[0]);
        for (size_t i = 1; i < m_pts.size(); ++i)
            path.lineTo(m_pts[i]);
        path.closeSubpath();
    }
    m_pts.clear();
    if (path.isEmpty())
        return;

    // The pen is changed directly on the painter, so m_penSet is cleared along with it.
    auto fill = [&] {
        m_p.setPen(Qt::NoPen);
        m_penSet = false;
        useFill(look.color);
        m_p.drawPath(path);
    };
    // A gradient is painted flat in look.color. A hatch that is neither solid nor gradient and has
    // no pattern lines draws nothing.
    const bool gradient = h->hasGroup(450) && h->getInt(450) != 0;
    if (h->isSolidFill() || gradient || g.lines.empty()) {
        if (h->isSolidFill() || gradient)
            fill();
        return;
    }

    // Pattern lines, in device space: line k of a family passes through base + k * offset.
    const QRectF bounds = path.boundingRect().intersected(m_device.adjusted(-2, -2, 2, 2));
    if (bounds.isEmpty())
        return;
    // The images of the plane's origin and unit axes. dev turns a pattern vector into device units
    // without the origin, so o is added only for points such as base.
    const QPointF o = m_a.map(ocsToWcs({0, 0, z}, n));
    const QPointF ex = m_a.map(ocsToWcs({1, 0, z}, n)) - o, ey = m_a.map(ocsToWcs({0, 1, z}, n)) - o;
    auto dev = [&](double px, double py) { return QPointF(ex * px + ey * py); };
    const QPointF corners[4] = {bounds.topLeft(), bounds.topRight(), bounds.bottomLeft(), bounds.bottomRight()};
    std::vector<QLineF> lines;
    bool dense = false;
    for (const ops_detail::PatternLine& pl : g.lines) {
        const QPointF dir = dev(std::cos(pl.angle), std::sin(pl.angle));
        // Device length of one drawing unit along this family's direction; it scales the dashes
        // further down. The negated test after it also rejects NaN.
        const double unit = std::hypot(dir.x(), dir.y());
        if (!(unit > 0))
            continue;
        const QPointF u = dir / unit, nn(-u.y(), u.x());
        const QPointF base = o + dev(pl.base.x, pl.base.y);
        const QPointF off = dev(pl.offset.x, pl.offset.y);
        // Only the part of the offset perpendicular to the line is spacing; the rest shifts each
        // line along itself, which staggers the dashes. A zero or NaN step also fails the next
        // test, before anything is divided by it.
        const double step = off.x() * nn.x() + off.y() * nn.y();
        if (!(std::fabs(step) >= kMinSpacing)) {
            dense = true;
            break;
        }
        double dmin = 1e300, dmax = -1e300;
        for (const QPointF& c : corners) {
            const double d = (c.x() - base.x()) * nn.x() + (c.y() - base.y()) * nn.y();
            dmin = std::min(dmin, d), dmax = std::max(dmax, d);
        }
        // The corner distances give the range of k that crosses the bounds. With distances -5 to
        // 42 and step 10, the quotients -0.5 and 4.2 give k from 0 to 4; taking min and max of the
        // quotients covers a negative step.
        double k0 = std::ceil(std::min(dmin / step, dmax / step)), k1 = std::floor(std::max(dmin / step, dmax / step));
        if (k1 - k0 > double(kMaxPatternLines)) {
            dense = true;
            break;
        }
        double patternLen = 0;
        for (double d : pl.dashes)
            patternLen += std::fabs(d);
        patternLen *= unit;
        // A repeat shorter than two device units is drawn as an unbroken line. This also keeps
        // patternLen above zero where it is used as a divisor.
        const bool dashed = !pl.dashes.empty() && patternLen >= 2.0;
        for (double k = k0; k <= k1; ++k) {
            const QPointF bk = base + off * k;
            double tmin = 1e300, tmax = -1e300;
            for (const QPointF& c : corners) {
                const double t = (c.x() - bk.x()) * u.x() + (c.y() - bk.y()) * u.y();
                tmin = std::min(tmin, t), tmax = std::max(tmax, t);
            }
            if (!dashed) {
                lines.emplace_back(bk + u * tmin, bk + u * tmax);
            } else {
                // Starting on a whole repeat at or before tmin ties the dashes to bk rather than
                // to the visible edge. With a repeat of 10 and tmin 23, t starts at 20.
                double t = std::floor(tmin / patternLen) * patternLen;
                while (t < tmax && lines.size() < kMaxPatternLines) {
                    for (double d : pl.dashes) {
                        const double len = std::fabs(d) * unit;
                        if (d >= 0) {
                            // Entries of zero or more draw and negative ones are gaps. A
                            // zero-length dot is drawn 0.5 units long, though t still advances by
                            // its real length.
                            const double a = std::max(t, tmin), b = std::min(t + std::max(len, 0.5), tmax);
                            if (b > a)
                                lines.emplace_back(bk + u * a, bk + u * b);
                        }
                        t += len;
                    }
                }
            }
            // The count runs over all families together, since they share the one list.
            if (lines.size() >= kMaxPatternLines) {
                dense = true;
                break;
            }
        }
        if (dense)
            break;
    }
    if (dense) {
        // Lines closer than a device dot read as a filled area.
        fill();
        return;
    }
    m_p.save();
    // The clip narrows the one already set, and the save and restore around it bring the old one
    // back.
    m_p.setClipPath(path, Qt::IntersectClip);
    Look thin = look;
    // The dashes are already cut into separate lines, so a linetype would break them up a second
    // time.
    thin.linetype = nullptr;
    m_penSet = false;
    m_fill = false;
    usePen(thin);
    m_p.drawLines(lines.data(), int(lines.size()));
    m_p.restore();
    // restore brings back the painter's earlier pen and brush, so the flags set while drawing the
    // lines no longer describe it.
    m_penSet = false;
    m_fill = false;
}

// The frame runs from the origin along the u and v vectors, each multiplied by the image size in
// that direction.
void Walker::image(const Entity* e, const Look& look)
{
    const auto* im = static_cast<const RasterImage*>(e);
    const Point3d o = im->origin();
    const Point2d size = im->imageSize();
    const Vector3d u = im->uVector(), v = im->vVector();
    const QPointF d0 = m_a.map(o), du = m_a.mapVector(u * size.x), dv = m_a.mapVector(v * size.y);
    const QPointF frame[4] = {d0, d0 + du, d0 + du + dv, d0 + dv};
    if (e->isKindOf<Wipeout>()) {
        // A wipeout hides what was drawn before it by painting its frame in the background colour.
        m_p.setPen(Qt::NoPen);
        m_penSet = false;
        useFill(m_styles.background());
        m_p.drawPolygon(frame, 4);
        return;
    }
    // Images sharing a definition read the file once. A failed load is stored as a null image too,
    // so it is not tried again for each entity.
    const uint64_t defHandle = im->imageDefId().handle();
    auto it = m_images.find(defHandle);
    if (it == m_images.end()) {
        QImage img;
        if (auto* def = im->imageDefId().as<RasterImageDef>()) {
            const QString name = def->fileName();
            // Tried in order until one can be read: the stored name, that name below the drawing's
            // folder, its bare file name in that folder, and what the host finds.
            QStringList candidates{name};
            const QString folder = QFileInfo(m_db.filename()).absolutePath();
            if (!m_db.filename().isEmpty()) {
                candidates << folder + u'/' + name;
                // Backslashes are turned round so that QFileInfo can split a Windows path on other
                // platforms: maps\site.png gives site.png.
                candidates << folder + u'/' + QFileInfo(QString(name).replace(u'\\', u'/')).fileName();
            }
            if (HostServices* hs = m_db.hostServices())
                candidates << hs->findFile(name, &m_db, FindFileHint::EmbeddedImageFile);
            for (const QString& c : candidates) {
                if (c.isEmpty() || !QFileInfo(c).isFile())
                    continue;
                QImageReader reader(c);
                reader.setAllocationLimit(512);  // megabytes
                if (reader.read(&img))
                    break;
            }
        }
        it = m_images.emplace(defHandle, img).first;
    }
    const QImage& img = it->second;
    if (img.isNull() || !(size.x > 0) || !(size.y > 0)) {
        // Without its file an image shows its frame.
        Look frameLook = look;
        frameLook.linetype = nullptr;
        usePen(frameLook);
        m_p.drawPolygon(frame, 4);
        return;
    }
    const double W = img.width(), H = img.height();
    // Pixel rows run downwards while v runs up the frame, hence the negated dv. Pixel (0, 0) lands
    // on d0 + dv and (0, H) on d0. Dividing by the file's own W and H fits it to the frame
    // whatever its resolution.
    const QTransform t(du.x() / W, du.y() / W, -dv.x() / H, -dv.y() / H, d0.x() + dv.x(), d0.y() + dv.y());
    m_p.setTransform(t);
    if (m_styles.background() != QColor() && look.color.isValid())
        m_p.drawImage(QPointF(0, 0), img);
    m_p.resetTransform();
}

}  // namespace kit::render_detail
