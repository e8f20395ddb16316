#pragma once
// Which symbol-table records are in use, purge of the unused ones, and erasing records safely.
#include <QSet>
#include <QStringList>
#include <unordered_set>

#include "kit/database.h"

namespace kit {

// The usage of layers, linetypes, text styles and blocks, computed in one pass over every
// entity (of every block record, with vertices, attributes and the BLOCK/ENDBLK entities), the
// table records, the objects and the header. A record is in use when:
// - its name is used: layers by entities (8) and R12 viewports' frozen-layer lists; linetypes
//   by entities and layers (6); text styles by texts, attribute definitions, attributes and
//   MTEXT (7); blocks by references and dimensions (2);
// - an object refers to it by handle (viewports' frozen layers, dimension styles, linetype
//   shapes, multileader styles...), the owner links excepted;
// - the header names it as current ($CLAYER, $CELTYPE, $TEXTSTYLE);
// - it cannot be purged at all: layers "0" and "Defpoints", linetypes "ByLayer", "ByBlock" and
//   "Continuous", text style "Standard", layout blocks, records of external references and
//   external-reference blocks, text styles of shape files, records with an empty name.
class UsageData {
public:
    explicit UsageData(const Database& db);
    bool isInUse(const SymbolTableRecord* r) const;
    // The live records of a table that are not in use, in table order.
    std::vector<SymbolTableRecord*> unused(const SymbolTable* t) const;

private:
    QSet<QString> m_layers, m_linetypes, m_styles, m_blocks;  // case-folded names
    std::unordered_set<uint64_t> m_handles;
    QString m_currentLayer, m_currentLinetype, m_currentStyle;
};

enum PurgeKind { PurgeLayers = 1, PurgeLinetypes = 2, PurgeTextStyles = 4, PurgeBlocks = 8, PurgeAll = 15 };

// Erases the unused records of the kinds (a PurgeKind mask) and returns their names. Blocks
// used only by unused blocks, and linetypes used only by purged layers, go as well (passes
// repeat until nothing changes).
QStringList purge(Database* db, int kinds);

// Renames a layer together with every reference to it by name: the entities (with their
// vertices, attributes and the BLOCK and ENDBLK entities of every block record), the frozen
// layers of R12 viewports and $CLAYER. Throws Error(InvalidArgument) for layer "0", an empty
// name and a name another layer has.
void renameLayer(LayerTableRecord* layer, const QString& newName);

// Erases a layer, linetype, text style or block record; one that is in use is refused with
// Error(InvalidArgument) naming it, so no entity is left with a dangling reference. A block's
// entities go with it.
void eraseRecord(SymbolTableRecord* r);

}  // namespace kit
