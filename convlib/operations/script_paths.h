#pragma once
// Path texts of the AutoCAD script builder, with the one path separator "/": the path without
// its extension, the extension with its dot, a folder without its final separator, and the test
// whether a file search finds a path.
#include <QString>

// The text before the last "." when that dot lies after the last separator; else the whole text.
QString GetPathWithoutExtension(const QString& path);
// The text from the last "." on, dot included, when that dot lies after the last separator;
// else an empty text.
QString GetPathExtensionWithDot(const QString& path);
// A final separator becomes a blank, then trailing white space is trimmed.
QString StripTrailingBackslash(const QString& folder);
// True when a file search finds the path.
bool FindFileExists(const QString& path);
// True when the text can stand on one line of a script between double quotes: it holds no
// double quote and no line break or other control character.
bool IsScriptSafeText(const QString& text);
