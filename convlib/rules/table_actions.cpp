// Layer and text-style actions: what a rule that held for a layer record or a text-style record
// (or a new-layer rule) left in the object state, carried out on the drawing's tables; and the
// find-or-add helpers the entity actions share.
#include "rules/rule_application.h"

#include "kit/database.h"
#include "kit/symboltables.h"

namespace {

QString WithoutWildcards(QString name)
{
    return name.replace(u'*', u'_').replace(u'?', u'_');
}

// Registers an application name for extended data when the drawing lacks it.
void EnsureRegisteredApplication(kit::Database& db, const QString& name)
{
    kit::SymbolTable* apps = db.regAppTable();
    if (apps->has(name))
        return;
    auto* app = db.create<kit::RegAppTableRecord>();
    app->setName(name);
    app->setInt(70, 0, "AcDbSymbolTableRecord");
    apps->add(app);
}

// Erases a record whose users were checked by the caller (the kit's own check walks the drawing
// once per record).
void EraseCheckedRecord(kit::SymbolTableRecord* record, kit::SymbolTable* table)
{
    record->kit::SymbolTableRecord::erase(true);
    table->nameChanged();
}

}  // namespace

int CdxlRuleApplication::LineweightFromIndex(int index)
{
    if (index >= 0 && index < 24)
        return kit::kStandardLineWeights[index];
    if (index == -2 || index == -3)
        return index;
    return -1;
}

bool CdxlRuleApplication::IsPseudoLinetype(const QString& name)
{
    return name.compare(u"vonlayer", Qt::CaseInsensitive) == 0 || name.compare(u"bylayer", Qt::CaseInsensitive) == 0;
}

bool CdxlRuleApplication::LayerExists(const QString& name) const
{
    return m_db.layerTable()->has(name.isEmpty() ? QStringLiteral("0") : name);
}

kit::LayerTableRecord* CdxlRuleApplication::FindOrAddLayer(const QString& name)
{
    const QString layerName = name.isEmpty() ? QStringLiteral("0") : name;
    kit::SymbolTable* layers = m_db.layerTable();
    if (auto* existing = layers->getAt(layerName).as<kit::LayerTableRecord>())
        return existing;
    auto* layer = m_db.create<kit::LayerTableRecord>();
    layer->setName(layerName);
    layer->setInt(70, 0, "AcDbSymbolTableRecord");
    layer->setColor(kit::Color::fromIndex(7));
    layer->setString(6, QStringLiteral("Continuous"), "AcDbLayerTableRecord");
    layers->add(layer);
    m_bLayerRowsStale = true;
    return layer;
}

QString CdxlRuleApplication::FindOrAddLinetype(const QString& name)
{
    const QString lower = name.toLower();
    kit::SymbolTable* linetypes = m_db.linetypeTable();
    if (const kit::SymbolTableRecord* existing = linetypes->getAt(lower).as<kit::SymbolTableRecord>())
        return existing->name();
    // A new linetype with the kit's defaults: a continuous pattern.
    auto* linetype = m_db.create<kit::LinetypeTableRecord>();
    linetype->setName(lower);
    linetype->setInt(70, 0, "AcDbSymbolTableRecord");
    linetype->setString(3, QString(), "AcDbLinetypeTableRecord");
    linetype->setInt(72, 65, "AcDbLinetypeTableRecord");
    linetype->setInt(73, 0, "AcDbLinetypeTableRecord");
    linetype->setDouble(40, 0.0, "AcDbLinetypeTableRecord");
    linetypes->add(linetype);
    return lower;
}

namespace {

// The layer changes of steps 3 to 5 of a new-layer rule, shared by the layer actions.
void ApplyLayerProperties(CdxlRuleApplication& app, kit::LayerTableRecord* layer)
{
    const CdxlConversionFilter& f = app.filter();
    if (f.m_bLinetypeChanged && !CdxlRuleApplication::IsPseudoLinetype(f.m_strLinetype))
        layer->setString(6, app.FindOrAddLinetype(f.m_strLinetype), "AcDbLayerTableRecord");
    if (f.m_bLineweightChanged) {
        const int lineweight = CdxlRuleApplication::LineweightFromIndex(f.m_iLineweight);
        if (lineweight >= 0)
            layer->setLineWeight(lineweight);
    }
    if (f.m_bColorChanged && f.m_iColor >= 1 && f.m_iColor <= 255)
        layer->setColor(kit::Color::fromIndex(f.m_iColor));
}

}  // namespace

