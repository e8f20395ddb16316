// The fonts the font row editor offers: SHX fonts in the CAD folders, the drawing folders and
// the program folder, and the TrueType fonts of the system's font folders with their family
// names read from the files.
#pragma once

#include <QString>
#include <QStringList>

namespace norvane::tables {

struct ShxSearchPlaces {
    // Installation folders of CAD programs: their "Fonts" and "Support" folders are searched.
    QStringList cadFolders;
    // Folders of the drawings: searched themselves.
    QStringList drawingFolders;
    // The program folder: its "Fonts" and "Support" folders.
    QString programFolder;
};

// The installation folder of a configured CAD program: the folder of the path's part before the
// first blank; empty for an empty path.
QString CadProgramFolder(const QString& cadProgramPath);

// File names with extension of the *.shx files (any case) in the places, in the order of finding
// (folders in the order above, names sorted within a folder); a name that equals one found
// before, ignoring case, is left out.
QStringList FindShxFonts(const ShxSearchPlaces& places);

// The font folders a fontconfig configuration file names (<dir> elements; "~" is the home
// folder, prefix="xdg" a folder below $XDG_DATA_HOME), followed by the system's font locations;
// only existing folders, each once.
QStringList FontconfigFontFolders(const QString& configFile = QStringLiteral("/etc/fonts/fonts.conf"));

// The *.ttf files (any case) in the folders and their subfolders: file names with extension and
// the family names Qt reads from the files (empty when a file cannot be read), row for row,
// after two empty rows in each list. A file reached through two folders is listed once.
void ListTrueTypeFontFiles(const QStringList& folders, QStringList& fileNames, QStringList& familyNames);

// The entries of the Windows font list: family + " (" + file + ")" for each file whose family is
// not empty, whose name holds ".ttf" and whose entry is longer than six characters and holds no
// "@". fileOfEntry gets the file of each entry.
QStringList TrueTypeEntries(const QStringList& fileNames, const QStringList& familyNames,
                            QStringList* fileOfEntry = nullptr);

// True when the replacement of an old font by a new one is refused: a TrueType font cannot be
// replaced by a font that is not one (names compared ignoring case).
bool IsTrueTypeToShxExchange(const QString& oldFont, const QString& newFont);

}  // namespace norvane::tables
