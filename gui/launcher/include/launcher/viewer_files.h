#pragma once
// What the viewer starter shows and starts: the drawings of the last conversion by mode (the
// listed files, temporary copies of their outputs, inputs with their outputs, the chosen files,
// the first file), the output name of an input and the start of the viewer on the first one.
#include <QString>
#include <QStringList>

#include "launcher/viewer_program.h"

namespace launcher {

enum ViewerMode { kViewerListed = 1, kViewerAfter = 2, kViewerBeforeAfter = 3, kViewerChosen = 4, kViewerFirst = 5 };

inline constexpr char16_t kNorvaneSuffix[] = u"-Norvane";
inline constexpr char16_t kLayerReportName[] = u"Layer-Conversion-report.txt";

class ViewerFiles {
public:
    // mode 1 to 5; files: the caller's list; targetFolder: the folder of the converted drawings.
    // Reads the last run's state and the program-wide switches, and looks the viewer up (its
    // messages appear now).
    ViewerFiles(int mode, const QStringList& files, const QString& targetFolder, const ViewerConfig& config);

    int mode() const { return m_mode; }
    void setMode(int mode) { m_mode = mode; }
    const QStringList& files() const { return m_files; }
    const QString& targetFolder() const { return m_targetFolder; }
    const ViewerProgram& viewer() const { return m_viewer; }

    // folder + (prefix) + name + "-Norvane" + extension; folder: the target folder, or the
    // input's own folder when there is none. dgnRule: ".dgn" when the DGN target is on.
    QString OutputName(const QString& input, bool dgnRule, const QString& prefix = QString()) const;
    // The drawings to show without the dialog, by mode.
    QStringList CollectViewerFiles() const;
    // The rows of the dialog's list, by mode (mode 2 copies each output into the temp folder).
    QStringList ListEntries() const;
    // What OK starts: the selected rows (current: the current row, for mode 5) by mode.
    QStringList CollectSelectedFiles(const QStringList& selectedRows, const QString& currentRow) const;
    // Starts the viewer on the first file of the list when it exists.
    void StartViewerOnFirst(const QStringList& list) const;

private:
    QString extension(bool dgnRule) const;

    int m_mode;
    QStringList m_files;
    bool m_listedOutputs = false;  // the files are the outputs of the last pass themselves
    QString m_targetFolder;
    ViewerProgram m_viewer;
};

}  // namespace launcher