void CdxlRuleApplication::CreateNewRuleLayer()
{
    if (!m_filter.m_bLayerChanged)
        return;
    kit::LayerTableRecord* layer = FindOrAddLayer(WithoutWildcards(m_filter.m_strLayer));
    ApplyLayerProperties(*this, layer);
    m_bLayerRowsStale = true;
}

void CdxlRuleApplication::ApplyLayerActions(kit::LayerTableRecord* layer)
{
    if (m_filter.m_iKind != KindLayer)
        return;
    // Whether entities are on the layer is decided under its name before any rename.
    const bool inUse = IsInUse(layer);
    m_bLayerRowsStale = true;
    // Layer "0", "Defpoints" and the layers of external references keep their names: the
    // drawing format requires the first, CAD programs refuse the others.
    const QString own = layer->name();
    const bool fixedName = own == u"0" || own.compare(u"Defpoints", Qt::CaseInsensitive) == 0 || own.contains(u'|');
    if (m_filter.m_bLayerChanged && !fixedName) {
        const QString name = WithoutWildcards(m_filter.m_strLayer);
        if (!LayerExists(name)) {
            const QString old = layer->name();
            layer->setName(name);
            m_renames.Add(CdxlNameChanges::Layers, old, name);
        }
    }
    ApplyLayerProperties(*this, layer);
    // A layer in use is never erased: its entities would be left on no layer.
    if (m_filter.m_bPurge && !inUse) {
        const QString current = layer->name();
        QString name = QStringLiteral("Deleted-") + current;
        for (int n = 1; LayerExists(name) && n <= 100000; ++n)
            name = QStringLiteral("Deleted%1-").arg(n) + current;
        if (!LayerExists(name))
            layer->setName(name);
        EraseCheckedRecord(layer, m_db.layerTable());
    }
}

void CdxlRuleApplication::ApplyTextStyleActions(kit::TextStyleTableRecord* style)
{
    if (m_filter.m_iKind != KindTextStyle)
        return;
    const bool inUse = IsInUse(style);
    kit::SymbolTable* styles = m_db.textStyleTable();
    if (m_filter.m_Text.m_bStyleChanged) {
        const QString name = m_filter.m_Text.m_strStyle;
        if (!name.isEmpty() && !styles->has(name)) {
            const QString old = style->name();
            style->setName(name);
            m_renames.Add(CdxlNameChanges::TextStyles, old, name);
        }
    }
    if (m_filter.m_Text.m_bFontChanged)
        SetTextStyleFont(style, m_filter.m_Text.m_strFont);
    // A style that texts use is never erased: they would be drawn with no style.
    if (m_filter.m_bPurge && !inUse)
        EraseCheckedRecord(style, styles);
}

void CdxlRuleApplication::SetTextStyleFont(kit::TextStyleTableRecord* style, const QString& font)
{
    const QString newFont = font.toLower();
    const QString currentFont = style->fileName().toLower();
    const bool newTrueType = newFont.endsWith(u".ttf");
    const bool currentTrueType = currentFont.contains(u"ttf");
    if (newTrueType) {
        // The typeface (the name without its extension, in upper case), regular, character set
        // and pitch and family 0; then the file.
        EnsureRegisteredApplication(m_db, QStringLiteral("ACAD"));
        kit::TagList description;
        description.appendString(1000, newFont.left(newFont.size() - 4).toUpper());
        description.appendInt(1071, 0);
        style->setXData(QStringLiteral("ACAD"), description);
        style->setString(3, newFont, "AcDbTextStyleTableRecord");
        return;
    }
    if (!currentTrueType) {
        style->setString(3, newFont, "AcDbTextStyleTableRecord");
        return;
    }
    // A TrueType style given a shape font stays as it is; its texts move to a copy "RV-<name>"
    // with the shape font, by a rule that runs later in the same loop.
    kit::SymbolTable* styles = m_db.textStyleTable();
    const QString name = style->name();
    const QString copyName = QStringLiteral("RV-") + name;
    if (styles->has(copyName))
        return;
    auto* copy = m_db.clone(style);
    copy->setName(copyName);
    copy->setXData(QStringLiteral("ACAD"), {});
    copy->setString(3, newFont, "AcDbTextStyleTableRecord");
    styles->add(copy);
    m_filter.AddTextStyleRule(name, copyName);
}
