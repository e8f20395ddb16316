// CAnalyseOne: the single-drawing analysis dialog (dialog 147 " Analyse").
#include "launcher/canalyseone.h"

#include <QDir>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "helpers/gui_helpers.h"
#include "launcher/analysis_estimate.h"
#include "launcher/dialog_services.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/settings_globals.h"
#include "ui_canalyseone.h"
#include "widgets/control_ids.h"

// Lets the user pick one drawing for analysis, shows the estimated time and opens the result files
// by kind. The drawing path in m_strDrawing is shared by all steps: typing or choosing a file sets
// it, UpdateEstimate takes the size from it and ShowResult derives the result names from it.
// Members set before the first showing fill the fields.
CAnalyseOne::CAnalyseOne(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CAnalyseOne>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    // Without the filter eventFilter would not see the focus leaving the drawing field, and typed
    // paths would reach neither m_strDrawing nor the check.
    ui_->c1221->installEventFilter(this);
    connect(ui_->c1224, &QPushButton::clicked, this, &CAnalyseOne::OnChooseFile);
    connect(ui_->c1064, &QPushButton::clicked, this, [] {});
    connect(ui_->c1018, &QPushButton::clicked, this, [this] { ShowResult(1); });
    connect(ui_->c1015, &QPushButton::clicked, this, [this] { ShowResult(2); });
    connect(ui_->c1016, &QPushButton::clicked, this, [this] { ShowResult(3); });
    connect(ui_->c1, &QPushButton::clicked, this, &CAnalyseOne::accept);
    connect(ui_->c1227, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(70, false); });
}

CAnalyseOne::~CAnalyseOne() = default;

void CAnalyseOne::showEvent(QShowEvent* event)
{
    // Fills the fields on the first showing only, so entries survive hiding and showing again.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CAnalyseOne::OnInitDialog()
{
    ui_->c1222->setText(m_strResultFolder.isEmpty() ? m_strDefaultFolder : m_strResultFolder);
    ui_->c1221->setText(m_strDrawing);
    ui_->c1223->setText(m_strEstimatedTime);
}

bool CAnalyseOne::eventFilter(QObject* watched, QEvent* event)
{
    // Leaving the field for another control checks it; another window taking the focus does not.
    if (watched == ui_->c1221 && event->type() == QEvent::FocusOut) {
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason)
            OnDrawingFieldLeft();
    }
    // The event is passed on in either case, as the edit field needs its own focus handling as
    // well.
    return QDialog::eventFilter(watched, event);
}

void CAnalyseOne::OnDrawingFieldLeft()
{
    // The path is stored before it is checked, so a file that is not found still stands in
    // m_strDrawing. An empty field is accepted without a message.
    m_strDrawing = ui_->c1221->text();
    if (m_strDrawing.isEmpty() || PathExists(m_strDrawing))
        return;
    platform::showMessage(QStringLiteral("DXF-Datei nicht gefunden."), QString(), platform::MessageIcon::Information);
    ui_->c1221->setFocus();
    // With all the text selected, the next key typed replaces the wrong path.
    ui_->c1221->selectAll();
}

void CAnalyseOne::UpdateEstimate()
{
    // A drawing that does not exist has size 0 and gives "0.000".
    m_strEstimatedTime = launcher::SingleAnalysisEstimate(launcher::DrawingSize(m_strDrawing), m_fAnalysisSpeed);
    ui_->c1223->setText(m_strEstimatedTime);
}

void CAnalyseOne::OnChooseFile()
{
    // The current folder belongs to the whole process; it is noted here and set back at the end,
    // whether or not a file was chosen.
    const QString saved = QDir::currentPath();
    QString start = m_strDrawing.isEmpty() ? g_szProgramFolder : GetDriveAndFolder(m_strDrawing);
    // Strips trailing separators but leaves a lone one, so a root folder does not turn into an
    // empty name.
    while (start.size() > 1 && start.endsWith(platform::kSeparator))
        start.chop(1);
    // If the folder cannot be entered, the current one stays, and the file dialog starts there
    // because it is given currentPath rather than start.
    SetCurrentFolder(start);
    const QStringList chosen = launcher::dialogServices().openFiles(
        this, QStringLiteral("Select dxf file"), QStringLiteral("ListFiles ( *.dxf ) (*.dxf)"), QDir::currentPath(), false);
    if (!chosen.isEmpty()) {
        m_strDrawing = chosen.first();
        ui_->c1221->setText(m_strDrawing);
    }
    UpdateEstimate();
    SetCurrentFolder(saved);
}

void CAnalyseOne::ShowResult(int mode)
{
    // The mode must be 1 to 3, as it indexes both tables below. A drawing with base name "plan"
    // and mode 2 gives "plan.blo" in the default folder, not in the drawing's own.
    const PathParts parts = SplitPath(m_strDrawing);
    if (m_strDefaultFolder.isEmpty())
        m_strDefaultFolder = g_szProgramFolder;
    // The folder is joined to the name by plain concatenation and therefore needs its separator.
    // The completed folder stays in the member for later calls.
    m_strDefaultFolder = platform::withTrailingSeparator(m_strDefaultFolder);
    static const char* const kExtensions[] = {".inf", ".blo", ".txt"};
    const QString file = m_strDefaultFolder + parts.name + QLatin1String(kExtensions[mode - 1]);
    // This order must match kExtensions, so that each path lands in the member for its kind of
    // result.
    QString* members[] = {&m_strObjectResult, &m_strBlockResult, &m_strTextResult};
    *members[mode - 1] = file;
    launcher::dialogServices().showTextFile(this, mode, file);
}
