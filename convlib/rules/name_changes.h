#pragma once
// CdxlNameChanges: renamed layers, linetypes, text styles and blocks whose users still carry the
// old name. The drawing keeps these names in the objects that use them (an entity's layer and
// linetype, a text's style, a reference's block, a layer's linetype, the header's current
// names), so after records were renamed Apply makes every user follow in one walk over the
// drawing.
#include <QHash>
#include <QString>

namespace kit {
class Database;
}

class CdxlNameChanges {
public:
    enum Table { Layers, Linetypes, TextStyles, Blocks, TableCount };

    // Notes that a record of the table was renamed. A chain (A to B, then B to C) ends at C.
    void Add(Table table, const QString& oldName, const QString& newName);
    bool IsEmpty() const;
    void Clear();
    // Makes every user of a renamed record carry its new name, then forgets the renames.
    void Apply(kit::Database& db);

private:
    // Old name (case-folded) to new name, per table.
    QHash<QString, QString> m_names[TableCount];
};
