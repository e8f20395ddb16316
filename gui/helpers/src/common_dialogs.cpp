// The program's shared folder, file and progress dialogs on Qt's dialogs.
#include "helpers/common_dialogs.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QProgressBar>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_progress_dlg.h"

// Wraps Qt's file dialog for picking folders and files, and runs a progress window beside the
// caller's work. Both choosers use the same platform check to choose between Qt's dialog and the
// desktop's, and store a path only after an accepted selection. The progress window starts with
// Create and ends with DestroyWindow, which the destructor calls if it is still pending.
// Cancelling only sets a flag, so the working code has to poll it.
bool UseQtOwnFileDialogs()
{
    return QGuiApplication::platformName() == QLatin1String("offscreen") ||
           QGuiApplication::platformName() == QLatin1String("minimal");
}

bool CDirDialog::BrowseForFolder()
{
    if (!m_strInitialDir.isEmpty() && !QFileInfo(m_strInitialDir).isDir())
        return false;
    QFileDialog dialog(nullptr, m_strTitle.isEmpty() ? QStringLiteral("Open") : m_strTitle);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly, true);
    dialog.setOption(QFileDialog::DontUseNativeDialog, UseQtOwnFileDialogs());
    // Without a folder to start in, the chooser opens in the user's home rather than in the
    // program's working folder.
    const QString start = !m_strSelDir.isEmpty() ? m_strSelDir : m_strInitialDir;
    dialog.setDirectory(!start.isEmpty() ? start : QDir::homePath());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    const QString chosen = dialog.selectedFiles().constFirst();
    // Every false return comes before the assignment below, so m_strPath then keeps its earlier
    // value.
    if (!QFileInfo(chosen).isDir())
        return false;
    m_strPath = QDir::toNativeSeparators(chosen);
    return true;
}

QStringList FileDialogNameFilters(const QString& filter)
{
    QStringList filters;
    const QStringList parts = filter.split(u'|');
    // "Dateiliste( *.opt )|*.opt||" splits into two filled and two empty parts: the first pair
    // becomes "Dateiliste( *.opt ) (*.opt)", the empty text at i = 2 ends the loop. Semicolons
    // turn into spaces, which Qt expects between patterns.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].isEmpty())
            break;
        filters << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(u';', u' ') + u')';
    }
    return filters;
}

CLSList::CLSList(bool openFileDialog, const QString& defaultExtension, const QString& fileName, unsigned flags,
                 const QString& filter)
    : dialog_(std::make_unique<QFileDialog>())
{
    dialog_->setAcceptMode(openFileDialog ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog_->setFileMode(openFileDialog ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog_->setOption(QFileDialog::DontUseNativeDialog, UseQtOwnFileDialogs());
    // Qt asks before overwriting unless told not to, so the flag is passed on inverted.
    dialog_->setOption(QFileDialog::DontConfirmOverwrite, (flags & OFN_OVERWRITEPROMPT) == 0);
    dialog_->setDefaultSuffix(defaultExtension);
    dialog_->setNameFilters(FileDialogNameFilters(filter));
    dialog_->setDirectory(QDir::currentPath());
    if (!fileName.isEmpty())
        dialog_->selectFile(fileName);
}

CLSList::~CLSList() = default;

void CLSList::SetTitle(const QString& title) { dialog_->setWindowTitle(title); }

int CLSList::DoModal()
{
    if (dialog_->exec() != QDialog::Accepted || dialog_->selectedFiles().isEmpty())
        return 2;
    m_strPathName = dialog_->selectedFiles().constFirst();
    return 1;
}

namespace {

QString captionText(quint32 id)
{
    switch (id) {
    case 61204: return QStringLiteral("Process");
    default: return QString();
    }
}

}  // namespace

CProgressDlg::CProgressDlg(quint32 captionId) : ui_(std::make_unique<Ui::CProgressDlg>())
{
    m_nCaptionID = captionId;
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    m_Progress = findChild<QProgressBar*>(QStringLiteral("1003"));
    connect(findChild<QPushButton*>(QStringLiteral("2")), &QPushButton::clicked, this, &CProgressDlg::reject);
}

CProgressDlg::~CProgressDlg()
{
    if (created_)
        DestroyWindow();
}

void CProgressDlg::Create(QWidget* owner)
{
    QWidget* window = owner ? owner->window() : QApplication::activeWindow();
    // A window that is already disabled is not recorded as owner, so DestroyWindow cannot enable a
    // window that other code disabled.
    if (window && window != this && window->isEnabled()) {
        window->setEnabled(false);
        owner_ = window;
        m_bParentDisabled = 1;
    }
    // The dialog itself stays usable while its owner is disabled.
    setParent(nullptr);
    setWindowModality(Qt::NonModal);
    // Range and caption are read here once; set m_nLower, m_nUpper and m_nCaptionID before Create.
    OnInitDialog();
    created_ = true;
    show();
}

void CProgressDlg::OnInitDialog()
{
    m_Progress->setRange(m_nLower, m_nUpper);
    m_Progress->setValue(m_nLower);
    setWindowTitle(captionText(m_nCaptionID));
}

void CProgressDlg::DestroyWindow()
{
    // The QPointer turns null if the owner was deleted meanwhile, and the enabling is skipped.
    if (m_bParentDisabled && owner_)
        owner_->setEnabled(true);
    m_bParentDisabled = 0;
    created_ = false;
    hide();
}

void CProgressDlg::SetPos(int position) { m_Progress->setValue(position); }

void CProgressDlg::StepIt()
{
    // Wraps past the upper end: with range 0 to 100 and step 30 the bar shows 90, then 120 is too
    // large and it restarts at 0.
    int next = m_Progress->value() + m_nStep;
    if (next > m_nUpper)
        next = m_nLower;
    m_Progress->setValue(next);
}

// The base class's reject is not called, because it would hide the window while the work still
// runs.
void CProgressDlg::reject() { m_bCancel = 1; }
