// Font table files (*.fon): UTF-16 text, two comment lines, one row "old new*scale" a line and
// an optional default row "* font*scale" for all other fonts. Older files separate the scale
// with ":" or a tab and write "nochange" for an unchanged size.
#pragma once

#include <QString>
#include <QStringList>

#include "tables/text_table_file.h"

namespace norvane::tables {

// The three parallel lists of the font table.
struct FontRows {
    QStringList oldFonts, newFonts, scales;
    qsizetype size() const { return oldFonts.size(); }
    void append(const QString& oldFont, const QString& newFont, const QString& scale);
    void insert(qsizetype at, const QString& oldFont, const QString& newFont, const QString& scale);
    void removeAt(qsizetype at);
    void swap(qsizetype a, qsizetype b);
    void clear();
};

// The row a font table line gives, or false for a comment line (";"). The default row's "*" or
// "#" becomes the old font "&", the row for all other fonts.
bool ParseFontTableLine(const QString& line, QString& oldFont, QString& newFont, QString& scale);

// Appends the rows of a font table file.
TableFileRead ReadFontTableFile(const QString& path, FontRows& rows);

// Writes the file; the default row "* font*scale" ends it when defaultRow is set and both the
// font and the scale are not empty. False when the file cannot be created or written.
bool WriteFontTableFile(const QString& path, const FontRows& rows, bool defaultRow,
                        const QString& defaultFont, const QString& defaultScale);

// The scale text of a row split into the editor's fields: "W/H", "-W/H" (absolute sizes) or a
// text without "/" (the width keeps it, the height is empty).
struct FontScale {
    QString width, height;
    bool absolute = false;
};
FontScale SplitFontScale(const QString& scale);
// ("-" when absolute) + width + "/" + height.
QString ComposeFontScale(const FontScale& scale);

}  // namespace norvane::tables
