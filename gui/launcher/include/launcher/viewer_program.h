#pragma once
// The viewer of the configuration and its start on one drawing. Choice 1 is the Gradex editor
// (its folder registered under "SOFTWARE\Marquell\Gradex 2019" or "... Gradex YR") or else the
// AutoCAD launcher; choices 2 and 3 are the configured AutoCAD and Gradex viewer programs (any
// DXF viewer, LibreCAD for instance). Programs start detached with the drawing as their argument.
#include <QString>

namespace launcher {

// The AutoCAD launcher's place; a launcher elsewhere can be handed to FindViewerProgram.
inline constexpr char16_t kAcLauncherPath[] =
    u"C:\\Program Files\\Common Files\\Autodesk Shared\\AcShellEx\\AcLauncher.exe";

// The program-wide viewer values of the configuration.
struct ViewerConfig {
    int choice = 1;                 // 1 to 3
    QString acadViewerProgram;      // "[IDC_EBK25_4]"
    QString gradexViewerProgram;    // "[IDC_EBK25_5]"
};

struct ViewerProgram {
    int choice = 1;
    QString program;          // empty when no viewer was found
    QString launcher;         // choice 1: the AutoCAD launcher when it exists
    bool fromFirstKey = false;  // choice 1: the editor came from "Gradex 2019"
};

// Looks the viewer up; a viewer that cannot be found is reported here and gives an empty program.
ViewerProgram FindViewerProgram(const ViewerConfig& config,
                                const QString& launcherPath = QString::fromUtf16(kAcLauncherPath));

// True when one of the first 100 lines of the file is "AC1032" (a version-2018 DXF drawing).
// *opened is false when the file cannot be opened as text.
bool IsVersion2018Drawing(const QString& path, bool* opened);

// Starts the viewer on the file. openMessage: what is shown when choice 1 cannot read the file.
// A program that cannot be started is reported. True when a program was started.
bool StartViewerOnFile(const ViewerProgram& viewer, const QString& path, const QString& openMessage);

}  // namespace launcher
