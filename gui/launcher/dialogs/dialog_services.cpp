#include "launcher/dialog_services.h"

#include <QDesktopServices>
#include <QFileDialog>
#include <QUrl>

#include "launcher/protocol_files.h"
#include "platform/messages.h"
#include "settings/settings_globals.h"

namespace launcher {

namespace {

DialogServices defaults()
{
    DialogServices s;
    s.openFiles = [](QWidget* owner, const QString& title, const QString& filter, const QString& start, bool many) {
        if (many)
            return QFileDialog::getOpenFileNames(owner, title, start, filter);
        const QString one = QFileDialog::getOpenFileName(owner, title, start, filter);
        return one.isEmpty() ? QStringList() : QStringList{one};
    };
    s.chooseFolder = [](QWidget* owner, const QString& title) {
        return QFileDialog::getExistingDirectory(owner, title);
    };
    s.openManualTopic = [](int, bool) {
        platform::showMessage(QString::fromUtf8("Das Handbuch ist nicht installiert."), QString(),
                              platform::MessageIcon::Information);
    };
    s.showTextFile = [](QWidget*, int, const QString& file) { StartProtocolViewer(g_szProgramFolder, file); };
    s.openWithDesktop = [](const QString& path) {
        if (!QDesktopServices::openUrl(QUrl::fromLocalFile(path)))
            platform::showMessage(QString::fromUtf8("Die Datei konnte nicht geöffnet werden:\n") + path, QString(),
                                  platform::MessageIcon::Warning);
    };
    return s;
}

}  // namespace

DialogServices& dialogServices()
{
    static DialogServices services = defaults();
    return services;
}

void resetDialogServices() { dialogServices() = defaults(); }

}  // namespace launcher
