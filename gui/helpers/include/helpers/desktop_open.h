#pragma once
// Hands a file or an address to the desktop (its default program or browser) and says so, with
// the file's path or the address, when that cannot be done: the manual, the videos, the
// protocols. Tests put a stand-in in place of the desktop.
#include <QString>
#include <QUrl>

#include <functional>

// Opens the url. A local file that does not exist is not handed on. When the file is missing or
// the desktop cannot open the url, a warning shows `failure`, a line break and the file's path
// (for a local file) or the address. Returns true when the desktop took the url.
bool OpenWithDesktop(const QUrl& url, const QString& failure);

// The desktop's opener (QDesktopServices::openUrl by default); returns the one it replaces.
using DesktopOpener = std::function<bool(const QUrl&)>;
DesktopOpener SetDesktopOpener(DesktopOpener opener);
