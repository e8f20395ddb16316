// The text table applied to the texts and names of a drawing.
#include "rules/text_table_application.h"

#include "kit/database.h"
#include "kit/entities.h"
#include "kit/ops/entitytools.h"
#include "kit/symboltables.h"
#include "rules/name_changes.h"
#include "rules/text_table.h"

namespace {

// The closing dollar sign is part of the marker: Marker(2) gives "$Hoch - 2$".
QString Marker(int digit)
{
    return QStringLiteral("$Hoch - %1$").arg(digit);
}

// The text after the kind's rows and its character map, when the table has anything for the
// kind; the text itself otherwise.
class TextConverter {
public:
    // Keeps a reference to the table, which must outlive the converter, and asks it once per kind
    // whether it has rows or a changed map. Callers test Handled before Convert, because the table
    // answers an inactive kind with an empty text.
    explicit TextConverter(const CdxlTextTable& table) : m_table(table)
    {
        for (int k = 0; k < CdxlTextTable::kKinds; ++k)
            m_handled[k] = table.HasEntries(k) || table.IsMapModified(k);
    }
    bool Handled(int kind) const { return m_handled[kind]; }
    QString Convert(int kind, const QString& text, const QString& font) const
    {
        // The rows run first and the map runs on their result, so characters brought in by a row's
        // new string are mapped too.
        return m_table.ApplyCharacterMap(kind, m_table.ApplyTextTable(kind, text, font));
    }

private:
    const CdxlTextTable& m_table;
    bool m_handled[CdxlTextTable::kKinds] = {};
};

// Records the drawing requires under their own names (renaming them would break the file).
bool IsRequiredRecord(const kit::SymbolTableRecord* r, int kind)
{
    // Layer "0" is compared exactly, the three linetype names without regard to case; the other
    // kinds have no protected names.
    const QString name = r->name();
    if (kind == 6)
        return name == u"0";
    if (kind == 7)
        return name.compare(u"ByLayer", Qt::CaseInsensitive) == 0 || name.compare(u"ByBlock", Qt::CaseInsensitive) == 0 ||
               name.compare(u"Continuous", Qt::CaseInsensitive) == 0;
    return false;
}

// A multiline text in place of a text whose new string has superscript markers.
void ReplaceByMText(kit::Database& db, kit::BlockTableRecord* owner, kit::Text* text, const QString& contents)
{
    // The new entity takes over the common properties, position, height, style and rotation before
    // the old text is erased. It is appended to the same record, so a caller walking that record
    // must fix its entity count beforehand.
    auto* mtext = kit::newEntity<kit::MText>(&db);
    kit::copyCommonProperties(mtext, text);
    mtext->setContents(ReplaceSuperscriptMarkers(contents));
    mtext->setLocation(text->position());
    mtext->setDouble(40, text->height(), "AcDbMText");
    mtext->setString(7, text->styleName(), "AcDbMText");
    const double rotation = text->getDouble(50, 0.0, "AcDbText");
    // The rotation is written only when it differs from zero; an unrotated text gives a multiline
    // text without that value.
    if (rotation != 0.0)
        mtext->setDouble(50, rotation, "AcDbMText");
    mtext->setInt(71, 1, "AcDbMText");
    owner->appendEntity(mtext);
    text->erase();
}

// Renames the records of a table by the kind's conversion (names that are taken stay).
void RenameRecords(const TextConverter& converter, int kind, bool markerTest, kit::SymbolTable* table,
                   CdxlNameChanges& renames, CdxlNameChanges::Table which)
{
    if (!converter.Handled(kind))
        return;
    for (kit::SymbolTableRecord* r : table->records()) {
        if (r->isErased() || r->isSynthetic() || IsRequiredRecord(r, kind))
            continue;
        const QString old = r->name();
        const QString name = converter.Convert(kind, old, QString());
        // The taken-name test sees the table as it stands now, earlier renames included: if two
        // records convert to the same name, the first gets it and the second keeps its old one. An
        // empty result never becomes a name. With markerTest, neither does one that carries a
        // superscript marker.
        if (name.isEmpty() || name == old || (markerTest && HasSuperscriptMarker(name)) || table->has(name))
            continue;
        r->setName(name);
        // Only renames that were really made are recorded, as old and new pairs for the final
        // Apply.
        renames.Add(which, old, name);
    }
}

}  // namespace

QString ReplaceSuperscriptMarkers(const QString& text)
{
    QString out = text;
    // Each digit is replaced on its own, and no replacement contains a marker, so the order does
    // not matter: "m$Hoch - 2$" becomes "m\S2;".
    for (int d = 0; d <= 9; ++d)
        out.replace(Marker(d), QStringLiteral("\\S%1;").arg(d));
    return out;
}

