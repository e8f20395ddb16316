// The paper-space layouts of a drawing and the extraction of one layout into model space.
#include "kit/ops/layouts.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <QSet>

#include "kit/entities.h"
#include "kit/error.h"
#include "kit/objects.h"
#include "kit/ops/extents.h"
#include "kit/ops/matrix.h"
#include "kit/ops/transform.h"

namespace kit {

namespace {

constexpr std::string_view kViewport = "AcDbViewport";

// The viewport that stands for the sheet itself: its view is the paper space, not the model.
bool isSheetViewport(const Viewport* vp) { return vp->number() == 1; }

// The matrix that places model space as a plain top view of the viewport shows it, and the
// window of model space it shows; nullopt for views it cannot place (no view data, another view
// direction, a twist, perspective, a view height of 0).
struct ViewPlacement {
    Matrix3d modelToPaper;
    double minX, minY, maxX, maxY;  // the window in model space
    QSet<QString> frozenLayers;     // case-folded names of the layers frozen in the viewport
};

// The layers frozen in the viewport: its groups 331, before its extended data.
QSet<QString> frozenLayersOf(const Viewport* vp, const Database& db)
{
    QSet<QString> names;
    const TagList& groups = vp->groups();
    for (int i = 0; i < groups.size() && groups.code(i) < 1000; ++i)
        if (groups.code(i) == 331)
            if (const auto* layer = cast<LayerTableRecord>(db.object(groups.toHandle(i))))
                names.insert(layer->name().toCaseFolded());
    return names;
}

std::optional<ViewPlacement> placementOf(const Viewport* vp, const Database& db)
{
    if (!vp->hasGroup(45, kViewport) || !vp->hasGroup(12, kViewport))
        return std::nullopt;
    const double viewHeight = vp->viewHeight();
    const double height = vp->height();
    const double width = vp->width();
    if (!(viewHeight > 0.0) || !(height > 0.0) || !(width > 0.0))
        return std::nullopt;
    const Point3d direction = vp->getPoint(16, {0, 0, 1}, kViewport);
    if (std::fabs(direction.x) > 1e-12 || std::fabs(direction.y) > 1e-12 || !(direction.z > 0.0))
        return std::nullopt;
    if (std::fabs(vp->getDouble(51, 0.0, kViewport)) > 1e-12)
        return std::nullopt;
    // Bit 0 of the status flags: perspective.
    if (vp->getInt(90, 0, kViewport) & 1)
        return std::nullopt;
    const Point3d target = vp->getPoint(17, {}, kViewport);
    const Point2d center = vp->viewCenter();
    const double scale = height / viewHeight;
    const Point3d viewCenter{target.x + center.x, target.y + center.y, target.z};
    const Point3d paperCenter = vp->centerPoint();
    ViewPlacement p;
    p.modelToPaper = Matrix3d::translation({paperCenter.x, paperCenter.y, 0.0}) * Matrix3d::scaling(scale) *
                     Matrix3d::translation({-viewCenter.x, -viewCenter.y, -target.z});
    const double halfWidth = width / scale / 2.0, halfHeight = height / scale / 2.0;
    p.minX = viewCenter.x - halfWidth;
    p.maxX = viewCenter.x + halfWidth;
    p.minY = viewCenter.y - halfHeight;
    p.maxY = viewCenter.y + halfHeight;
    p.frozenLayers = frozenLayersOf(vp, db);
    return p;
}

bool meets(const Extents3d& e, const ViewPlacement& p)
{
    return e.isValid() && e.minPoint.x <= p.maxX && e.maxPoint.x >= p.minX && e.minPoint.y <= p.maxY &&
           e.maxPoint.y >= p.minY;
}

// The live entities of a block record, as they are now.
std::vector<Entity*> liveEntities(const BlockTableRecord* r)
{
    std::vector<Entity*> out;
    out.reserve(r->entities().size());
    for (Entity* e : r->entities())
        if (!e->isErased())
            out.push_back(e);
    return out;
}

}  // namespace

std::vector<PaperLayout> paperLayouts(const Database& db)
{
    std::vector<PaperLayout> out;
    for (SymbolTableRecord* record : db.blockTable()->records()) {
        auto* block = cast<BlockTableRecord>(record);
        if (!block || block->isErased() || !block->isPaperSpace())
            continue;
        PaperLayout layout;
        layout.block = block;
        if (const Layout* object = block->layoutId().as<Layout>(); object && !object->isErased()) {
            layout.name = object->layoutName();
            layout.tabOrder = object->tabOrder();
        }
        if (layout.name.isEmpty())
            layout.name = block->name().mid(1);
        out.push_back(layout);
    }
    std::stable_sort(out.begin(), out.end(),
                     [](const PaperLayout& a, const PaperLayout& b) { return a.tabOrder < b.tabOrder; });
    return out;
}

LayoutExtraction extractLayoutToModel(Database& db, const QString& layoutName)
{
    const std::vector<PaperLayout> layouts = paperLayouts(db);
    const auto chosen = std::find_if(layouts.begin(), layouts.end(),
                                     [&](const PaperLayout& l) { return l.name == layoutName; });
    BlockTableRecord* model = db.modelSpace();
    if (chosen == layouts.end() || !model)
        throw Error(ErrorCode::NotFound, QStringLiteral("no layout named ") + layoutName);

    LayoutExtraction result;
    const std::vector<Entity*> modelEntities = liveEntities(model);
    const std::vector<Entity*> paperEntities = liveEntities(chosen->block);

    // The views first: the model's extents are measured once, for every viewport.
    std::vector<ViewPlacement> views;
    for (Entity* e : paperEntities) {
        const auto* vp = cast<Viewport>(e);
        if (!vp || isSheetViewport(vp) || vp->getInt(68, 1, kViewport) == 0)
            continue;
        if (std::optional<ViewPlacement> p = placementOf(vp, db)) {
            views.push_back(std::move(*p));
            ++result.viewportsShown;
        } else {
            ++result.viewportsSkipped;
        }
    }
    std::vector<Extents3d> extents;
    if (!views.empty()) {
        extents.resize(modelEntities.size());
        ExtentsCalculator calculator;
        for (std::size_t i = 0; i < modelEntities.size(); ++i) {
            calculator.reset();
            calculator.addEntity(modelEntities[i]);
            extents[i] = calculator.extents();
        }
    }
    for (const ViewPlacement& view : views) {
        for (std::size_t i = 0; i < modelEntities.size(); ++i) {
            if (!meets(extents[i], view) ||
                (!view.frozenLayers.isEmpty() && view.frozenLayers.contains(modelEntities[i]->layer().toCaseFolded())))
                continue;
            Entity* copy = db.clone(modelEntities[i]);
            model->appendEntity(copy);
            // A kind the kit cannot move (ACIS data, proxies) would stay at its model place.
            if (transformBy(copy, view.modelToPaper, nullptr, model) == OpStatus::NotApplicable) {
                copy->erase();
                continue;
            }
            ++result.modelEntities;
        }
    }
    for (Entity* e : paperEntities) {
        if (cast<Viewport>(e))
            continue;
        model->appendEntity(db.clone(e));
        ++result.paperEntities;
    }

    for (Entity* e : modelEntities)
        e->erase();
    for (const PaperLayout& layout : layouts)
        for (Entity* e : liveEntities(layout.block))
            e->erase();
    if (db.header().has(QStringLiteral("$TILEMODE")))
        db.header().setInt(QStringLiteral("$TILEMODE"), 1);
    return result;
}

}  // namespace kit
