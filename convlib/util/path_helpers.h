#pragma once
// The parts of a file path, with the one path separator "/". A dot in a folder name is never
// taken for an extension.
#include <QString>

// True when a search of the file system finds at least one entry for the path: a file, a folder,
// or, when the file-name part holds the wildcards "*" or "?", any matching entry.
bool CheckFileExists(const QString& path);
// The text after the last "."; empty when there is none or it lies before the last separator.
QString GetPathExtension(const QString& path);
// The text after the last separator; the whole path when it has none.
QString GetPathFileName(const QString& path);
// The file-name part without its last "." and what follows; the whole file-name part when it
// has no ".".
QString GetPathBaseName(const QString& path);
// The text before the last separator (without it); the whole path when it has none.
QString GetPathFolder(const QString& path);
