/*
 * Layer lookup and creation, text style lookup, entity classification and text traversal for the
 * conversion steps. Name cleaning happens only on the creating path: a plain layer search takes
 * its name as given, so after a layer is made from "A.1" it must be searched for as "A_1". Created
 * layers join the drawing's table before their pointer is returned.
 */
#include "steps/drawing_helpers.h"

#include "kit/database.h"

QString CleanLayerName(const QString& name)
{
    if (name.isEmpty())
        return QStringLiteral("0");
    QString cleaned = name;
    // Order and length matter: "//" is one pattern, so "a//b.c" gives "a_b_c" while a single "/"
    // stays. Different names can meet: "A.1" and "A#1" both become "A_1" and share one layer.
    for (const char16_t* bad : {u",", u";", u".", u"#", u"//", u"\\", u">", u"<", u"~"})
        cleaned.replace(QString::fromUtf16(bad), QStringLiteral("_"));
    return cleaned;
}

kit::LayerTableRecord* GetOrCreateLayer(kit::Database& db, const QString& name, const kit::Color& color, bool off)
{
    const QString cleaned = CleanLayerName(name);
    kit::SymbolTable* layers = db.layerTable();
    if (auto* existing = layers->getAt(cleaned).as<kit::LayerTableRecord>()) {
        existing->setIsOff(off);
        return existing;
    }
    auto* layer = db.create<kit::LayerTableRecord>();
    layer->setName(cleaned);
    layer->setInt(70, 0, "AcDbSymbolTableRecord");
    // A layer has no layer or block to inherit from, so both inherited colours need a concrete
    // index.
    layer->setColor(color.isByLayer() || color.isByBlock() ? kit::Color::fromIndex(7) : color);
    layer->setString(6, QStringLiteral("Continuous"), "AcDbLayerTableRecord");
    layers->add(layer);
    if (off)
        layer->setIsOff(true);
    return layer;
}

kit::ObjectId GetTextStyleId(const kit::Database& db, const QString& name)
{
    // The result is still null when the table has no "STANDARD" either.
    const kit::ObjectId id = db.textStyleTable()->getAt(name);
    return id.isNull() ? db.textStyleTable()->getAt(QStringLiteral("STANDARD")) : id;
}

kit::LayerTableRecord* FindLayer(const kit::Database& db, const QString& name)
{
    return db.layerTable()->getAt(name).as<kit::LayerTableRecord>();
}

bool IsObjectOfKind(const kit::Entity* e, int kind, const QString& blockName)
{
    switch (kind) {
    case 1:
        return true;
    case 2:
        // Kinds overlap through the block name: a line in "*D12" matches 1, 2 and 5.
        return e->isKindOf<kit::Dimension>() || blockName.startsWith(QStringLiteral("*D"));
    case 3:
        return e->isKindOf<kit::Hatch>() || blockName.startsWith(QStringLiteral("*X"));
    case 4:
        return e->isKindOf<kit::Text>() || e->isKindOf<kit::MText>();
    case 5:
        return e->isKindOf<kit::Curve>();
    case 6:
        return !e->isKindOf<kit::Curve>();
    default:
        return false;
    }
}

void PutEntityOnLayer(kit::Entity* e, const QString& layer, bool colourByLayer, bool setLinetype,
                      const QString& linetype, bool lineweightByLayer)
{
    e->setLayer(layer, true);
    if (colourByLayer)
        e->setColor(kit::Color::byLayer(), true);
    if (setLinetype)
        e->setLinetype(linetype, true);
    if (lineweightByLayer)
        e->setLineWeight(kit::ByLayerWeight, true);
}

void ForEachText(kit::Database& db, const std::function<void(kit::Text*)>& fn)
{
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        for (kit::EntityIterator it = record->newIterator(); !it.done(); it.step()) {
            // Multiline texts do not reach fn.
            if (auto* text = kit::cast<kit::Text>(it.entity()))
                fn(text);
        }
    }
}
