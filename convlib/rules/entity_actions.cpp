// Entity actions: what an entity rule that held left in the object state, carried out on the
// entity in a fixed order (layer, linetype, lineweight, colour, linetype scale, erase, lock,
// on-layer requests, thickness, texts, polyline width, block replacement).
#include "rules/rule_application.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/ops/entitytools.h"
#include "kit/ops/xref.h"
#include "kit/symboltables.h"
#include "steps/drawing_helpers.h"

#include <vector>

namespace {

// Works on its own copy, so the name in the filter state stays as the rule set it: "A*B?" gives
// "A_B_".
QString WithoutWildcards(QString name)
{
    return name.replace(u'*', u'_').replace(u'?', u'_');
}

// Tests ASCII ranges on purpose of a fixed character set: an umlaut, a blank or a dot is not
// accepted and ends the name in BlockNameOfPath.
bool IsBlockNameCharacter(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') || (u >= u'0' && u <= u'9') || u == u'-' ||
           u == u'_' || u == u'$' || u == u'|';
}

// Sets the thickness of the nine kinds that have one; false for other kinds.
bool SetThickness(kit::Entity* e, double t)
{
    // Kinds with a setter in the kit use it; the others get the thickness written straight to
    // group 39 of their own subclass section, which is why each call names the subclass.
    if (auto* x = kit::cast<kit::Line>(e))
        x->setThickness(t);
    else if (auto* x = kit::cast<kit::Polyline>(e))
        x->setThickness(t);
    else if (e->isKindOf<kit::Polyline2d>())
        e->setDouble(39, t, "AcDb2dPolyline");
    else if (auto* x = kit::cast<kit::Circle>(e))
        x->setThickness(t);
    else if (auto* x = kit::cast<kit::Arc>(e))
        x->setThickness(t);
    else if (e->isKindOf<kit::PointEntity>())
        e->setDouble(39, t, "AcDbPoint");
    else if (auto* x = kit::cast<kit::Solid>(e))
        x->setThickness(t);
    else if (e->isKindOf<kit::Shape>())
        e->setDouble(39, t, "AcDbShape");
    else if (e->isKindOf<kit::Trace>())
        e->setDouble(39, t, "AcDbTrace");
    else
        return false;
    return true;
}

}  // namespace

// Takes the file name without its extension and keeps the leading run of permitted characters.
// "C:\plans\Site plan.v2.dwg" becomes "Site plan.v2.dwg", then "Site plan.v2", then "Site". The
// result is empty when the first character is not permitted; ApplyBlockReplacement then falls back
// to "Xref".
QString CdxlRuleApplication::BlockNameOfPath(const QString& path)
{
    // Both separators count, so start ends up behind the last one of either kind, and stays 0 for
    // a bare file name.
    qsizetype start = 0;
    for (qsizetype i = 0; i < path.size(); ++i)
        if (path.at(i) == u'/' || path.at(i) == u'\\')
            start = i + 1;
    QString base = path.mid(start);
    const qsizetype dot = base.lastIndexOf(u'.');
    if (dot >= 0)
        base.truncate(dot);
    qsizetype n = 0;
    while (n < base.size() && IsBlockNameCharacter(base.at(n)))
        ++n;
    base.truncate(n);
    return base;
}

// Changes the layer the entity is on at this moment, and with it the look of other objects there
// that take their colour from the layer.
void CdxlRuleApplication::SetLayerColorFromRule(const kit::Entity* e)
{
    auto* layer = m_db.layerTable()->getAt(e->layer()).as<kit::LayerTableRecord>();
    const int color = m_filter.m_iColorForLayer;
    // A layer takes a real colour only, so 0, 256 and the special values above it are skipped. The
    // comparison keeps the stale flag down when a later entity asks for the colour the layer
    // already has.
    if (layer && color >= 1 && color <= 255 && layer->color() != kit::Color::fromIndex(color)) {
        layer->setColor(kit::Color::fromIndex(color));
        m_bLayerRowsStale = true;
    }
}

void CdxlRuleApplication::SetLayerLinetypeFromRule(const kit::Entity* e)
{
    auto* layer = m_db.layerTable()->getAt(e->layer()).as<kit::LayerTableRecord>();
    // Tested before FindOrAddLinetype, so that a pseudo linetype is neither looked up nor added
    // for a layer.
    if (!layer || IsPseudoLinetype(m_filter.m_strLinetypeForLayer))
        return;
    const QString linetype = FindOrAddLinetype(m_filter.m_strLinetypeForLayer);
    if (layer->linetypeName() != linetype) {
        // Group 6 of the layer record holds the linetype name.
        layer->setString(6, linetype, "AcDbLayerTableRecord");
        m_bLayerRowsStale = true;
    }
}

