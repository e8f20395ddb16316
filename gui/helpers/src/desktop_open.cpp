// Hands a file or an address to the desktop, and says so with its path when that cannot be done.
#include "helpers/desktop_open.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

#include "platform/messages.h"

namespace {

DesktopOpener& opener()
{
    static DesktopOpener current = [](const QUrl& url) { return QDesktopServices::openUrl(url); };
    return current;
}

}  // namespace

DesktopOpener SetDesktopOpener(DesktopOpener replacement)
{
    DesktopOpener previous = std::move(opener());
    opener() = std::move(replacement);
    return previous;
}

bool OpenWithDesktop(const QUrl& url, const QString& failure)
{
    const bool local = url.isLocalFile();
    const QString shown = local ? QDir::toNativeSeparators(url.toLocalFile()) : url.toString();
    if ((!local || QFileInfo::exists(url.toLocalFile())) && opener()(url))
        return true;
    platform::showMessage(failure + u'\n' + shown, QString(), platform::MessageIcon::Warning);
    return false;
}
