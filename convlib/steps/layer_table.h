#pragma once
// The layer operation table of the library options: rows of old layer, new layer and an
// 11-character state text that renames, moves objects, erases objects, deletes the layer, or
// switches it on or off, freezes or thaws, locks or unlocks it.
#include <QString>
#include <QStringList>

class ZelTheigaConversion;
namespace kit {
class Database;
}

// What a state text asks for. Positions (from 0) 1 to 3: blank unchanged, "+" on / thaw /
// unlock, "-" off / freeze / lock; 4: blank nothing, "R" rename, "M" move objects, "D" delete,
// "E" erase objects, any other character rename; 5 to 8: "+" for colour, linetype and
// lineweight ByLayer when moving, and for only the objects of the old layer; 9: blank or the
// object kind "1" to "6". Positions 0 and 10 only frame the text ("*" in the default).
struct LayerState {
    enum Tristate { Unchanged = 0, Plus = 1, Minus = 2 };
    enum Action { None = 0, Rename = 1, Move = 2, Delete = 3, Erase = 4 };
    int off = Unchanged;
    int frozen = Unchanged;
    int locked = Unchanged;
    int action = None;
    bool colourByLayer = false;
    bool linetypeByLayer = false;
    bool lineweightByLayer = false;
    bool onlyOldLayer = false;
    int kind = 0;
};

// The default state text, which asks for nothing.
inline constexpr char16_t kDefaultLayerState[] = u"*       + *";

// Parses the state text trimmed of white space; a text that is not 11 characters long then
// gives the default state and false.
bool ParseLayerState(const QString& text, LayerState& state);

// Applies row `row` of the job's layer table; what could not be done (a malformed state text,
// an old layer the drawing lacks) is added to `problems`.
void ZelApplyLayerRow(ZelTheigaConversion& job, kit::Database& db, int row, QStringList& problems);

// Applies the whole table in row order (m_arrLayerOld, m_arrLayerNew, m_arrLayerState), after
// the ByLayer resolution of block definitions in the version-conversion job modes; the rows
// that could not act are shown in one message (not in silent jobs). A table whose new names or
// state texts are fewer than its old names changes nothing and throws kit::Error.
void ZelApplyLayerTable(ZelTheigaConversion& job, kit::Database& db);