void CdxlRuleApplication::SetLayerLineweightFromRule(const kit::Entity* e)
{
    auto* layer = m_db.layerTable()->getAt(e->layer()).as<kit::LayerTableRecord>();
    const int lineweight = LineweightFromIndex(m_filter.m_iLineweightForLayer);
    // Negative results are not written to the layer; only a lineweight of zero or more that
    // differs from the present one is.
    if (layer && lineweight >= 0 && layer->lineWeight() != lineweight) {
        layer->setLineWeight(lineweight);
        m_bLayerRowsStale = true;
    }
}

// Reads the change flags that the last rule evaluation left in the filter, so it has to run before
// the next evaluation. The layer comes first because the on-layer requests below look up the
// entity's current layer; the block replacement comes last because it copies the entity's
// properties and then erases it.
void CdxlRuleApplication::ApplyEntityActions(kit::Entity* e)
{
    CdxlConversionFilter& f = m_filter;
    if (!f.m_bAccepted)
        return;

    if (f.m_bLayerChanged) {
        // The name is taken back from the record, so the entity carries the spelling of the layer
        // found or added, not that of the rule.
        const kit::LayerTableRecord* layer = FindOrAddLayer(WithoutWildcards(f.m_strLayer));
        e->setLayer(layer->name());
        UsageChanged();
    }
    if (f.m_bLinetypeChanged)
        e->setLinetype(FindOrAddLinetype(f.m_strLinetype));
    if (f.m_bLineweightChanged)
        e->setLineWeight(LineweightFromIndex(f.m_iLineweight));
    if (f.m_bColorChanged) {
        // The range 0 to 256 includes ByBlock and ByLayer. Anything outside becomes 7, so a
        // leftover 257 is written as 7, and the filter state keeps the corrected value.
        if (f.m_iColor < 0 || f.m_iColor > 256)
            f.m_iColor = 7;
        e->setColor(kit::Color::fromIndex(f.m_iColor));
    }
    if (f.m_bLtScaleChanged)
        e->setLinetypeScale(f.m_dLtScale);
    // The test keeps an entity that is already erased from being erased and counted as a usage
    // change a second time.
    if (f.m_bPurge && !e->isErased()) {
        e->erase();
        UsageChanged();
    }
    // The lock is expressed through visibility: m_bLocked true makes the entity invisible, false
    // makes it visible again.
    if (f.m_bLockChanged && IsLockableEntity(e))
        e->setVisible(!f.m_bLocked, true);
    // These requests act on the layer assigned above: if the rule also moved the entity from layer
    // A to layer B, B gets the colour, linetype or lineweight and A stays as it is.
    if (f.m_bColorOnLayer)
        SetLayerColorFromRule(e);
    if (f.m_bLinetypeOnLayer)
        SetLayerLinetypeFromRule(e);
    if (f.m_bLineweightOnLayer)
        SetLayerLineweightFromRule(e);
    if (f.m_bHasHeight && f.m_bHeightChanged)
        SetThickness(e, f.m_dHeight);

    const CdxlTextAttributes& t = f.m_Text;
    if (t.m_bStringChanged || t.m_bStyleChanged || t.m_bHeightChanged || t.m_bWidthFactorChanged) {
        QString style;
        // The style is resolved once for all text kinds. While style stays empty, the branches
        // below leave the entity's own style alone, and the remaining text changes are still made.
        if (t.m_bStyleChanged) {
            if (!m_db.textStyleTable()->has(t.m_strStyle))
                NoteMissing(QStringLiteral("text style"), t.m_strStyle);
            if (const auto* record = GetTextStyleId(m_db, t.m_strStyle).as<kit::TextStyleTableRecord>())
                style = record->name();
        }
        if (auto* x = kit::cast<kit::Text>(e)) {
            // Attribute definitions and texts (attributes are texts); the string only for the
            // latter.
            if (t.m_bWidthFactorChanged)
                x->setWidthFactor(t.m_dWidthFactor);
            if (t.m_bHeightChanged)
                x->setHeight(t.m_dHeight);
            if (!style.isEmpty())
                x->setStyleName(style);
            if (t.m_bStringChanged && !e->isKindOf<kit::AttributeDefinition>())
                x->setTextString(t.m_strText);
        } else if (e->isKindOf<kit::MText>()) {
            // Multiline text takes only the style from a rule here, in group 7; the string, height
            // and width factor flags have no effect on it.
            if (!style.isEmpty())
                e->setString(7, style, "AcDbMText");
        } else if (e->isKindOf<kit::ArcAlignedText>()) {
            if (!style.isEmpty())
                e->setString(7, style);
            if (t.m_bStringChanged)
                e->setString(1, t.m_strText);
        }
    }

    if (f.m_bHasPolyline && f.m_bPolyWidthChanged) {
        // The upper width value of the filter state is the one written, as start and end width
        // alike, so the polyline gets one uniform width.
        const double w = f.m_dWidthMax;
        if (auto* lw = kit::cast<kit::Polyline>(e)) {
            // A constant width is the width of every segment: widths of single vertices would
            // be drawn instead of it.
            std::vector<kit::Polyline::Vertex> vertices = lw->vertices();
            for (kit::Polyline::Vertex& v : vertices)
                v.startWidth = v.endWidth = w;
            // The vertices were changed in a local copy and have to be handed back before they
            // count; group 43 then holds the constant width.
            lw->setVertices(vertices);
            lw->setDouble(43, w, "AcDbPolyline");
        } else if (e->isKindOf<kit::Polyline2d>() && f.m_bWidthSwitch) {
            // This older polyline kind is changed only when the rule tests isPolyWidth. Groups 40
            // and 41 hold the start and end width, first the defaults on the polyline itself, then
            // those of each vertex, since a vertex can carry its own.
            e->setDouble(40, w, "AcDb2dPolyline");
            e->setDouble(41, w, "AcDb2dPolyline");
            for (kit::Entity* sub : e->subEntities())
                if (sub->isKindOf<kit::Vertex2d>()) {
                    sub->setDouble(40, w, "AcDb2dVertex");
                    sub->setDouble(41, w, "AcDb2dVertex");
                }
        }
    }

    if (f.m_bBlockReplaced && e->isKindOf<kit::BlockReference>())
        ApplyBlockReplacement(e);
}

