// The rule filter's rows from the drawing, and the object under test loaded from a layer record,
// a text-style record or an entity.
#include "rules/rule_application.h"

#include "analysis/lineweight_table.h"
#include "kit/database.h"
#include "kit/entities.h"
#include "kit/ops/usage.h"
#include "kit/ops/xref.h"
#include "kit/symboltables.h"

namespace {

// The kinds rules reach, tested in this order: the first class an entity is (or derives from)
// gives its code. Attribute definitions come before texts and attributes are texts.
struct KindRow {
    // Held as a function and called during the lookup, so building the table does not call into
    // the kit.
    const kit::ClassInfo* (*desc)();
    int kind;
};

// KindSolidHatch and KindXref have no row, because they depend on the entity's data and not on its
// class; PrepareEntity derives them from KindHatch and KindInsert. A class placed after one it
// derives from would never be reached.
const KindRow kKindRows[] = {
    {&kit::Line::desc, KindLine},
    {&kit::Polyline::desc, KindPolyline},
    {&kit::Polyline2d::desc, Kind2dPolyline},
    {&kit::Circle::desc, KindCircle},
    {&kit::Arc::desc, KindArc},
    {&kit::PointEntity::desc, KindPoint},
    {&kit::Solid::desc, KindSolid},
    {&kit::Shape::desc, KindShape},
    {&kit::Trace::desc, KindTrace},
    {&kit::Spline::desc, KindSpline},
    {&kit::Leader::desc, KindLeader},
    {&kit::Polyline3d::desc, Kind3dPolyline},
    {&kit::Xline::desc, KindXline},
    {&kit::Ray::desc, KindRay},
    {&kit::ProxyEntity::desc, KindProxy},
    {&kit::Region::desc, KindRegion},
    {&kit::Viewport::desc, KindViewport},
    {&kit::Face::desc, KindFace},
    {&kit::Vertex::desc, KindVertex},
    {&kit::RasterImage::desc, KindImage},
    {&kit::PolygonMesh::desc, KindPolygonMesh},
    {&kit::PolyFaceMesh::desc, KindPolyFaceMesh},
    {&kit::Solid3d::desc, Kind3dSolid},
    {&kit::Body::desc, KindBody},
    {&kit::Mline::desc, KindMline},
    {&kit::Ellipse::desc, KindEllipse},
    {&kit::Dimension::desc, KindDimension},
    {&kit::Hatch::desc, KindHatch},
    {&kit::SequenceEnd::desc, KindSequenceEnd},
    {&kit::AttributeDefinition::desc, KindAttributeDefinition},
    {&kit::Text::desc, KindText},
    {&kit::MText::desc, KindMText},
    {&kit::ArcAlignedText::desc, KindArcAlignedText},
    {&kit::BlockBegin::desc, KindBlockBegin},
    {&kit::BlockEnd::desc, KindBlockEnd},
    {&kit::BlockReference::desc, KindInsert},
};

// Gives rows and objects under test the same name for an unset linetype, so a rule on CONTINUOUS
// can find both.
QString LinetypeOrContinuous(const QString& name)
{
    return name.isEmpty() ? QStringLiteral("CONTINUOUS") : name;
}

// A polyline width as the preparation counts it: 0 unless 0 < w < 10000.
double CountedWidth(double w)
{
    // Both bounds are exclusive: 0.5 stays 0.5, while -1, 0 and 10000 all give 0.
    return w > 0.0 && w < 10000.0 ? w : 0.0;
}

}  // namespace

CdxlRuleApplication::CdxlRuleApplication(CdxlConversionFilter& filter, kit::Database& db) : m_filter(filter), m_db(db) {}

// Defined here, where usage.h is included: the header only forward-declares kit::UsageData, and
// unique_ptr needs the complete type to delete it.
CdxlRuleApplication::~CdxlRuleApplication() = default;

// Answers from the last computed usage even after UsageChanged was called; only RefreshUsage
// brings the answer up to date.
bool CdxlRuleApplication::IsInUse(const kit::SymbolTableRecord* record)
{
    if (!m_pUsage)
        RefreshUsage();
    return m_pUsage->isInUse(record);
}

void CdxlRuleApplication::RefreshUsage()
{
    // Cheap to call repeatedly: the drawing is gone through again only when there is no result yet
    // or UsageChanged marked it stale.
    if (m_pUsage && !m_bUsageStale)
        return;
    m_pUsage = std::make_unique<kit::UsageData>(m_db);
    m_bUsageStale = false;
}

