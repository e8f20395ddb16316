#pragma once
// What the launcher's dialogs use of the program around them: the file and folder choosers, the
// manual, the text viewer of analysis results and the desktop's opening of a file. The program
// uses the defaults: Qt's file dialog, the folder dialog CDirDialog, the manual and the text
// viewer Chilfe of the GUI helpers; tests put recorders in their place.
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace launcher {

struct DialogServices {
    // Files to open: owner, title, filter ("Name (*.a *.b)" entries separated by ";;"), start
    // folder, several at once. Empty when cancelled.
    std::function<QStringList(QWidget*, const QString&, const QString&, const QString&, bool)> openFiles;
    // A folder: owner, title. Empty when cancelled.
    std::function<QString(QWidget*, const QString&)> chooseFolder;
    // The manual at a help topic, locally or its online page.
    std::function<void(int topic, bool online)> openManualTopic;
    // The text viewer of analysis results: owner, mode (1 objects, 2 blocks, 3 texts), file.
    std::function<void(QWidget*, int mode, const QString& file)> showTextFile;
    // Opens a file the way the desktop opens it.
    std::function<void(const QString& path)> openWithDesktop;
};

// The installed services (every member set).
DialogServices& dialogServices();
// Puts back the defaults.
void resetDialogServices();

}  // namespace launcher
