#pragma once
// The rows of the element-property conversion table. A row has an old part (the filter) and a
// new part (the properties given); both are runs of items "&kind:value". Here: the kind codes,
// the colour words, the colour names of the pickers, the editable fields of one row and the
// split of a row into its fields and back.
#include <QString>
#include <QStringList>

// The kind codes of the items (code, field number, language tag), in table order.
class ZelDXFEntityCode {
public:
    virtual ~ZelDXFEntityCode() = default;
    void FillTable();
    // Pairs of code and value, in table order, the first item of each code only; "&ltf:" stands
    // twice in the table, so its pair comes twice.
    void SplitItems(const QString& text, QStringList& items);

    QStringList m_arrCode, m_arrField, m_arrTag;
};

// The colour words of the rows and their numbers (table and library numbering).
class ZelDXFFarbnummer {
public:
    virtual ~ZelDXFFarbnummer() = default;
    void FillTable();
    // The number text of the first word equal to text ignoring case; text itself when none is.
    QString LookupNumber(const QString& text);

    QStringList m_arrWord, m_arrNumber, m_arrTag;
};

// Colour number as the pickers number it: 0 "VONBLOCK", 1..7 the German names, 256 "VONLAYER",
// 258 "WIELAYER", 259 "WIEINSERT", 260 "AUFLAYER"; any other number as its digits.
QString ColorNumberToName(int color);
// The reverse of the names above (exact comparison); "" gives 7; any other text the number of
// its leading digits within its first three characters (none: 0).
int ColorNameToNumber(const QString& name);

// One row in editable form.
struct PropertyRowFields {
    // Old part (filter).
    QString oldLayer, oldLinetype, oldColor, oldTextStyle, oldBlock, oldKind;
    QString oldTextHeight, oldLineweight, oldObjectHeight, oldPolyWidth, oldLtFactor;
    // New part.
    QString newLayer, newLinetype, newColor, newTextStyle, newBlock;
    QString newTextHeight, newLineweight, newObjectHeight, newPolyWidth, newLtFactor;
    // The switches of the new part's "&obj:" item.
    bool deleteElement = false;
    bool lockElement = false;
    bool unlockElement = false;
    bool applyToLayers = false;
    bool applyToElements = true;
    bool display = true;

    bool operator==(const PropertyRowFields&) const = default;
};

struct PropertyRowTexts {
    QString oldText;
    QString newText;
};

// Reads the old part's items into the old fields (later items win; codes in lower or upper
// case). Numbers (text height, lineweight, object height, polyline width, linetype factor)
// have a decimal comma turned into a point, here and in the new part, and so when composed.
void DecomposeOldPart(const QString& oldText, PropertyRowFields& fields);
// Reads the new part's items into the new fields and switches, on top of what fields holds.
void DecomposeNewPart(const QString& newText, PropertyRowFields& fields);
PropertyRowFields DecomposePropertyRow(const QString& oldText, const QString& newText);
PropertyRowTexts ComposePropertyRow(const PropertyRowFields& fields);

// The order of the old items when the row editor writes a row it leaves.
enum class OldItemOrder { Table, Editor };
QString ComposeOldPart(const PropertyRowFields& fields, OldItemOrder order = OldItemOrder::Table);
// writeBlock: whether the "&blo:" item is written (the editor writes it for inserts only).
QString ComposeNewPart(const PropertyRowFields& fields, bool writeBlock = true);
// The three flag characters of the new "&obj:" item.
QString ObjectFlags(const PropertyRowFields& fields);

// A number as rows and table files hold it: every "," turned into ".".
QString WithDecimalPoint(const QString& number);
// A row part with a decimal comma in the value of each number item turned into a point; the
// other items (names may hold commas) unchanged.
QString NumberItemsWithDecimalPoint(const QString& part);

// Lineweights: "," to "."; the bracketed special-value words removed; blanks trimmed.
QString CleanLineweight(const QString& text);
// The special values -1.00 .. -5.00 with their German word in brackets after them.
QString AddLineweightWords(const QString& text);
// An old lineweight beginning with "-1" .. "-5" gets the word of that special value appended.
QString AddLineweightWordByPrefix(const QString& text);

// True for the old text of a row that defines a new layer ("&lay:[neu]" or "&lay:[new]").
bool IsNewLayerRow(const QString& oldText);
// True for the element kinds whose rows may give a new block: inserts and external references.
bool IsInsertKind(const QString& kind);
