// The viewer of the configuration and its start on one drawing.
#include "launcher/viewer_program.h"

#include <QFile>
#include <QFileInfo>

#include "launcher/registry.h"
#include "platform/messages.h"
#include "platform/process.h"

namespace launcher {

namespace {

// Finds the viewer program for a configuration and starts it on one drawing. FindViewerProgram
// fills a ViewerProgram with the chosen path, the launcher and a mark for the registry key that
// supplied the path; StartViewerOnFile later reads these to pick the program. For choices 2 and 3
// the configured path is used as it is. For other choices the drawing's version and the files
// present can still switch the start from the editor to the launcher.
QString trimmedRight(QString text)
{
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text;
}

// A folder of that name does not count as a program.
bool exists(const QString& path) { return !path.isEmpty() && QFileInfo(path).isFile(); }

// No viewer program: the message names the program that was looked for.
void notConnected(const QString& lookedFor)
{
    QString text = QString::fromUtf8("Viewer ist nicht angeschlossen. Sehe Maske \"Konfiguration\"");
    if (!lookedFor.isEmpty())
        text += QStringLiteral("\n") + lookedFor;
    platform::showMessage(text);
}

}  // namespace

ViewerProgram FindViewerProgram(const ViewerConfig& config, const QString& launcherPath)
{
    ViewerProgram viewer;
    viewer.choice = config.choice;
    if (config.choice == 2)
        viewer.program = config.acadViewerProgram;
    else if (config.choice == 3)
        viewer.program = config.gradexViewerProgram;
    else {
        // An empty launcher means that none is installed; later code relies on this instead of
        // testing the path again.
        viewer.launcher = exists(launcherPath) ? launcherPath : QString();
        bool currentUser = true;
        QString folder = ReadRegistryString(QStringLiteral("SOFTWARE\\Marquell\\Gradex 2019"), QStringLiteral("PrgrPath"),
                                            &currentUser).trimmed();
        // This must be noted before the second key is tried, because afterwards the folder no
        // longer tells which key it came from.
        viewer.fromFirstKey = !folder.isEmpty();
        if (folder.isEmpty())
            folder = ReadRegistryString(QStringLiteral("SOFTWARE\\Marquell\\Gradex YR"), QStringLiteral("PrgrPath"),
                                        &currentUser).trimmed();
        if (!folder.isEmpty()) {
            folder = trimmedRight(folder);
            const bool separator = folder.endsWith(u'/') || folder.endsWith(u'\\');
            // The editor's existence is not tested here; StartViewerOnFile does that and falls
            // back to the launcher.
            viewer.program = folder + (separator ? QString() : QStringLiteral("/")) + QStringLiteral("zeze.exe");
        } else {
            viewer.program = viewer.launcher;
            if (viewer.program.isEmpty())
                notConnected(launcherPath);
        }
    }
    viewer.program = viewer.program.trimmed();
    if ((config.choice == 2 || config.choice == 3) && !exists(viewer.program)) {
        platform::showMessage(QString::fromUtf8("Viewer Pfad nichty gefunden. Siehe Maske \"Konfiguration\""));
        // Clearing the path makes a later start return false without a second message.
        viewer.program.clear();
    }
    return viewer;
}

// Looks for the DXF version mark AC1032 as a whole line among the first 100 reads. opened must not
// be null; it separates an unreadable file from one without the mark, as both return false.
bool IsVersion2018Drawing(const QString& path, bool* opened)
{
    QFile file(path);
    *opened = file.open(QIODevice::ReadOnly | QIODevice::Text);
    if (!*opened)
        return false;
    for (int i = 0; i < 100 && !file.atEnd(); ++i) {
        // The limit bounds memory for files without line breaks; a longer line is read in pieces,
        // each counting towards the 100.
        QByteArray line = file.readLine(4096);
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        if (line == "AC1032")
            return true;
    }
    return false;
}

namespace {

bool start(const QString& program, const QString& path)
{
    // An argument list: the drawing's path needs no quotes, whatever characters it holds.
    const platform::StartResult started = platform::startProgram(program, {path});
    if (!started.ok())
        platform::showMessage(QString::fromUtf8("Viewer konnte nicht gestartet werden:\n") + program + u'\n' +
                                  started.error,
                              QString(), platform::MessageIcon::Warning);
    return started.ok();
}

}  // namespace

bool StartViewerOnFile(const ViewerProgram& viewer, const QString& path, const QString& openMessage)
{
    // These viewers get the path without any test of the drawing or its version.
    if (viewer.choice == 2 || viewer.choice == 3)
        return !viewer.program.isEmpty() && start(viewer.program, path);

    if (!exists(path))
        return false;
    bool opened = false;
    const bool version2018 = IsVersion2018Drawing(path, &opened);
    if (!opened) {
        platform::showMessage(openMessage);
        return false;
    }
    QString program = viewer.program;
    // Only an editor found under the first key gives up 2018 drawings to the launcher; one from
    // the second key keeps them.
    if (version2018 && viewer.fromFirstKey)
        program = viewer.launcher;
    // A missing editor is replaced by the launcher, which may itself be empty.
    if (!exists(program))
        program = viewer.launcher;
    if (program.isEmpty()) {
        // The registered editor is not installed and there is no launcher: say so rather than
        // leave the user waiting for a viewer that never comes.
        if (!viewer.program.isEmpty() && !exists(viewer.program))
            notConnected(viewer.program);
        return false;
    }
    return start(program, path);
}

}  // namespace launcher
