// The cancel marker "norvane-2019-cancel.tmp" in the temp folder: the conversion library writes it
// with the first line "cancel" after a user break or a failed save.
#include "launcher/cancel_marker.h"

#include "platform/paths.h"
#include "platform/textfile.h"

namespace launcher {

bool IsConversionCancelled(QString& tempFolder)
{
    tempFolder = platform::withTrailingSeparator(tempFolder);
    platform::TextFileReader file;
    if (!file.open(tempFolder + QString::fromUtf16(kCancelMarkerName), platform::TextEncoding::Utf16LE))
        return false;
    QString line;
    const bool cancelled = file.readLine(line) && line == u"cancel";
    file.close();
    return cancelled;
}

}  // namespace launcher
