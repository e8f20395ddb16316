// The coordinate step: move, rotate and scale the model space and the layouts, and put the
// drawing onto the XY plane.
#include "steps/entity_steps.h"

#include <initializer_list>
#include <numbers>

#include "job/job.h"
#include "kit/database.h"
#include "kit/ops/extents.h"
#include "kit/ops/transform.h"
#include "operations/polyline_generation.h"
#include "operations/polyline_steps.h"
#include "steps/step_guard.h"

namespace {

// Factors below this one (zero and negative ones among them) scale by 1.
constexpr double kSmallestFactor = 1e-7;

bool anyTransformSwitch(const ZelTheigaConversion& j)
{
    return j.m_b04_MoveX || j.m_b04_MoveY || j.m_b04_MoveZ || j.m_b04_Rotate || j.m_b04_ScaleXYZ || j.m_b04_00;
}

// The transformation of the settings: rotation about the Z axis through the origin, then the
// move (or the move of the model space's lower-left corner to the origin), then the scaling.
kit::Matrix3d settingsMatrix(const ZelTheigaConversion& j, const kit::Database& db)
{
    const kit::Vector3d move{j.m_b04_MoveX ? j.m_d04_MoveX : 0.0, j.m_b04_MoveY ? j.m_d04_MoveY : 0.0,
                             j.m_b04_MoveZ ? j.m_d04_MoveZ : 0.0};
    const double angle = j.m_b04_Rotate ? j.m_d04_Rotate * std::numbers::pi / 180.0 : 0.0;
    double factor = j.m_b04_ScaleXYZ ? j.m_d04_ScaleXYZ : 1.0;
    if (factor < kSmallestFactor)
        factor = 1.0;
    kit::Matrix3d translation = kit::Matrix3d::translation(move);
    if (j.m_b04_00) {
        // An empty model space has no corner: it is not moved.
        const kit::Extents3d extents = kit::geometricExtents(db.modelSpace());
        translation = extents.isValid() ? kit::Matrix3d::translation({-extents.minPoint.x, -extents.minPoint.y,
                                                                      -extents.minPoint.z})
                                        : kit::Matrix3d();
    }
    return kit::Matrix3d::scaling(factor) * translation * kit::Matrix3d::rotation(angle);
}

// Sets every group of the codes in [begin, end) to 0.
void zeroCodes(kit::TagList& groups, int begin, int end, std::initializer_list<int> codes)
{
    for (int i = begin; i < end; ++i) {
        for (int code : codes) {
            if (groups.code(i) == code) {
                groups.setDouble(i, 0.0);
                break;
            }
        }
    }
}

// Sets every group of the codes inside the subclass's segment to 0 (groups the entity lacks
// are not added).
void zeroGroups(kit::Object* o, std::string_view subclass, std::initializer_list<int> codes)
{
    int begin, end;
    o->segment(subclass, begin, end);
    zeroCodes(o->groups(), begin, end, codes);
}

// The same from the subclass's marker to the end of the object's own data: the subclass and
// the subclasses that follow it (a vertex keeps its position under AcDb3dPolylineVertex, a
// dimension its points 13 to 16 under the subclass of its kind). A file without subclass
// markers (R12) keeps all groups in one segment.
void zeroGroupsFrom(kit::Object* o, std::string_view subclass, std::initializer_list<int> codes)
{
    int begin, end;
    o->segment(subclass, begin, end);
    zeroCodes(o->groups(), begin, o->bodyEnd(), codes);
}

void zeroVertices(kit::Entity* e)
{
    for (kit::Entity* v : e->subEntities()) {
        if (v->isKindOf<kit::Vertex>())
            zeroGroupsFrom(v, "AcDbVertex", {30});
    }
}

// The attributes of a block reference stand where the reference stands.
void zeroAttributes(kit::Entity* e)
{
    for (kit::Entity* a : e->subEntities()) {
        if (a->isKindOf<kit::Attribute>())
            zeroGroups(a, "AcDbText", {30, 31});
    }
}

// Puts one entity onto the XY plane; the first kind it is decides.
void setZToZero(kit::Entity* e)
{
    if (e->isKindOf<kit::Line>())
        zeroGroups(e, "AcDbLine", {30, 31, 39});
    else if (e->isKindOf<kit::PointEntity>())
        zeroGroups(e, "AcDbPoint", {30, 39});
    else if (e->isKindOf<kit::Circle>() || e->isKindOf<kit::Arc>())
        zeroGroups(e, "AcDbCircle", {30, 39});
    else if (e->isKindOf<kit::MText>())
        zeroGroups(e, "AcDbMText", {30});
    else if (e->isKindOf<kit::Text>())  // the position and the alignment point
        zeroGroups(e, "AcDbText", {30, 31});
    else if (e->isKindOf<kit::Ellipse>())
        zeroGroups(e, "AcDbEllipse", {30});
    else if (e->isKindOf<kit::Hatch>())
        zeroGroups(e, "AcDbHatch", {30});
    else if (e->isKindOf<kit::Dimension>())  // its elevation: the Z of all its points
        zeroGroupsFrom(e, "AcDbDimension", {30, 31, 32, 33, 34, 35, 36});
    else if (e->isKindOf<kit::Solid>())
        zeroGroups(e, "AcDbTrace", {30, 31, 32, 33, 39});
    else if (e->isKindOf<kit::Xline>())
        zeroGroups(e, "AcDbXline", {30});
    else if (e->isKindOf<kit::Ray>())
        zeroGroups(e, "AcDbRay", {30});
    else if (e->isKindOf<kit::Polyline>())
        zeroGroups(e, "AcDbPolyline", {38, 39});
    else if (e->isKindOf<kit::Polyline3d>())
        zeroVertices(e);
    else if (e->isKindOf<kit::BlockReference>()) {
        zeroGroups(e, "AcDbBlockReference", {30});
        zeroAttributes(e);
    }
    else if (e->isKindOf<kit::Trace>())
        zeroGroups(e, "AcDbTrace", {30, 31, 32, 33, 39});
    else if (e->isKindOf<kit::Spline>())  // control points, then fit points
        zeroGroups(e, "AcDbSpline", {30, 31});
}

}  // namespace

