// The protocols of the last conversion pass and their viewer.
#include "launcher/protocol_files.h"

#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "platform/textfile.h"

namespace launcher {

// Builds the paths of the conversion and correction protocols, tells whether a protocol is empty
// and starts the viewer on one. Both path functions go through ProtocolFolder, which adds a
// separator unless the folder ends in a slash or backslash, and turns an empty folder into the
// separator alone.
QString ProtocolFolder(const QString& folder)
{
    if (folder.isEmpty())
        return QString(platform::kSeparator);
    if (folder.endsWith(u'/') || folder.endsWith(u'\\'))
        return folder;
    return folder + platform::kSeparator;
}

QString ConversionProtocolPath(const QString& tempFolder)
{
    return ProtocolFolder(tempFolder) + QString::fromUtf16(kConversionProtocolName);
}

QString CorrectionProtocolPath(const QString& outputFolder, const QString& drawing)
{
    return ProtocolFolder(outputFolder) + platform::baseNameOf(drawing) + QString::fromUtf16(kCorrectionProtocolSuffix);
}

// Only the first line is tried. A file that cannot be opened gives false, so false does not prove
// that a protocol exists.
bool IsEmptyProtocol(const QString& path)
{
    platform::TextFileReader file;
    if (!file.open(path, platform::TextEncoding::Utf16LE))
        return false;
    QString line;
    return !file.readLine(line);
}

// A failed start is reported here with program path and cause, so a caller needs no message of its
// own for false.
bool StartProtocolViewer(const QString& programFolder, const QString& path)
{
    const QString program = platform::withTrailingSeparator(programFolder) + QString::fromUtf16(kProtocolViewerName);
    const platform::StartResult started = platform::startProgram(program, {path});
    if (!started.ok())
        platform::showMessage(QString::fromUtf8("Der Protokoll-Viewer konnte nicht gestartet werden:\n") + program +
                                  u'\n' + started.error,
                              QString(), platform::MessageIcon::Warning);
    return started.ok();
}

}  // namespace launcher
