#pragma once
// The file lists "dateien.xwi" (work folder) and "dateien.xwo" (temp folder): a pass's part of
// the chosen files with the source and target description and the three conversion tables.
// UTF-16LE with a byte-order mark and CR LF line ends.
#include <QString>
#include <QStringList>

namespace launcher {

inline constexpr char16_t kFileListName[] = u"dateien.xwi";
inline constexpr char16_t kFileListCopyName[] = u"dateien.xwo";
// A list holds at most this many entries of the chosen list, from its offset on.
inline constexpr int kFileListMaxEntries = 10000;
// The line that opens each entry, followed by its number and ": ".
inline constexpr char16_t kFileListEntryTag[] = u"; Datei ";

// Reads a list back: the output folder and the input paths (folder + "/" + name). True when
// the list was read whole; false with an empty list when the file cannot be opened, has no
// entry, or ends before its count is reached.
bool ReadFileList(const QString& path, QString& outputFolder, QStringList& inputs);

}  // namespace launcher