bool HasSuperscriptMarker(const QString& text)
{
    // A quick way out for texts without the prefix. The prefix alone is not enough: "$Hoch - 12$"
    // passes this test but matches none of the ten markers.
    if (!text.contains(u"$Hoch - "))
        return false;
    for (int d = 0; d <= 9; ++d)
        if (text.contains(Marker(d)))
            return true;
    return false;
}

QString GetTextStyleFontFile(kit::ObjectId style)
{
    const auto* record = style.as<kit::TextStyleTableRecord>();
    return record ? record->fileName() : QString();
}

void ApplyTextTableToDrawing(const CdxlTextTable& table, kit::Database& db)
{
    const TextConverter converter(table);
    CdxlNameChanges renames;
    kit::SymbolTable* blocks = db.blockTable();
    // The count is taken before the walk, which goes by index over the records present at the
    // start.
    const size_t recordCount = blocks->records().size();
    for (size_t r = 0; r < recordCount; ++r) {
        auto* record = kit::cast<kit::BlockTableRecord>(blocks->records()[r]);
        if (!record || record->isErased())
            continue;
        // Names that begin with "*" and synthetic records keep their names, but the entities
        // inside them are still converted below.
        if (converter.Handled(9) && !record->name().startsWith(u'*') && !record->isSynthetic()) {
            const QString old = record->name();
            const QString name = converter.Convert(9, old, QString());
            if (!name.isEmpty() && name != old && !HasSuperscriptMarker(name) && !blocks->has(name)) {
                record->setName(name);
                renames.Add(CdxlNameChanges::Blocks, old, name);
            }
        }
        // Entities appended here (multiline texts in place of texts) are not converted again.
        const size_t count = record->entities().size();
        // Indexing with a fixed count matters here, since ReplaceByMText appends to the list being
        // walked.
        for (size_t i = 0; i < count; ++i) {
            kit::Entity* e = record->entities()[i];
            if (e->isErased())
                continue;
            if (auto* text = kit::cast<kit::Text>(e)) {
                if (!converter.Handled(0))
                    continue;
                const QString old = text->textString();
                const QString result = converter.Convert(0, old, GetTextStyleFontFile(text->textStyleId()));
                // The marker decides before the comparison with the old string, so a text that
                // already held a marker is replaced even when the conversion changed nothing.
                if (HasSuperscriptMarker(result))
                    ReplaceByMText(db, record, text, result);
                else if (result != old)
                    text->setTextString(result);
            } else if (auto* mtext = kit::cast<kit::MText>(e)) {
                if (!converter.Handled(3))
                    continue;
                const QString old = mtext->contents();
                // Multiline texts can hold the "\Sn;" form themselves, so the markers are replaced
                // in place and no new entity is needed.
                const QString result =
                    ReplaceSuperscriptMarkers(converter.Convert(3, old, GetTextStyleFontFile(mtext->textStyleId())));
                if (result != old)
                    mtext->setContents(result);
            } else if (auto* dim = kit::cast<kit::Dimension>(e)) {
                if (!converter.Handled(5))
                    continue;
                const QString old = dim->textOverride();
                const QString result = converter.Convert(5, old, QString());
                // A dimension text has no multiline replacement here, so a result with a marker is
                // dropped and the old override stays; attribute values and tags follow the same
                // rule.
                if (result != old && !HasSuperscriptMarker(result))
                    dim->setTextOverride(result);
            } else if (auto* ref = kit::cast<kit::BlockReference>(e)) {
                if (!converter.Handled(1) && !converter.Handled(2))
                    continue;
                for (kit::Attribute* a : ref->attributes()) {
                    if (a->isErased())
                        continue;
                    if (converter.Handled(1)) {
                        const QString old = a->textString();
                        const QString result = converter.Convert(1, old, QString());
                        if (result != old && !HasSuperscriptMarker(result))
                            a->setTextString(result);
                    }
                    if (converter.Handled(2)) {
                        const QString old = a->tag();
                        const QString result = converter.Convert(2, old, QString());
                        // Unlike a value, a tag may not become empty.
                        if (!result.isEmpty() && result != old && !HasSuperscriptMarker(result))
                            a->setTag(result);
                    }
                }
            }
        }
    }
    RenameRecords(converter, 6, true, db.layerTable(), renames, CdxlNameChanges::Layers);
    RenameRecords(converter, 8, false, db.textStyleTable(), renames, CdxlNameChanges::TextStyles);
    RenameRecords(converter, 7, false, db.linetypeTable(), renames, CdxlNameChanges::Linetypes);
    // Runs once, after blocks, layers, text styles and linetypes have all added their pairs.
    renames.Apply(db);
}
