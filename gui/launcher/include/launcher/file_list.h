#pragma once
// The file lists "dateien.xwi" (work folder) and "dateien.xwo" (temp folder): a pass's part of
// the chosen files with the source and target description and the three conversion tables.
// UTF-16LE with a byte-order mark and CR LF line ends.
#include <QString>
#include <QStringList>

struct SConversionSettings;

namespace launcher {

inline constexpr char16_t kFileListName[] = u"dateien.xwi";
inline constexpr char16_t kFileListCopyName[] = u"dateien.xwo";
// A list holds at most this many entries of the chosen list, from its offset on.
inline constexpr int kFileListMaxEntries = 10000;

// Writes the list from the settings: the entries of "[IDC_LBK22_SSELECT]" from offset on (at
// most kFileListMaxEntries), each with its folder (folderOverride when not empty), its name and
// its size; targetFolder loses one trailing separator. False when the file cannot be created
// (nothing is written then).
bool WriteFileList(const QString& path, const SConversionSettings& settings,
                   const QString& folderOverride, const QString& targetFolder, int offset);

// Reads a list back: the output folder and the input paths (folder + "/" + name). True when
// the list was read whole; false with an empty list when the file cannot be opened, has no
// entry, or ends before its count is reached.
bool ReadFileList(const QString& path, QString& outputFolder, QStringList& inputs);

}  // namespace launcher
