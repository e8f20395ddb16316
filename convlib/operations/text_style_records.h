#pragma once
// The properties of text-style records as the operations copy and change them: font and
// big-font file, flags, sizes, obliquing angle and the TrueType description (typeface, bold,
// italic, character set, pitch and family, kept in the record's "ACAD" extended data).
#include <QString>

namespace kit {
class Database;
class TextStyleTableRecord;
}

struct TrueTypeDescription {
    QString typeface;
    bool bold = false;
    bool italic = false;
    int charset = 0;
    int pitchAndFamily = 0;
};

TrueTypeDescription GetTrueTypeDescription(const kit::TextStyleTableRecord* style);
// Writes the description (an empty typeface removes it); registers the application "ACAD" when
// the drawing lacks it.
void SetTrueTypeDescription(kit::TextStyleTableRecord* style, const TrueTypeDescription& description);

void SetTextStyleFontFile(kit::TextStyleTableRecord* style, const QString& fileName);
void SetTextStyleBigFontFile(kit::TextStyleTableRecord* style, const QString& fileName);

// What the copies take over besides the font file: which of the flags and sizes.
enum TextStyleCopy {
    kCopyBigFont = 1,
    kCopyShapeFlag = 2,
    kCopyTrueType = 4,
};
// Copies the big-font file (kCopyBigFont), the vertical, backwards and upside-down flags, the
// obliquing angle, the last height used, the fixed height and the width factor; the shape-file
// flag with kCopyShapeFlag and the TrueType description with kCopyTrueType.
void CopyTextStyleProperties(const kit::TextStyleTableRecord* from, kit::TextStyleTableRecord* to, int what);

// A new text-style record of that name with the kit's defaults (not yet in the table).
kit::TextStyleTableRecord* NewTextStyle(kit::Database& db, const QString& name);
