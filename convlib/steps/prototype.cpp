// Prototype linetypes and layers: the drawing takes over the prototype's linetype scale,
// linetype definitions and the layers the prototype uses.
#include "steps/prototype.h"

#include <numbers>

#include "job/job.h"
#include "kit/audit.h"
#include "kit/database.h"
#include "kit/error.h"
#include "kit/ops/usage.h"
#include "steps/step_guard.h"

namespace {

// The groups of a linetype's definition (after its name and flags).
bool isDefinitionCode(int code)
{
    // Every code that copyLinetype writes must be in this list, or old values would stay beside
    // the new ones. The name (2) and the flags (70) are not in it and so survive the exchange.
    switch (code) {
    case 3: case 72: case 73: case 40: case 49: case 74: case 75: case 340: case 46: case 50: case 44: case 45: case 9:
        return true;
    default:
        return false;
    }
}

// The text style a dash of the prototype refers to, as the drawing's style of the same name,
// else the drawing's STANDARD; 0 when there is neither.
uint64_t dashStyle(const kit::Database& prototype, const kit::Database& db, uint64_t prototypeStyle)
{
    const auto* style = kit::cast<kit::TextStyleTableRecord>(prototype.object(prototypeStyle));
    // A handle that leads to no text style gives 0, and copyLinetype then writes no 340 group.
    if (!style)
        return 0;
    // A handle has meaning only in its own database, so the style is matched by name.
    const kit::SymbolTable* styles = db.textStyleTable();
    kit::ObjectId id = styles->getAt(style->name());
    if (id.isNull())
        id = styles->getAt(QStringLiteral("STANDARD"));
    return id.isNull() ? 0 : id.handle();
}

void copyLinetype(const kit::Database& prototype, kit::Database& db, const kit::LinetypeTableRecord* from,
                  kit::LinetypeTableRecord* to)
{
    kit::TagList definition;
    definition.appendString(3, from->comments());
    definition.appendInt(72, from->isScaledToFit() ? 83 : 65);
    const std::vector<kit::LinetypeTableRecord::Dash> dashes = from->dashes();
    // Group 73 announces the number of dashes, so it must agree with the count of 49 groups the
    // loop adds.
    definition.appendInt(73, int64_t(dashes.size()));
    definition.appendDouble(40, from->patternLength());
    for (const kit::LinetypeTableRecord::Dash& d : dashes) {
        definition.appendDouble(49, d.length);
        definition.appendInt(74, d.complexFlags);
        // A plain dash ends with group 74. With flag 4 alone a dash gets shape number, style,
        // scale, rotation and offset; flag 2 adds the text in group 9.
        if (d.complexFlags & 6) {
            definition.appendInt(75, d.shapeNumber);
            if (const uint64_t style = dashStyle(prototype, db, d.styleHandle))
                definition.appendHandle(340, style);
            definition.appendDouble(46, d.scale);
            // The dash holds radians and group 50 takes degrees: pi / 2 becomes 90.
            definition.appendDouble(50, d.rotation * 180.0 / std::numbers::pi);
            definition.appendDouble(44, d.offset.x);
            definition.appendDouble(45, d.offset.y);
            if (d.complexFlags & 2)
                definition.appendString(9, d.text);
        }
    }
    kit::TagList& groups = to->groups();
    int begin, end;
    to->segment("AcDbLinetypeTableRecord", begin, end);
    // Walking backwards keeps the indexes still to be visited valid. Each removal also pulls end
    // back, so the insert lands at the end of the segment: bounds 10 and 20 with 6 definition
    // groups leave end at 14.
    for (int i = end - 1; i >= begin; --i)
        if (isDefinitionCode(groups.code(i))) {
            groups.remove(i, i + 1);
            --end;
        }
    groups.insert(end, definition);
}

void copyLinetypes(const kit::Database& prototype, kit::Database& db)
{
    kit::SymbolTable* linetypes = db.linetypeTable();
    for (const kit::SymbolTableRecord* r : prototype.linetypeTable()->records()) {
        const auto* from = kit::cast<kit::LinetypeTableRecord>(r);
        if (!from || from->isErased() || from->isSynthetic())
            continue;
        auto* to = linetypes->getAt(from->name()).as<kit::LinetypeTableRecord>();
        const bool added = !to;
        if (added) {
            to = db.create<kit::LinetypeTableRecord>();
            to->setString(2, from->name(), "AcDbLinetypeTableRecord");
            to->setInt(70, 0, "AcDbLinetypeTableRecord");
        }
        // A new record joins the table only once its definition is complete, so an exception in
        // copyLinetype leaves no half-built entry there.
        copyLinetype(prototype, db, from, to);
        if (added)
            linetypes->add(to);
    }
}

void copyLayer(const kit::LayerTableRecord* from, kit::LayerTableRecord* to, const kit::Database& db)
{
    to->setColor(from->color());
    const int states = 1 | 2 | 4;  // frozen, frozen in new viewports, locked
    // Only these three bits follow the prototype: own flags 17 and prototype flags 4 give (17 &
    // ~7) | 4 = 20.
    to->setInt(70, (to->flags() & ~states) | (from->flags() & states), "AcDbSymbolTableRecord");
    to->setIsOff(from->isOff());
    to->setInt(290, from->isPlottable() ? 1 : 0, "AcDbLayerTableRecord");
    to->setLineWeight(from->lineWeight());
    // The name is written only when the drawing has such a linetype; otherwise the layer keeps its
    // present one, which for a new layer is the Continuous set in copyLayers.
    const QString linetype = from->linetypeName();
    if (!linetype.isEmpty())
        if (const auto* own = db.linetypeTable()->getAt(linetype).as<kit::LinetypeTableRecord>())
            to->setString(6, own->name(), "AcDbLayerTableRecord");
}

void copyLayers(const kit::Database& prototype, kit::Database& db)
{
    // Usage is gathered from the prototype, not from the drawing, once before the loop.
    const kit::UsageData usage(prototype);
    kit::SymbolTable* layers = db.layerTable();
    for (const kit::SymbolTableRecord* r : prototype.layerTable()->records()) {
        const auto* from = kit::cast<kit::LayerTableRecord>(r);
        if (!from || from->isErased() || !usage.isInUse(from))
            continue;
        auto* to = layers->getAt(from->name()).as<kit::LayerTableRecord>();
        const bool added = !to;
        if (added) {
            to = db.create<kit::LayerTableRecord>();
            to->setName(from->name());
            to->setInt(70, 0, "AcDbSymbolTableRecord");
            to->setString(6, QStringLiteral("Continuous"), "AcDbLayerTableRecord");
        }
        copyLayer(from, to, db);
        if (added)
            layers->add(to);
    }
}

}  // namespace

bool ZelApplyPrototype(ZelTheigaConversion& job, kit::Database& prototype, kit::Database& db)
{
    try {
        // The prototype is audited as well, since the copying below reads its tables; the fixes
        // are made in the prototype object that the caller passed in.
        kit::AuditInfo audit;
        audit.setFixErrors(true);
        kit::auditDatabase(prototype, audit);
        kit::auditDatabase(db, audit);
        const QString ltscale = QStringLiteral("$LTSCALE");
        if (prototype.header().has(ltscale))
            db.header().setDouble(ltscale, prototype.header().getDouble(ltscale));
        // Linetypes go first, because copyLayer looks up each linetype in the drawing and would
        // pass over one not copied yet.
        copyLinetypes(prototype, db);
        copyLayers(prototype, db);
        kit::auditDatabase(db, audit);
        return true;
    } catch (const kit::Error& e) {
        job.m_bFailed = true;
        if (!job.m_bSilent)
            job.ShowJobMessage(QStringLiteral("%1: %2").arg(StepDrawingName(job, db), e.description()));
    } catch (...) {
        job.m_bFailed = true;
        job.ShowJobMessage(job.FixedText(u"Einlesen des Prototypes abgebrochen!", u"Operation Prototype aborted"));
    }
    return false;
}
