// Users of renamed records follow the new names in one walk over the drawing.
#include "rules/name_changes.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/symboltables.h"

namespace {

// The new name of a name of the table, or nullptr when it was not renamed.
const QString* Renamed(const QHash<QString, QString>& names, const QString& name)
{
    // The returned pointer refers into the table and holds only until the table is changed; Apply
    // clears the tables after its last lookup.
    if (names.isEmpty() || name.isEmpty())
        return nullptr;
    const auto it = names.constFind(name.toCaseFolded());
    return it == names.constEnd() ? nullptr : &it.value();
}

}  // namespace

// Apply looks each name up once and does not follow chains, so every stored value must already be
// the final name. After A to B and B to C the table holds A to C and B to C. Adding the same old
// name again replaces its entry.
void CdxlNameChanges::Add(Table table, const QString& oldName, const QString& newName)
{
    QHash<QString, QString>& names = m_names[table];
    const QString key = oldName.toCaseFolded();
    // Names renamed before to the old name now go to the new one.
    for (auto it = names.begin(); it != names.end(); ++it)
        if (it.value().compare(oldName, Qt::CaseInsensitive) == 0)
            it.value() = newName;
    names.insert(key, newName);
}

bool CdxlNameChanges::IsEmpty() const
{
    for (const auto& names : m_names)
        if (!names.isEmpty())
            return false;
    return true;
}

void CdxlNameChanges::Clear()
{
    for (auto& names : m_names)
        names.clear();
}

void CdxlNameChanges::Apply(kit::Database& db)
{
    if (IsEmpty())
        return;
    const auto& layers = m_names[Layers];
    const auto& linetypes = m_names[Linetypes];
    const auto& styles = m_names[TextStyles];
    const auto& blocks = m_names[Blocks];

    // Moves one object to the new names. Each property is looked up in its own table, so a layer
    // and a block of the same name do not mix.
    auto follow = [&](kit::Entity* e) {
        if (const QString* n = Renamed(layers, e->layer()))
            e->setLayer(*n);
        // In DXF an entity whose linetype is BYLAYER may leave group 6 out; such an entity has no
        // name of its own to change.
        if (!linetypes.isEmpty() && e->hasGroup(6))
            if (const QString* n = Renamed(linetypes, e->linetype()))
                e->setLinetype(*n);
        if (!styles.isEmpty()) {
            // Group 7 holds the style name, but under a different subclass marker for each text
            // type, hence the separate branches.
            if (auto* text = kit::cast<kit::Text>(e)) {
                if (const QString* n = Renamed(styles, text->getString(7, "AcDbText")))
                    text->setStyleName(*n);
            } else if (e->isKindOf<kit::MText>()) {
                if (const QString* n = Renamed(styles, e->getString(7, "AcDbMText")))
                    e->setString(7, *n, "AcDbMText");
            } else if (e->isKindOf<kit::ArcAlignedText>()) {
                if (const QString* n = Renamed(styles, e->getString(7)))
                    e->setString(7, *n);
            }
        }
        if (!blocks.isEmpty() && e->isKindOf<kit::BlockReference>())
            if (const QString* n = Renamed(blocks, e->getString(2, "AcDbBlockReference")))
                e->setString(2, *n, "AcDbBlockReference");
    };

    // In DXF the model and paper spaces are block records too, so walking the block table reaches
    // their entities as well as those inside block definitions.
    for (kit::SymbolTableRecord* r : db.blockTable()->records()) {
        auto* record = kit::cast<kit::BlockTableRecord>(r);
        if (!record || record->isErased())
            continue;
        // The entities that open and close a block carry a layer of their own.
        if (record->blockBegin())
            follow(record->blockBegin());
        if (record->blockEnd())
            follow(record->blockEnd());
        for (kit::Entity* e : record->entities()) {
            if (e->isErased())
                continue;
            follow(e);
            // Sub-entities and the closing sequence entity have their own layer and are handled
            // one level deep here; they would otherwise keep the old name.
            for (kit::Entity* sub : e->subEntities())
                follow(sub);
            if (e->sequenceEnd())
                follow(e->sequenceEnd());
        }
    }
    // Layer records name a linetype too and are not entities, so the walk above does not touch
    // them.
    if (!linetypes.isEmpty())
        for (kit::SymbolTableRecord* r : db.layerTable()->records())
            if (!r->isErased() && r->hasGroup(6))
                if (const QString* n = Renamed(linetypes, r->getString(6)))
                    r->setString(6, *n, "AcDbLayerTableRecord");

    kit::HeaderVariables& header = db.header();
    auto current = [&](const char* variable, const QHash<QString, QString>& names) {
        const QString key = QLatin1StringView(variable);
        // A variable that is absent or not a string is left alone, so none is added to the header.
        if (!header.has(key) || header.typeOf(key) != kit::ValueType::String)
            return;
        if (const QString* n = Renamed(names, header.getString(key)))
            header.setString(key, *n);
    };
    current("$CLAYER", layers);
    current("$CELTYPE", linetypes);
    current("$TEXTSTYLE", styles);
    // An old name may later be given to a new record; a rename kept here would then move that
    // record's users on the next Apply.
    Clear();
}
