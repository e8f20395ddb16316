// What the launcher's dialogs use of the program around them: choosers, the manual, the text
// viewer and the desktop's opening of a file.
#include "launcher/dialog_services.h"

#include <QFileDialog>
#include <QUrl>

#include "helpers/chilfe.h"
#include "helpers/common_dialogs.h"
#include "helpers/desktop_open.h"
#include "helpers/manual.h"
#include "platform/messages.h"

namespace launcher {

namespace {

// Each service is a replaceable function object; the lambdas capture nothing, so a set built here
// depends on no dialog and can be assigned at any time.
DialogServices defaults()
{
    DialogServices s;
    s.openFiles = [](QWidget* owner, const QString& title, const QString& filter, const QString& start, bool many) {
        QFileDialog dialog(owner, title, start, filter);
        dialog.setFileMode(many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
        dialog.setOption(QFileDialog::DontUseNativeDialog, UseQtOwnFileDialogs());
        return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
    };
    // The owner is not used by CDirDialog. A cancelled choice comes back as an empty string, which
    // callers test for.
    s.chooseFolder = [](QWidget*, const QString& title) {
        CDirDialog dialog;
        dialog.m_strTitle = title;
        return dialog.BrowseForFolder() ? dialog.m_strPath : QString();
    };
    s.openManualTopic = [](int topic, bool online) { OpenManualTopic(topic, online); };
    s.showTextFile = [](QWidget* owner, int mode, const QString& file) {
        Chilfe viewer(owner);
        viewer.m_nMode = mode;
        viewer.m_strFile = file;
        viewer.exec();
    };
    // fromLocalFile encodes characters such as "#" that would otherwise be read as part of the URL
    // syntax.
    s.openWithDesktop = [](const QString& path) {
        OpenWithDesktop(QUrl::fromLocalFile(path), QString::fromUtf8("Die Datei konnte nicht geöffnet werden:"));
    };
    return s;
}

}  // namespace

// Returns a reference to the one shared set, built on the first call; a service replaced through
// it stays replaced for every dialog until resetDialogServices assigns the defaults again.
DialogServices& dialogServices()
{
    static DialogServices services = defaults();
    return services;
}

void resetDialogServices() { dialogServices() = defaults(); }

}  // namespace launcher
