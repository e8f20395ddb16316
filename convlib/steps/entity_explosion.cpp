// Entity explosion and replacement: complex kinds replaced by simpler entities in three passes
// over every block record. Pass 1 takes proxies, wipeouts, OLE frames, leaders, hatches,
// regions and solids, multilines and meshes; pass 2 multiline texts; pass 3 splines, ellipses,
// 3D polylines, 2D solids and 3D faces. Parts go to the end of the record that held the source.
#include "steps/entity_steps.h"

#include <vector>

#include "job/job.h"
#include "job/step_progress.h"
#include "kit/database.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/explode.h"
#include "kit/ops/matrix.h"
#include "steps/step_guard.h"

namespace {

// A multiline text longer than this, or with an inline format code, is "long".
constexpr qsizetype kLongMTextLength = 100;

struct Switches {
    const ZelTheigaConversion& j;
    int mode;

    bool pass1() const
    {
        return j.m_bExplodeProxies || j.m_bExplodeRegions || j.m_b14_ExplodeWhipeOut || j.m_b09_ExplodeLeader ||
               j.m_b09_MlineToPoly || j.m_b09_PolyNetToSolid || j.m_b02_ExplodeHatch || mode == 1;
    }
    bool pass2() const { return j.m_bExplodeMTexts || j.m_b16_ExplodeMText; }
    bool pass3() const
    {
        return j.m_bSplineToPoly || j.m_bEllipseToPoly || j.m_b09_TraceToSolid || j.m_b09_3DFaceToPoly ||
               j.m_b09_3dPolyto2D || j.m_b09_SolidToPoly || j.m_b09_PolyNetToSolid || mode == 2;
    }
};

// The list of parts of the running call, emptied before each explosion.
class Parts {
public:
    // Fills the list with the entity's explosion (into geometry when asked); whether it gave any.
    bool explode(const kit::Entity* e, bool geometry)
    {
        m_parts.clear();
        if (geometry)
            kit::explodeGeometry(e, m_parts);
        else
            kit::explode(e, m_parts);
        return !m_parts.empty();
    }
    // Appends the parts the filter keeps to the record; those it drops stay out of the drawing.
    template <class Keep> void addTo(kit::BlockTableRecord* record, Keep keep)
    {
        for (kit::Entity* part : m_parts)
            if (keep(part))
                record->appendEntity(part);
    }
    void addTo(kit::BlockTableRecord* record)
    {
        addTo(record, [](const kit::Entity*) { return true; });
    }
    const std::vector<kit::Entity*>& list() const { return m_parts; }

private:
    std::vector<kit::Entity*> m_parts;
};

// Explodes, adds every part and erases the source when it gave parts.
void replaceByParts(kit::Entity* e, kit::BlockTableRecord* record, Parts& parts, bool geometry)
{
    if (!parts.explode(e, geometry))
        return;
    parts.addTo(record);
    e->erase();
}

void pass1(const Switches& s, kit::Entity* e, kit::BlockTableRecord* record, Parts& parts)
{
    const ZelTheigaConversion& j = s.j;
    const bool forced = s.mode == 1;
    if (e->isKindOf<kit::ProxyEntity>()) {
        if (j.m_bExplodeProxies && parts.explode(e, false)) {
            parts.addTo(record);
            e->setVisible(false);  // the proxy keeps its data
        }
    } else if (e->isKindOf<kit::Wipeout>()) {
        if ((j.m_b14_ExplodeWhipeOut || forced) && parts.explode(e, true)) {
            parts.addTo(record, [](const kit::Entity* part) { return !part->isKindOf<kit::Solid>(); });
            e->erase();
        }
    } else if (e->isKindOf<kit::OleFrame>()) {
        if (forced)
            e->erase();
    } else if (e->isKindOf<kit::Leader>()) {
        if (j.m_b09_ExplodeLeader || forced)
            replaceByParts(e, record, parts, true);
    } else if (e->isKindOf<kit::Hatch>()) {
        if (j.m_b02_ExplodeHatch)
            replaceByParts(e, record, parts, false);
    } else if (e->isKindOf<kit::Region>() || e->isKindOf<kit::Solid3d>() || e->isKindOf<kit::Body>()) {
        if (j.m_bExplodeRegions)
            replaceByParts(e, record, parts, false);
    } else if (e->isKindOf<kit::Mline>()) {
        if (j.m_b09_MlineToPoly || forced)
            replaceByParts(e, record, parts, true);
    } else if (e->isKindOf<kit::SubDMesh>() || e->isKindOf<kit::PolygonMesh>() || e->isKindOf<kit::PolyFaceMesh>()) {
        if (j.m_b09_PolyNetToSolid || forced)
            replaceByParts(e, record, parts, false);
    }
}

// Whether a multiline text is exploded: every one, or with the long-only switch only those
// with a format code or more than 100 characters.
bool explodesMText(const ZelTheigaConversion& j, const kit::MText* t)
{
    if (!j.m_bExplodeLongMTextsOnly)
        return true;
    const QString contents = t->contents();
    return contents.contains(QStringLiteral("{\\")) || contents.size() > kLongMTextLength;
}

void pass2(const Switches& s, kit::Entity* e, kit::BlockTableRecord* record, Parts& parts)
{
    auto* mtext = kit::cast<kit::MText>(e);
    if (!mtext || !explodesMText(s.j, mtext) || !parts.explode(mtext, false))
        return;
    const QString style = mtext->styleName();
    for (kit::Entity* part : parts.list()) {
        record->appendEntity(part);
        auto* text = kit::cast<kit::Text>(part);
        // Texts in an "EXPLODE" style keep it: the explosion chose it on purpose.
        if (text && s.j.m_bExplodeMTexts && !text->styleName().toUpper().contains(u"EXPLODE"))
            text->setStyleName(style);
    }
    mtext->erase();
}

// A 2D polyline in the XY plane through the vertices of a 3D polyline.
void replace3dPolyline(kit::Entity* polyline3d, kit::BlockTableRecord* record)
{
    kit::Database* db = polyline3d->database();
    auto* polyline = db->create<kit::Polyline2d>();
    kit::copyCommonProperties(polyline, polyline3d);
    polyline->setClosed(kit::cast<kit::Polyline3d>(polyline3d)->isClosed());
    for (kit::Entity* sub : polyline3d->subEntities()) {
        auto* vertex = kit::cast<kit::Vertex>(sub);
        if (!vertex || vertex->isErased())
            continue;
        auto* flat = db->create<kit::Vertex2d>();
        kit::Point3d p = vertex->position();
        p.z = 0.0;
        flat->setPosition(p);
        polyline->appendVertex(flat);
        kit::copyCommonProperties(flat, vertex);
    }
    record->appendEntity(polyline);
    polyline3d->erase();
}

// The four sides of a 2D solid as lines: corners 0-1, 1-3, 3-2 and 2-0 (the kit's corner
// order runs across the solid; this is its outline).
void replaceSolid(kit::Solid* solid, kit::BlockTableRecord* record)
{
    const kit::Vector3d n = solid->getPoint(210, {0, 0, 1});
    const double z = solid->getPoint(10).z;
    kit::Point3d corners[4];
    for (int k = 0; k < 4; ++k) {
        // A triangle may leave out its fourth corner: it is the third.
        kit::Point3d c = solid->hasGroup(10 + k) ? solid->pointAt(k) : solid->pointAt(2);
        c.z = z;
        corners[k] = kit::ocsToWcs(c, n);
    }
    constexpr int kSides[4][2] = {{0, 1}, {1, 3}, {3, 2}, {2, 0}};
    kit::Database* db = solid->database();
    for (const auto& side : kSides) {
        auto* line = db->create<kit::Line>();
        kit::copyCommonProperties(line, solid);
        line->setStartPoint(corners[side[0]]);
        line->setEndPoint(corners[side[1]]);
        record->appendEntity(line);
    }
    solid->erase();
}

// The parts of a 3D face that are kept: curves and points of the plane kinds.
bool keptFacePart(const kit::Entity* part)
{
    return part->isKindOf<kit::Line>() || part->isKindOf<kit::Polyline2d>() || part->isKindOf<kit::Polyline3d>() ||
           part->isKindOf<kit::Polyline>() || part->isKindOf<kit::PointEntity>() || part->isKindOf<kit::Circle>() ||
           part->isKindOf<kit::Arc>();
}

void pass3(const Switches& s, kit::Entity* e, kit::BlockTableRecord* record, Parts& parts)
{
    const ZelTheigaConversion& j = s.j;
    if (e->isKindOf<kit::Spline>()) {
        if (j.m_bSplineToPoly)
            replaceByParts(e, record, parts, true);
    } else if (e->isKindOf<kit::Polyline3d>()) {
        if (j.m_b09_3dPolyto2D)
            replace3dPolyline(e, record);
    } else if (auto* solid = kit::cast<kit::Solid>(e)) {
        if (j.m_b09_SolidToPoly)
            replaceSolid(solid, record);
    } else if (e->isKindOf<kit::Ellipse>()) {
        if (j.m_bEllipseToPoly)
            replaceByParts(e, record, parts, true);
    } else if (e->isKindOf<kit::Face>()) {
        if ((j.m_b09_3DFaceToPoly || j.m_b09_PolyNetToSolid || s.mode == 2) && parts.explode(e, true)) {
            parts.addTo(record, keptFacePart);
            e->erase();
        }
    }
}

using PassFunction = void (*)(const Switches&, kit::Entity*, kit::BlockTableRecord*, Parts&);

// One pass over every block record; pass 2 leaves the dimension blocks alone.
void runPass(ZelTheigaConversion& job, kit::Database& db, const Switches& s, PassFunction pass, bool skipDimensionBlocks,
             Parts& parts)
{
    JobStepProgress progress(job, job.m_nEntities);
    const QString base = job.m_strStepText + QStringLiteral(": ");
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        if (skipDimensionBlocks && record->name().startsWith(u"*D"))
            continue;
        job.view().setControlText(jobdlg::StepText, base + record->name());
        job.view().repaintNow();
        // Parts appended to the record are walked as well: a spline's 3D polyline becomes 2D.
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            kit::Entity* e = it.entity();
            progress.step();
            if (e->isVisible())
                pass(s, e, record, parts);
        }
    }
    job.view().setProgressPos(100);
    job.view().repaintNow();
}

}  // namespace

bool ZelExplodeEntities(ZelTheigaConversion& job, kit::Database& db, int mode)
{
    const Switches s{job, mode};
    if (mode == 0 && !s.pass1() && !s.pass2() && !s.pass3())
        return false;
    job.m_bUserBreak = false;
    GuardDrawingStep(job, db, [&] {
        Parts parts;
        if (s.pass1())
            runPass(job, db, s, pass1, false, parts);
        if (s.pass2())
            runPass(job, db, s, pass2, true, parts);
        if (s.pass3())
            runPass(job, db, s, pass3, false, parts);
    });
    return true;
}
