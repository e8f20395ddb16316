#pragma once
// The program's shared folder, file and progress dialogs on Qt's dialogs: CDirDialog picks a
// folder, CLSList opens or saves a file, CProgressDlg shows a modeless progress bar and keeps its
// owner disabled while it is shown.
#include <QDialog>
#include <QPointer>
#include <QString>

#include <memory>

class QFileDialog;
class QProgressBar;

// Qt's own dialogs (not the desktop's) run in tests and offscreen runs, so a test can answer them.
bool UseQtOwnFileDialogs();

class CDirDialog {
public:
    virtual ~CDirDialog() = default;

    // True when the user chose a folder (then in m_strPath); false when cancelled or when the
    // root folder does not exist (the browser is then not shown).
    bool BrowseForFolder();

    QString m_strPath;       // the chosen folder
    QString m_strInitialDir; // the root folder, when not empty
    QString m_strSelDir;     // the folder selected when the browser opens, when not empty
    QString m_strTitle;      // "Open" when empty
    int m_iImageIndex = 0;
};

// The file dialog's option flags (the values of the Windows flags they stand for).
enum : unsigned {
    OFN_OVERWRITEPROMPT = 0x2,
    OFN_HIDEREADONLY = 0x4,
};

// The program's file dialog. The filter is written as pairs "text|patterns|", ending in "|":
// "Dateiliste( *.opt )|*.opt||".
class CLSList {
public:
    CLSList(bool openFileDialog, const QString& defaultExtension, const QString& fileName, unsigned flags,
            const QString& filter);
    ~CLSList();

    // IDOK (1) or IDCANCEL (2). The dialog starts in the current folder.
    int DoModal();
    QString GetPathName() const { return m_strPathName; }
    void SetTitle(const QString& title);

    QFileDialog* dialog() const { return dialog_.get(); }

private:
    std::unique_ptr<QFileDialog> dialog_;
    QString m_strPathName;
};

// "text|patterns|..." -> Qt name filters "text (patterns)".
QStringList FileDialogNameFilters(const QString& filter);

namespace Ui {
class CProgressDlg;
}

class CProgressDlg : public QDialog {
    Q_OBJECT
public:
    // The caption string 61204 is "Process".
    explicit CProgressDlg(quint32 captionId = 61204);
    ~CProgressDlg() override;

    // Creates and shows the modeless dialog; the owner (the given window, else the program's
    // active window) is disabled while it is shown.
    void Create(QWidget* owner = nullptr);
    // Enables the owner again and closes the dialog.
    void DestroyWindow();

    void SetPos(int position);
    void StepIt();
    // True after "&Abbrechen" or Escape; the dialog stays open.
    bool CheckCancelButton() const { return m_bCancel != 0; }

    QProgressBar* m_Progress = nullptr;
    quint32 m_nCaptionID = 61204;
    qint32 m_nLower = 0;
    qint32 m_nUpper = 100;
    qint32 m_nStep = 1;
    qint32 m_bCancel = 0;
    qint32 m_bParentDisabled = 0;

public slots:
    void reject() override;

private:
    void OnInitDialog();

    std::unique_ptr<Ui::CProgressDlg> ui_;
    QPointer<QWidget> owner_;
    bool created_ = false;
};