void CdxlRuleApplication::ApplyNameChanges()
{
    // Without renames the computed usage and the layer rows remain valid, so neither is dropped.
    if (m_renames.IsEmpty())
        return;
    m_renames.Apply(m_db);
    // The users now carry the new names: usage by name is computed anew.
    m_pUsage.reset();
    // The rows hold layer names, linetype names and the in-use state, and a rename can touch each
    // of these.
    m_bLayerRowsStale = true;
}

// Rows ----------------------------------------------------------------------------------------

int CdxlRuleApplication::RefreshLayerList()
{
    m_bLayerRowsStale = false;
    m_filter.ClearLayerRows();
    int count = 0;
    for (const kit::SymbolTableRecord* r : m_db.layerTable()->records()) {
        const auto* layer = kit::cast<kit::LayerTableRecord>(r);
        if (!layer || layer->isErased())
            continue;
        ++count;
        // The values must follow the field order of LAYER_INFO. Its last five fields are all bool,
        // so two swapped ones would still compile.
        m_filter.AddLayerInfo({layer->name(), LinetypeOrContinuous(layer->linetypeName()), layer->color().colorIndex(),
                               LineweightToIndex(layer->lineWeight()), layer->isOff(), layer->isFrozen(),
                               layer->isLocked(), layer->isPlottable(), IsInUse(layer)});
    }
    return count;
}

// Erased and synthetic records get no row, so rules see only the linetypes the drawing really
// holds.
void CdxlRuleApplication::RefreshLinetypeList()
{
    m_filter.ClearLinetypeRows();
    for (const kit::SymbolTableRecord* r : m_db.linetypeTable()->records())
        if (!r->isErased() && !r->isSynthetic())
            m_filter.AddLinetypeInfo({false, r->name()});
}

int CdxlRuleApplication::RefreshTextStyleList()
{
    m_filter.ClearTextStyleRows();
    int count = 0;
    for (const kit::SymbolTableRecord* r : m_db.textStyleTable()->records()) {
        const auto* style = kit::cast<kit::TextStyleTableRecord>(r);
        if (!style || style->isErased())
            continue;
        ++count;
        // The font file name is lower-cased for the row only; PrepareTextStyleRecord passes it on
        // in its original case.
        m_filter.AddTextStyleInfo({false, style->name(), style->fileName().toLower()});
    }
    return count;
}

// Takes any entity and ignores those that are not block references, so callers can hand over the
// whole content of a block.
void CdxlRuleApplication::AddBlockReference(const kit::Entity* e)
{
    const auto* ref = kit::cast<kit::BlockReference>(e);
    if (!ref)
        return;
    m_filter.AddInsertInfo({ref->blockName(), ref->layer(), LinetypeOrContinuous(ref->linetype()), ref->colorIndex(),
                            LineweightToIndex(ref->lineWeight())});
}

// Hands on every reference it meets and does not filter repeats itself. The order of the passes
// decides which reference of a block comes first. The result is 1 even after a kit error, so
// callers must ask collectFailed().
int CdxlRuleApplication::CollectBlockReferences()
{
    m_filter.ClearInsertRows();
    QStringList names;
    m_bCollectFailed = false;
    m_strCollectError.clear();
    // A null record adds nothing, so the model space and paper space results can be passed in
    // unchecked.
    auto collect = [this](const kit::BlockTableRecord* record) {
        if (!record)
            return;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step())
            AddBlockReference(it.entity());
    };
    try {
        collect(m_db.modelSpace());
        collect(m_db.paperSpace());
        const auto& records = m_db.blockTable()->records();
        // The first pass gathers the names of all blocks that are not erased but reads the
        // entities of layouts only; the second reads the other blocks. This puts references placed
        // in layouts ahead of nested ones.
        for (const kit::SymbolTableRecord* r : records) {
            const auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (!record || record->isErased())
                continue;
            names.append(record->name());
            if (record->isLayout())
                collect(record);
        }
        for (const kit::SymbolTableRecord* r : records) {
            const auto* record = kit::cast<kit::BlockTableRecord>(r);
            if (record && !record->isErased() && !record->isLayout())
                collect(record);
        }
    } catch (const kit::Error& error) {
        // The error ends the walk at once. Rows added so far stay, but an error in model or paper
        // space comes before the first name is gathered, and the name list is then empty.
        m_bCollectFailed = true;
        m_strCollectError = error.description();
    }
    // Stands after the try block so that the list is replaced after an error too, and no names of
    // an earlier run remain.
    m_filter.SetBlockNames(std::move(names));
    return 1;
}

