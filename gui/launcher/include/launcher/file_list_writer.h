#pragma once
// Writes a pass's file list ("dateien.xwi" / "dateien.xwo", read by the start module) from the
// conversion settings.
#include <QString>

struct SConversionSettings;

namespace launcher {

// Writes the list from the settings: the entries of "[IDC_LBK22_SSELECT]" from offset on (at
// most kFileListMaxEntries), each with its folder (folderOverride when not empty), its name and
// its size; targetFolder loses one trailing separator. False when the file cannot be created
// (nothing is written then).
bool WriteFileList(const QString& path, const SConversionSettings& settings,
                   const QString& folderOverride, const QString& targetFolder, int offset);

}  // namespace launcher
