#pragma once
// The TrueType fonts the font pickers offer, and the font dialogs build in their initialisation.
#include <QFont>
#include <QString>
#include <QStringList>

// The family name (name id 1) of a TrueType file, from its first 8-bit name record; empty when
// the file cannot be read or has none.
QString ReadTrueTypeFamilyName(const QString& path);
// The system's font folders (fontconfig's folders and /usr/share/fonts), searched with their
// subfolders for ".ttf" files: file names in the first list, family names in the second, row for
// row, after two empty rows in each.
void ListTrueTypeFonts(QStringList& fileNames, QStringList& familyNames);
// The folders ListTrueTypeFonts searches.
QStringList TrueTypeFontFolders();
// A font of the given pixel height and width, weight (100-900) and face, not italic.
bool CreateDialogFont(QFont& font, int height, int width, int weight, int pitchAndFamily,
                      const QString& face);
