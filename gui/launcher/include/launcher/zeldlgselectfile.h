#pragma once
// ZelDlgSelectFile: the batch file selection (dialog 516 "Dateiauswahl"). The opener puts its
// file list and target folder in, shows the dialog and takes both back after OK. The format,
// version, error-correction and operating-system values are program-wide options: copied in
// when the dialog opens, written back on OK only. In batch mode the dialog confirms itself.
#include <QDialog>
#include <QStringList>

#include <memory>

#include "launcher/file_selection.h"

namespace Ui {
class ZelDlgSelectFile;
}

class ZelDlgSelectFile : public QDialog {
    Q_OBJECT
public:
    explicit ZelDlgSelectFile(QWidget* parent = nullptr);
    ~ZelDlgSelectFile() override;

    // The chosen drawings (full paths, no two equal ignoring case) and the target folder.
    QStringList m_arrFiles;
    QString m_strTargetFolder;
    // The thirteen switches and two system texts while the dialog runs.
    launcher::FormatSwitches m_switches;

    void RefreshFileList();
    void UpdateFormatControls();
    // Appends the paths the open-file dialog returned (each once) and refreshes.
    void AddChosenFiles(const QStringList& paths);
    // Appends a folder's drawings, with or without its subfolders, and refreshes.
    void AddFolderFiles(const QString& folder, bool withSubfolders);

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnOK();
    void OnAddFiles();
    void OnAddFolder();
    void OnRemoveSelected();
    void OnRemoveAll();
    void OnTargetFolder();
    void OnViewer();
    void setFormat(bool dwg);
    void chooseVersion(int index);

    std::unique_ptr<Ui::ZelDlgSelectFile> ui_;
    bool initialised_ = false;
};