// Objects under test --------------------------------------------------------------------------

bool CdxlRuleApplication::PrepareLayerRecord(const kit::LayerTableRecord* layer)
{
    CdxlConversionFilter& f = m_filter;
    f.m_iKind = KindLayer;
    f.m_bAccepted = true;
    // The Store functions replace "*" and "?" by "_", so a layer "A*1" is tested as "A_1" and its
    // name cannot act as a pattern.
    f.StoreLayerName(layer->name());
    f.StoreLinetypeName(LinetypeOrContinuous(layer->linetypeName()));
    f.m_iColor = layer->color().colorIndex();
    f.m_bLayerOff = layer->isOff();
    f.m_bLayerFrozen = layer->isFrozen();
    f.m_bLayerLocked = layer->isLocked();
    f.m_bLayerPlottable = layer->isPlottable();
    // The first call may compute the usage of the whole drawing; later ones reuse it.
    f.m_bLayerInUse = IsInUse(layer);
    f.m_iLineweight = LineweightToIndex(layer->lineWeight());
    // An erased record is loaded with the purge flag already on, so the state reflects what the
    // drawing says.
    f.m_bPurge = layer->isErased();
    return true;
}

// Like PrepareLayerRecord it works without Reset, and fills only the style name, the font and the
// purge state.
bool CdxlRuleApplication::PrepareTextStyleRecord(const kit::TextStyleTableRecord* style)
{
    CdxlConversionFilter& f = m_filter;
    f.m_iKind = KindTextStyle;
    f.m_bAccepted = true;
    f.StoreStyleName(style->name());
    f.StoreFontName(style->fileName());
    f.m_bPurge = style->isErased();
    return true;
}

// Returns the code of the first matching row, so the result depends on the table's order. It looks
// at the class alone and reports a solid hatch as KindHatch and an external reference as
// KindInsert.
int CdxlRuleApplication::EntityKindCode(const kit::Entity* e)
{
    for (const KindRow& row : kKindRows)
        if (e->isKindOf(row.desc()))
            return row.kind;
    return KindNotSupported;
}

// Block begin and end markers have kind codes but cannot be locked. PrepareEntity repeats this
// test for its lockable value, so the two must be changed together.
bool CdxlRuleApplication::IsLockableEntity(const kit::Entity* e)
{
    const int kind = EntityKindCode(e);
    return kind != KindNotSupported && kind != KindBlockBegin && kind != KindBlockEnd;
}

