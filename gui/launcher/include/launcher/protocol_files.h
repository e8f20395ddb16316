#pragma once
// The protocols of the last conversion pass and their viewer: the conversion protocol
// "report.trmx" in the temp folder, the correction protocol of one drawing beside the outputs,
// and the start of our protocol viewer NorvaneEdit from the program folder.
#include <QString>

namespace launcher {

inline constexpr char16_t kConversionProtocolName[] = u"report.trmx";
inline constexpr char16_t kCorrectionProtocolSuffix[] = u"-Korrekturprotokoll.txt";
inline constexpr char16_t kProtocolViewerName[] = u"NorvaneEdit";

// The folder with its separator (none added after "/" or "\"); an empty folder becomes "/".
QString ProtocolFolder(const QString& folder);
// temp folder + "report.trmx".
QString ConversionProtocolPath(const QString& tempFolder);
// output folder + the drawing's name without folder and extension + "-Korrekturprotokoll.txt".
QString CorrectionProtocolPath(const QString& outputFolder, const QString& drawing);
// True when the file opens as UTF-16 text and has no first line (a byte-order mark at most).
bool IsEmptyProtocol(const QString& path);
// Starts NorvaneEdit of the program folder on the file without waiting; a viewer that cannot be
// started is reported. True when it started.
bool StartProtocolViewer(const QString& programFolder, const QString& path);

}  // namespace launcher