namespace {

// The flattening that also rebuilds polylines: the kinds without a 2D form and every polyline
// exploded, the tilted circles and arcs projected, Z put to 0, and the lines and arcs joined
// into polylines again. Stops at the first part that fails.
void FlattenWithRebuiltPolylines(ZelTheigaConversion& job, kit::Database& db)
{
    ZelExplodeEntities(job, db, 1);
    if (job.m_bFailed)
        return;
    GuardDrawingStep(job, db, [&] { ZelExplodeAllPolylines(job, db, true); });
    if (job.m_bFailed)
        return;
    ZelExplodeEntities(job, db, 2);
    if (job.m_bFailed)
        return;
    ZelConvertExtrusions(job, db);
    if (job.m_bFailed)
        return;
    ZelSetZToZero(job, db);
    if (job.m_bFailed)
        return;
    GuardDrawingStep(job, db, [&] { ZelGeneratePolylines(job, db, QStringLiteral("10.0"), true); });
}

}  // namespace

void ZelMoveScaleRotate(ZelTheigaConversion& job, kit::Database& db)
{
    if (anyTransformSwitch(job)) {
        ZelTransformCoordinates(job, db);
        if (job.m_bFailed)
            return;
    }
    if (job.m_b04_xy0) {
        FlattenWithRebuiltPolylines(job, db);
        return;
    }
    if (job.m_b04_z0)
        ZelSetZToZero(job, db);
}

void ZelTransformCoordinates(ZelTheigaConversion& job, kit::Database& db)
{
    job.SetStepText(job.FixedText(u"Koordiantentransformation", u"Transformation of Coordiantes"));
    GuardDrawingStep(job, db, [&] {
        const kit::Matrix3d m = settingsMatrix(job, db);
        if (m.isIdentity())
            return;
        kit::SymbolTable* blocks = db.blockTable();
        // Records the transformation adds (copies of dimension blocks) are not entered.
        const size_t recordCount = blocks->records().size();
        for (size_t i = 0; i < recordCount; ++i) {
            auto* record = kit::cast<kit::BlockTableRecord>(blocks->records()[i]);
            if (!record || record->isErased() || !record->isLayout())
                continue;
            // Circles and arcs the matrix would turn into ellipses are appended: not entered.
            const size_t count = record->entities().size();
            for (size_t k = 0; k < count; ++k) {
                kit::Entity* e = record->entities()[k];
                if (e->isErased())
                    continue;
                kit::transformBy(e, m, nullptr, record);
                // A viewport shows the moved model space where it showed it before.
                if (auto* viewport = kit::cast<kit::Viewport>(e))
                    kit::transformViewportView(viewport, m);
            }
        }
    });
}

void ZelSetZToZero(ZelTheigaConversion& job, kit::Database& db)
{
    job.SetStepText(job.FixedText(u"Setzte Z-Koordinaten == 0.0", u"Setting of Z coordinates to 0.0"));
    GuardDrawingStep(job, db, [&] {
        for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
            auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            for (kit::Entity* e : record->entities()) {
                if (!e->isErased())
                    setZToZero(e);
            }
        }
    });
}