bool CdxlRuleApplication::PrepareEntity(const kit::Entity* e, const QString& owner)
{
    CdxlConversionFilter& f = m_filter;
    // The presence switches below are only ever turned on. Without the reset, an entity without
    // thickness would keep the height and the switch of the one loaded before it.
    f.Reset();
    int kind = EntityKindCode(e);
    // An unsupported entity is still loaded in full; only this switch keeps the rules from testing
    // it.
    f.m_bAccepted = kind != KindNotSupported;
    const bool lockable = f.m_bAccepted && kind != KindBlockBegin && kind != KindBlockEnd;

    if (const auto* pline = kit::cast<kit::Polyline>(e)) {
        f.m_bHasPolyline = true;
        // With the switch off the vertices are not walked and the width range stays as Reset left
        // it.
        if (f.m_bWidthSwitch) {
            // Only the constant width goes through CountedWidth; vertex widths enter as they are.
            // With constant width 0 and vertex widths 0.5 and 2.0 the range becomes 0 to 2.0.
            const double w = CountedWidth(pline->constantWidth());
            f.ExtendWidthMin(w);
            f.ExtendWidthMax(w);
            for (const kit::Polyline::Vertex& v : pline->vertices())
                for (const double vw : {v.startWidth, v.endWidth}) {
                    f.ExtendWidthMin(vw);
                    f.ExtendWidthMax(vw);
                }
        }
    } else if (const auto* pline2d = kit::cast<kit::Polyline2d>(e)) {
        f.m_bHasPolyline = true;
        if (f.m_bWidthSwitch) {
            // The default widths open the range, then each 2D vertex widens it; other
            // sub-entities, such as the sequence end, are passed over by the cast.
            for (const double w : {pline2d->defaultStartWidth(), pline2d->defaultEndWidth()}) {
                f.ExtendWidthMin(CountedWidth(w));
                f.ExtendWidthMax(CountedWidth(w));
            }
            for (const kit::Entity* sub : pline2d->subEntities())
                if (const auto* v = kit::cast<kit::Vertex2d>(sub))
                    for (const double vw : {v->startWidth(), v->endWidth()}) {
                        f.ExtendWidthMin(vw);
                        f.ExtendWidthMax(vw);
                    }
        }
    }

    // The cast cannot fail, because KindHatch is given only to entities of that class. This and
    // the insert case must come before m_iKind is set.
    if (kind == KindHatch && kit::cast<kit::Hatch>(e)->isSolidFill())
        kind = KindSolidHatch;
    if (kind == KindInsert) {
        const auto* ref = kit::cast<kit::BlockReference>(e);
        // The record can be null; the name kept in the reference is then used. For an external
        // reference the path is stored in place of the block name.
        const auto* record = ref->blockTableRecord().as<kit::BlockTableRecord>();
        if (record && record->isFromExternalReference()) {
            kind = KindXref;
            f.StoreInsertedBlockName(kit::xrefPath(record));
        } else {
            f.StoreInsertedBlockName(record ? record->name() : ref->blockName());
        }
    }
    f.m_iKind = kind;

    // Assigned directly, so the "*" of an anonymous block name survives for rules that test block
    // membership.
    f.m_strOwnerBlock = owner;
    f.SetLayer(e->layer());
    f.SetLinetype(e->linetype());
    f.SetColor(e->colorIndex());
    f.SetLineweight(LineweightToIndex(e->lineWeight()));
    f.m_dLtScale = e->linetypeScale();
    f.m_bHasLtScale = true;
    f.m_bPurge = e->isErased();
    // The lock is read from the entity's visibility: a lockable entity that is invisible counts as
    // locked.
    f.m_bLocked = lockable && !e->isVisible();

    // Thickness of the nine kinds that have one.
    double thickness = 0.0;
    // Starts as true and is cleared only by the final else, so a further class needs just its own
    // branch.
    bool hasThickness = true;
    if (const auto* x = kit::cast<kit::Line>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Polyline>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Polyline2d>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Circle>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Arc>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::PointEntity>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Solid>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Shape>(e))
        thickness = x->thickness();
    else if (const auto* x = kit::cast<kit::Trace>(e))
        thickness = x->thickness();
    else
        hasThickness = false;
    // A thickness of 0 still counts as present; for other kinds the height and its switch keep
    // their reset values.
    if (hasThickness) {
        f.m_dHeight = thickness;
        f.m_bHasHeight = true;
    }

    // Text values.
    kit::ObjectId style;
    bool isText = true;
    // Must stand before the Text branch, as the kind table also orders them. The definition's
    // height, width factor and style are loaded, but not its text string.
    if (const auto* x = kit::cast<kit::AttributeDefinition>(e)) {
        f.m_Text.m_dHeight = x->height();
        f.m_Text.m_dWidthFactor = x->widthFactor();
        f.m_Text.m_bHasWidthFactor = true;
        style = x->textStyleId();
    } else if (const auto* x = kit::cast<kit::Text>(e)) {
        f.m_Text.m_dHeight = x->height();
        f.m_Text.m_dWidthFactor = x->widthFactor();
        f.m_Text.m_bHasWidthFactor = true;
        style = x->textStyleId();
        f.StoreTextString(x->textString());
    } else if (const auto* x = kit::cast<kit::MText>(e)) {
        // No width factor is read here, so m_bHasWidthFactor stays off for this class and for
        // arc-aligned text, which leaves the height at its reset value too.
        style = x->textStyleId();
        f.StoreTextString(x->contents());
        f.m_Text.m_dHeight = x->textHeight();
    } else if (const auto* x = kit::cast<kit::ArcAlignedText>(e)) {
        style = x->textStyleId();
        f.StoreTextString(x->textString());
    } else {
        isText = false;
    }
    // The font comes from the style record, not from the entity; without a record both names stay
    // as Reset left them, and the function still returns true for a text.
    if (const auto* record = style.as<kit::TextStyleTableRecord>()) {
        f.StoreStyleName(record->name());
        f.StoreFontName(record->fileName());
    }
    return isText;
}
