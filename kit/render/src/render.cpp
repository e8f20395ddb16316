/*
 * Finds the space to draw, fits it into a target rectangle and has a Walker paint it. The options
 * select model space, the paper space or a named layout, and that choice goes through one lookup
 * that throws when nothing is found. An explicit window or the geometric extents then determine
 * the scale and offsets of the view, with y turned to run downwards. Images are made by running
 * the same routine on a painter opened on a QImage.
 */
#include "kit/render/render.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cmath>

#include "kit/database.h"
#include "kit/ops/extents.h"
#include "walker.h"

namespace kit::render {

namespace {

std::vector<const Layout*> layoutsInTabOrder(const Database& db)
{
    std::vector<const Layout*> out;
    const Dictionary* nod = db.namedObjectsDictionary();
    const Dictionary* dict = nod ? nod->getAt(QStringLiteral("ACAD_LAYOUT")).as<Dictionary>() : nullptr;
    if (!dict)
        return out;
    for (const auto& [key, id] : dict->entries())
        if (const auto* l = id.as<Layout>(); l && !l->isErased())
            out.push_back(l);
    // A stable sort keeps the dictionary's order for layouts with equal tab orders.
    std::stable_sort(out.begin(), out.end(), [](const Layout* a, const Layout* b) { return a->tabOrder() < b->tabOrder(); });
    return out;
}

// The block record a rendering draws; null when the layout does not exist.
const BlockTableRecord* spaceBlock(const Database& db, const RenderOptions& options)
{
    if (options.modelSpace)
        return db.modelSpace();
    // An empty layout name stands for the database's paper space; a given name takes the first
    // match in tab order, ignoring case.
    if (options.layoutName.isEmpty())
        return db.paperSpace();
    for (const Layout* l : layoutsInTabOrder(db))
        if (l->layoutName().compare(options.layoutName, Qt::CaseInsensitive) == 0)
            return l->blockTableRecordId().as<BlockTableRecord>();
    return nullptr;
}

const BlockTableRecord* requireSpace(const Database& db, const RenderOptions& options)
{
    const BlockTableRecord* r = spaceBlock(db, options);
    if (!r)
        throw Error(ErrorCode::NotFound, options.modelSpace ? QStringLiteral("The drawing has no model space")
                                                            : QStringLiteral("No layout \"%1\"").arg(options.layoutName));
    return r;
}

}  // namespace

QStringList layoutNames(const Database& db)
{
    QStringList names;
    for (const Layout* l : layoutsInTabOrder(db)) {
        const auto* r = l->blockTableRecordId().as<BlockTableRecord>();
        // The model layout is left out, since model space is chosen by options.modelSpace and not
        // by name.
        if (r && r->isModelSpace())
            continue;
        names << l->layoutName();
    }
    return names;
}

// Measures the whole space; options.window plays no part.
Extents3d spaceExtents(const Database& db, const RenderOptions& options)
{
    return geometricExtents(requireSpace(db, options));
}

RenderReport render(const Database& db, QPainter& painter, const QRectF& target, double dotsPerMm,
                    const RenderOptions& options)
{
    RenderReport report;
    // The lookup throws before the painter is touched, so a missing layout leaves its state
    // unchanged.
    const BlockTableRecord* space = requireSpace(db, options);
    const Extents3d ext = options.window ? *options.window : geometricExtents(space);

    painter.save();
    // target is in device coordinates, so a transform set by the caller must not apply.
    painter.resetTransform();
    if (options.fillBackground)
        painter.fillRect(target, options.background);
    painter.setClipRect(target, Qt::IntersectClip);
    painter.setRenderHint(QPainter::Antialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing, options.antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // With no valid extents only the background is painted, and the report stays empty.
    if (!ext.isValid()) {
        painter.restore();
        return report;
    }
    // The limit of 0.45 keeps two margins from using up the shorter side: a target of 1000 x 800
    // still leaves 280 x 80.
    const double margin = std::clamp(options.marginFraction, 0.0, 0.45) * std::min(target.width(), target.height());
    const QRectF area = target.adjusted(margin, margin, -margin, -margin);
    const double ew = ext.maxPoint.x - ext.minPoint.x, eh = ext.maxPoint.y - ext.minPoint.y;
    double scale = 1.0;
    // A fixed scale wins over fitting: 4 dots per mm at 100 units per mm gives 0.04 dots per unit.
    // Otherwise the tighter side decides, so 400 x 200 units in 800 x 600 dots gives 2. Extents
    // flat in one direction use the other.
    if (options.unitsPerMm && *options.unitsPerMm > 0)
        scale = dotsPerMm / *options.unitsPerMm;
    else if (ew > 0 && eh > 0)
        scale = std::min(area.width() / ew, area.height() / eh);
    else if (ew > 0)
        scale = area.width() / ew;
    else if (eh > 0)
        scale = area.height() / eh;
    // Extents that are a single point keep 1.0; this catches infinite, NaN and non-positive
    // results.
    if (!std::isfinite(scale) || scale <= 0)
        scale = 1.0;
    render_detail::ViewMap view;
    view.scale = scale;
    // Puts the centre of the extents on the centre of the area. The y term is added, not
    // subtracted, because device y grows downwards.
    view.ox = area.center().x() - scale * (ext.minPoint.x + ew / 2);
    view.oy = area.center().y() + scale * (ext.minPoint.y + eh / 2);

    render_detail::StyleResolver styles(db, options, dotsPerMm);
    render_detail::Walker walker(db, painter, styles, target, dotsPerMm, report);
    walker.drawSpace(space, Matrix3d(), view, !options.modelSpace);
    painter.restore();
    return report;
}

QImage renderToImage(const Database& db, const QSize& size, double dpi, const RenderOptions& options,
                     RenderReport* report)
{
    QImage img(size, QImage::Format_RGB32);
    if (img.isNull())
        throw Error(ErrorCode::LimitExceeded, QStringLiteral("An image of %1 x %2 pixels cannot be made").arg(size.width()).arg(size.height()));
    // Converts dots per inch to dots per metre: 96 becomes 3780.
    img.setDotsPerMeterX(int(std::lround(dpi / 0.0254)));
    img.setDotsPerMeterY(int(std::lround(dpi / 0.0254)));
    // A new QImage has undefined pixels. Filling it here also shows the background when
    // options.fillBackground is off.
    img.fill(options.background);
    QPainter p(&img);
    const RenderReport r = render(db, p, QRectF(0, 0, size.width(), size.height()), dpi / 25.4, options);
    p.end();
    // Overwrites the caller's report, where renderToPdf adds to it.
    if (report)
        *report = r;
    return img;
}

}  // namespace kit::render