// Collects each missing name once, as in: text style "Notes". The comparison is case-sensitive, so
// two spellings of a name give two entries.
void CdxlRuleApplication::NoteMissing(const QString& kind, const QString& name)
{
    const QString entry = QStringLiteral("%1 \"%2\"").arg(kind, name);
    if (!m_missingNames.contains(entry))
        m_missingNames.append(entry);
}

// An external reference keeps its insert and gets a new path; any other reference is replaced by a
// new one that points to a block of the drawing or to an attached drawing.
void CdxlRuleApplication::ApplyBlockReplacement(kit::Entity* e)
{
    // An erased reference stays erased: a replacement would bring it back as another block.
    if (e->isErased())
        return;
    auto* ref = kit::cast<kit::BlockReference>(e);
    const QString value = m_filter.GetInsertedBlockName();
    auto* record = ref->blockTableRecord().as<kit::BlockTableRecord>();
    // The path belongs to the block record, so all references to this external drawing follow the
    // change, not just the one the rule matched.
    if (record && record->isFromExternalReference()) {
        kit::setXrefPath(record, value);
        return;
    }
    kit::SymbolTable* blocks = m_db.blockTable();
    QString name;
    if (!CdxlConversionFilter::IsDrawingPath(value)) {
        // A plain name has to exist in the block table; otherwise the old reference stays
        // untouched.
        if (!blocks->has(value))
            return;
        name = blocks->getAt(value).as<kit::SymbolTableRecord>()->name();
    } else {
        // The drawing as an overlaid external reference. References to one drawing share its
        // block; a name taken by another block gets a number.
        const QString base = BlockNameOfPath(value);
        const QString stem = base.isEmpty() ? QStringLiteral("Xref") : base;
        name = stem;
        // If "Site" belongs to an ordinary block, the loop tries "Site-2", then "Site-3", until a
        // name is free or belongs to an external reference with exactly this path. The path
        // comparison is case-sensitive.
        for (int n = 2;; ++n) {
            const auto* existing = blocks->getAt(name).as<kit::BlockTableRecord>();
            if (!existing) {
                kit::attachOverlay(&m_db, name, value);
                break;
            }
            if (existing->isFromExternalReference() && kit::xrefPath(existing) == value)
                break;
            name = stem + QStringLiteral("-%1").arg(n);
        }
        // Passes the complete list again because SetBlockNames replaces it; later rules then find
        // the attached drawing as a block name.
        m_filter.SetBlockNames(m_filter.BlockNames() + QStringList{name});
    }
    auto* owner = ref->ownerId().as<kit::BlockTableRecord>();
    if (!owner)
        return;
    // The new reference takes over layer, colour, linetype, lineweight, position, scale (41 to
    // 43), rotation (50) and normal (210). The first four already contain what ApplyEntityActions
    // changed before.
    auto* replacement = kit::newEntity<kit::BlockReference>(&m_db);
    replacement->setString(2, name, "AcDbBlockReference");
    replacement->setLayer(ref->layer());
    replacement->setColor(ref->color());
    replacement->setLinetype(ref->linetype());
    replacement->setLineWeight(ref->lineWeight());
    replacement->setPosition(ref->position());
    const kit::Point3d scale = ref->scaleFactors();
    replacement->setDouble(41, scale.x, "AcDbBlockReference");
    replacement->setDouble(42, scale.y, "AcDbBlockReference");
    replacement->setDouble(43, scale.z, "AcDbBlockReference");
    replacement->setDouble(50, ref->getDouble(50, 0.0, "AcDbBlockReference"), "AcDbBlockReference");
    // The normal is written only if the old reference has one; without the group both use the
    // default direction.
    if (ref->hasGroup(210, "AcDbBlockReference"))
        replacement->setPoint(210, ref->normal(), "AcDbBlockReference");
    // The old reference is erased last, after its values have been read and the replacement has
    // its place in the same owner block.
    owner->appendEntity(replacement);
    ref->erase();
    UsageChanged();
}
