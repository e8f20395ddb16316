// CAssistent1: the conversion wizard, the program's working window.
#include "app/cassistent1.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QTimerEvent>

#include <cmath>

#include "helpers/chilfe.h"
#include "helpers/common_dialogs.h"
#include "widgets/control_ids.h"
#include "app/document.h"
#include "helpers/gui_helpers.h"
#include "helpers/manual.h"
#include "helpers/startup_values.h"
#include "app/wizard_openers.h"
#include "app/wizard_pictures.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "settings/program_options.h"
#include "settings/settings_globals.h"
#include "settings/settings_writer.h"
#include "ui_cassistent1.h"
#include "widgets/bitmap_button.h"

namespace {

// Both exit paths, the confirmed exit and timer 555, post this number to the main window's
// OnCommand.
constexpr int kAppExitCommand = 57665;

}  // namespace

CAssistent1::CAssistent1(int wizardFlag, QWidget* parent)
    : QDialog(parent), m_nShowWizard(wizardFlag), ui_(std::make_unique<Ui::CAssistent1>())
{
    // The order matters: setupUi creates the controls, ApplyControlIds runs before the first
    // lookup, and the findChild calls below then go by numeric object names such as "1545".
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    ui_->wizardCanvas->installEventFilter(this);
    auto push = [this](const char* id) { return findChild<QPushButton*>(QLatin1String(id)); };
    // The check boxes are read back before accept(), so m_nShowWizard and m_nChangeWizard hold the
    // user's choice once exec() returns.
    connect(push("1"), &QPushButton::clicked, this, [this] {
        UpdateData();
        accept();
    });
    connect(push("1545"), &QPushButton::clicked, this, &CAssistent1::OnExitProgram);
    connect(push("1016"), &QPushButton::clicked, this, &CAssistent1::OnHelp);
    connect(push("1032"), &QPushButton::clicked, this, &CAssistent1::OnVideo);
    connect(findChild<QCheckBox*>(QStringLiteral("1063")), &QCheckBox::clicked, this, &CAssistent1::OnChangeWizard);
    // Kinds 1, 2 and 3 belong to the radio buttons 1055, 1056 and 1057; the kind is captured by
    // value because the loop variable is gone when the click arrives.
    for (int kind = 1; kind <= 3; ++kind)
        connect(findChild<QRadioButton*>(QString::number(1054 + kind)), &QRadioButton::clicked, this,
                [this, kind] { OnHelpKind(kind); });
    for (const StepHelpButton& step : StepHelpButtons()) {
        const int control = step.control;
        connect(push(QByteArray::number(control).constData()), &QPushButton::clicked, this,
                [this, control] { OnStepHelp(control); });
    }
    // The buttons are only created here. Their positions depend on the scale, which OnInitDialog
    // works out later, so placePictureButtons runs there.
    createPictureButtons();
}

// Defined here and not in the header because the unique_ptr needs the complete Ui::CAssistent1 to
// delete it.
CAssistent1::~CAssistent1() = default;

// Bundles the wizard's values for the exchange with the document. The initialisation is
// positional, so the order must follow the fields of WizardValues.
WizardValues CAssistent1::values()
{
    return WizardValues{m_settings,       SelectionLabel,  AnalysisDrawing, AnalysisResultFolder,
                        AnalysisResultText, AnalysisTimeText, AnalysisRate, WizardHelpMode,
                        SaveName,         SettingsName,    AnalysisLists};
}

// The settings reader and writer take this bundle; the owner tag Wizard distinguishes it from the
// document's own target().
settings::SettingsTarget CAssistent1::target()
{
    return settings::SettingsTarget{m_settings, settings::programOptions(), settings::SettingsOwner::Wizard};
}

// Initialisation runs on each call, before the modal loop starts, so a forced scale set after
// construction still takes effect.
int CAssistent1::exec()
{
    OnInitDialog();
    return QDialog::exec();
}

// Works in one direction, from the controls into the members. Call it before the members are
// handed on, as OnExitProgram does before pushing to the document.
void CAssistent1::UpdateData()
{
    m_nShowWizard = findChild<QCheckBox*>(QStringLiteral("1058"))->isChecked() ? 1 : 0;
    m_nChangeWizard = findChild<QCheckBox*>(QStringLiteral("1063"))->isChecked() ? 1 : 0;
}

void CAssistent1::OnInitDialog()
{
    // The members into the controls (the base initialisation's exchange).
    findChild<QCheckBox*>(QStringLiteral("1058"))->setChecked(m_nShowWizard != 0);
    // setChecked emits no clicked signal, so filling the box here does not run OnChangeWizard and
    // its restart message.
    findChild<QCheckBox*>(QStringLiteral("1063"))->setChecked(m_nChangeWizard != 0);
    m_nChangeWizard = WizardHelpMode != 0 ? 1 : 0;
    setWindowTitle(QStringLiteral("Assistent Norvane 2020 x64"));

    m_background = WizardBackground();
    // A positive forced scale wins; otherwise the screen decides, so 144 dpi gives 144 / 96 = 1.5.
    // The grid, the canvas, the background and the buttons all use this one factor.
    m_dScale = m_dForcedScale > 0 ? m_dForcedScale : logicalDpiX() / 96.0;
    auto* picture = findChild<QLabel*>(QStringLiteral("1673"));
    const QSize scaled(static_cast<int>(kBackgroundSize.width() * m_dScale),
                       static_cast<int>(kBackgroundSize.height() * m_dScale));
    picture->setPixmap(m_background.scaled(scaled, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    DisplayScaleX = m_dScale;
    DisplayScaleY = m_dScale;

    // The buttons need the factor before placePictureButtons resizes them with the same value.
    for (auto& [control, button] : m_buttons) {
        button->m_dScaleX = m_dScale;
        button->m_dScaleY = m_dScale;
    }
    m_grid = ComputeWizardGrid(m_dScale);
    m_ptOriginX = m_grid.originX;
    m_ptOriginY = m_grid.originY;
    // The canvas covers the grid origin, the scaled background and a margin that grows with the
    // scale: at 1.5 it is 25 pixels at the right (17 * 1.5, truncated) and 12 at the bottom.
    ui_->wizardCanvas->setFixedSize(m_ptOriginX + scaled.width() + static_cast<int>(17 * m_dScale),
                                    m_ptOriginY + scaled.height() + static_cast<int>(8 * m_dScale));
    placePictureButtons();

    // Preselects kind 3 on screen without touching WizardHelpMode, since OnHelpKind is tied to
    // clicked and setChecked does not emit that.
    findChild<QRadioButton*>(QStringLiteral("1057"))->setChecked(true);
    // In batch mode the work starts from timer 222, after exec() has entered its event loop, and
    // not from within the initialisation.
    if (startupValues().batch)
        SetTimer(222, 50);
}

// Builds one button for each row of WizardButtons() and registers it in m_buttons under its
// control number. A click goes through two switches: the first calls handlers that do their own
// mode test, the second is reached only if WizardButtonActs allows the control in the current
// mode.
void CAssistent1::createPictureButtons()
{
    for (const WizardButton& entry : WizardButtons()) {
        auto* button = new CMouseOverBitmapButton(ui_->wizardCanvas);
        button->setObjectName(QString::number(entry.control));
        button->setToolTip(QString::fromUtf8(entry.label));
        QPixmap pictures[4];
        // Stays true only if all four state pictures could be loaded; one null picture is enough
        // to trigger the message.
        bool loaded = true;
        for (int state = 0; state < 4; ++state) {
            pictures[state] = WizardButtonPicture(entry, state);
            loaded = loaded && !pictures[state].isNull();
        }
        if (!loaded)
            platform::showMessage(QString::fromLatin1(kBitmapsFailed));
        // Runs after a failed load too, so a missing picture costs a message but the button still
        // exists and can be placed.
        button->SetBitmaps(pictures[0], pictures[1], pictures[2], pictures[3]);
        button->SizeToBitmap();
        if (entry.place == ButtonPlace::Hidden)
            button->hide();
        // Hidden buttons are registered as well, because placePictureButtons looks up each row,
        // hidden or not, before it skips them.
        m_buttons[entry.control] = button;
        const int control = entry.control;
        connect(button, &QAbstractButton::clicked, this, [this, control] {
            switch (control) {
            // The sheet and analysis commands test the mode themselves, after their first steps.
            case 1049: OnPropertyTableSheet(); return;
            case 1047: OnTextTableSheet(); return;
            case 1048: OnFontTableSheet(); return;
            case 1024: OnToolsSheet1(); return;
            case 1022: OnToolsSheet2(); return;
            case 1023: OnToolsSheet3(); return;
            case 1050: OnToolsSheet4(); return;
            case 1042: OnScriptsSheet(); return;
            case 1026: OnSingleAnalysis(); return;
            default: break;
            }
            // Controls that returned from the switch above do not pass this test. A new command
            // that must do something in a disallowed mode belongs up there.
            if (!WizardButtonActs(control, m_nMode))
                return;
            switch (control) {
            case 1010: OnConfiguration(); break;
            case 1012: OnSaveSettings(); break;
            case 1011: OnLoadSettings(); break;
            case 1015: OnResetSettings(); break;
            case 1013: OnSelectFiles(); break;
            case 1014: OnViewInput(); break;
            case 1051: OnStartAnalysis(); break;
            case 1017: OnPrototype(); break;
            case 1053: OnViewerDialog(); break;
            case 1038: OnStartConversion(); break;
            case 1025: OnDxf2Dwg(); break;
            case 1036: OnProtocols(); break;
            case 1034: OnTranslation(); break;
            case 1040: OnViewOutput(); break;
            default: break;
            }
        });
    }
}

// Needs m_grid and m_dScale, so OnInitDialog calls it after ComputeWizardGrid.
void CAssistent1::placePictureButtons()
{
    for (const WizardButton& entry : WizardButtons()) {
        // at() throws if a row has no button, so createPictureButtons must have run over the same
        // table.
        CMouseOverBitmapButton* button = m_buttons.at(entry.control);
        if (entry.place == ButtonPlace::Hidden)
            continue;
        // Columns and rows in the table count from 1, the grid arrays from 0: column 1 reads index
        // 0. Top-row buttons have x positions of their own and share a single y, so their row is
        // not used.
        const int x = entry.place == ButtonPlace::TopRow ? m_grid.top[entry.column - 1] : m_grid.column[entry.column - 1];
        const int y = entry.place == ButtonPlace::TopRow ? m_grid.topY : m_grid.row[entry.row - 1];
        button->move(x, y);
        button->resize(static_cast<int>(entry.picture.width() * m_dScale),
                       static_cast<int>(entry.picture.height() * m_dScale));
    }
}

// Returns null for a control number that has no picture button; callers have to test for it.
CMouseOverBitmapButton* CAssistent1::pictureButton(int control) const
{
    const auto found = m_buttons.find(control);
    return found == m_buttons.end() ? nullptr : found->second;
}

bool CAssistent1::eventFilter(QObject* watched, QEvent* event)
{
    // The filter sees the paint event before the canvas does, so the background lies beneath
    // whatever the canvas draws itself. The event is then passed on and not swallowed.
    if (watched == ui_->wizardCanvas && event->type() == QEvent::Paint)
        paintBackground(ui_->wizardCanvas);
    return QDialog::eventFilter(watched, event);
}

void CAssistent1::paintBackground(QWidget* canvas)
{
    QPainter painter(canvas);
    // Scales within 0.1 of 1 count as unscaled: 1.05 copies the picture pixel by pixel, 1.25 takes
    // the smoothed path below.
    if (std::abs(m_dScale - 1.0) < 0.1) {
        // Unscaled, at most as large as the client area.
        const QRect room = canvas->rect().intersected(QRect(QPoint(m_ptOriginX, m_ptOriginY), m_background.size()));
        painter.drawPixmap(room.topLeft(), m_background, QRect(QPoint(0, 0), room.size()));
    } else {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawPixmap(QRect(m_ptOriginX, m_ptOriginY, static_cast<int>(m_background.width() * m_dScale),
                                 static_cast<int>(m_background.height() * m_dScale)),
                           m_background);
    }
}

void CAssistent1::changeEvent(QEvent* event)
{
    // Activation repaints the whole window.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        update();
    QDialog::changeEvent(event);
}

// ---- timers ----

void CAssistent1::SetTimer(int id, int milliseconds)
{
    // Restarting an id first stops its old Qt timer. Otherwise that timer would keep firing with
    // no entry in m_timers to find or stop it by.
    KillTimer(id);
    m_timers[id] = startTimer(milliseconds);
}

// Stopping an id that is not running does nothing, so callers need not check first.
void CAssistent1::KillTimer(int id)
{
    const auto found = m_timers.find(id);
    if (found == m_timers.end())
        return;
    killTimer(found->second);
    m_timers.erase(found);
}

// An entry stays in the map until KillTimer removes it, so a timer that has fired still counts as
// pending until its handler stops it.
bool CAssistent1::TimerPending(int id) const { return m_timers.count(id) != 0; }

// Translates Qt's timer number back into the wizard's own id; numbers not in the map go to the
// base class.
void CAssistent1::timerEvent(QTimerEvent* event)
{
    for (const auto& [id, qtId] : m_timers)
        if (qtId == event->timerId()) {
            onTimer(id);
            // The loop has to end here: onTimer may have erased the current entry or added
            // another, which makes going on with the iteration invalid.
            return;
        }
    QDialog::timerEvent(event);
}

void CAssistent1::onTimer(int id)
{
    switch (id) {
    case 222:
        // Qt timers repeat, so each case stops its own before doing anything else. Without that, a
        // dialog opened by the work would let the timer fire again and start it a second time.
        KillTimer(222);
        // Selection comes first because the conversion works on the chosen list.
        OnSelectFiles();
        OnStartConversion();
        break;
    case 444:
        KillTimer(444);
        OnExitProgram();
        break;
    case 555: {
        KillTimer(555);
        // The main window is the top-level window above the wizard's parent. Without a parent the
        // application itself is told to quit.
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        if (main)
            QMetaObject::invokeMethod(main, "OnCommand", Qt::QueuedConnection, Q_ARG(int, kAppExitCommand));
        else
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // The queued exit runs only after control is back in the event loop, so the members are
        // read and the dialog is closed before it.
        UpdateData();
        done(QDialog::Accepted);
        break;
    }
    default: break;
    }
}

// ---- file selection and viewers ----

void CAssistent1::OnSelectFiles()
{
    SConversionSettings& s = m_settings;
    // An empty target folder becomes "$-Output" below the program folder. This default and the
    // start folder set below remain even if the selection is cancelled.
    if (s.m_strEBK22_D.isEmpty())
        s.m_strEBK22_D = platform::joinPath(g_szProgramFolder, QStringLiteral("$-Output"));
    // A folder given at startup takes precedence over the remembered one.
    if (!startupValues().fileSelectionFolder.isEmpty())
        s.m_strTXK22_S = startupValues().fileSelectionFolder;
    // A non-zero result means that the folder could not be entered; the program folder then takes
    // its place.
    if (SetCurrentFolder(s.m_strTXK22_S) != 0) {
        s.m_strTXK22_S = g_szProgramFolder;
        SetCurrentFolder(s.m_strTXK22_S);
    }
    // The dialog edits copies, so cancelling leaves the selected files and the target folder as
    // they were.
    QStringList list = s.m_arrLBK22_SSELECT;
    QString targetFolder = s.m_strEBK22_D;
    if (!wizardopeners::SelectFiles(*this, list, targetFolder))
        return;
    s.m_arrLBK22_SSELECT = list;
    s.m_strEBK22_D = targetFolder;
    if (!list.isEmpty())
        SelectionLabel = SelectionLabelOf(list.constFirst());
    s.m_strTXK22_SSIZE = SelectionSizeText(list);
    // What is remembered is the process's current folder at this point, cut to 260 characters, and
    // not a path taken from the list.
    s.m_strTXK22_S = QDir::currentPath().left(260);
}

void CAssistent1::OnViewInput()
{
    const qsizetype count = m_settings.m_arrLBK22_SSELECT.size();
    // With nothing selected the click has no effect. The last argument tells one file from
    // several: one file passes false, three pass true.
    if (count > 0)
        wizardopeners::StartViewer(*this, 4, count > 1);
}

void CAssistent1::OnViewOutput()
{
    const qsizetype count = m_settings.m_arrLBK22_SSELECT.size();
    if (count > 0)
        wizardopeners::StartViewer(*this, 2, count > 1);
}

// Unlike the two viewer commands above, this one works without a selection.
void CAssistent1::OnViewerDialog() { wizardopeners::StartViewer(*this, 3, true); }

void CAssistent1::OnPrototype()
{
    if (m_nMode != kExpert)
        return;
    wizardopeners::OpenPrototype(*this);
}

void CAssistent1::OnProtocols() { wizardopeners::OpenProtocols(*this); }
void CAssistent1::OnTranslation() { wizardopeners::OpenTranslation(*this); }

void CAssistent1::OnSingleAnalysis()
{
    // The first selected file is taken over even in beginner mode, where the analysis itself does
    // not open. This is why control 1026 skips the general mode test in createPictureButtons.
    if (!m_settings.m_arrLBK22_SSELECT.isEmpty())
        AnalysisDrawing = m_settings.m_arrLBK22_SSELECT.constFirst();
    if (m_nMode == kBeginner)
        return;
    wizardopeners::OpenSingleAnalysis(*this);
}

// ---- settings ----

void CAssistent1::OnSaveSettings()
{
    // The current folder belongs to the whole process and may change below, so it is noted here
    // and restored at the end, on cancel too.
    m_strSavedFolder = QDir::currentPath().left(400);
    // Only the first save starts in the settings folder with the name "alles"; later ones offer
    // the name last saved.
    if (SaveName.isEmpty()) {
        SetCurrentFolder(m_settings.m_strEBK25_1);
        SaveName = QStringLiteral("alles");
    }
    CLSList dialog(false, QStringLiteral("opt"), SaveName, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                   QStringLiteral("Dateiliste( *.opt )|*.opt||"));
    if (dialog.DoModal() == 1) {
        // The name is kept without its extension: a path ending in "plan.opt" is stored ending in
        // "plan".
        const QString name = CutAtLastDot(dialog.GetPathName());
        settings::WriteOptionFile(target(), name);
        SaveName = name;
    }
    SetCurrentFolder(m_strSavedFolder);
}

// Lets the document do the work on the wizard's behalf: the wizard's values go over, the command
// runs to its end as a direct call, and the results come back. Omitting the push would run it on
// stale values, omitting the pull would lose its changes. Without a document nothing happens.
void CAssistent1::runDocumentCommand(int command)
{
    if (!m_pDoc)
        return;
    PushSettingsToDocument();
    m_pDoc->OnCommand(command);
    PullSettingsFromDocument();
}

void CAssistent1::OnConfiguration() { runDocumentCommand(32813); }
void CAssistent1::OnLoadSettings() { runDocumentCommand(32805); }
void CAssistent1::OnResetSettings() { runDocumentCommand(32861); }

void CAssistent1::PushSettingsToDocument()
{
    if (!m_pDoc)
        return;
    // The show-wizard flag travels by its own pointer because values() does not contain it. The
    // exchange after it is the global function of the same name, hence the leading "::".
    if (m_pDoc->AppWizardFlag)
        *m_pDoc->AppWizardFlag = m_nShowWizard;
    ::PushSettingsToDocument(values(), ValuesOf(*m_pDoc));
}

void CAssistent1::PullSettingsFromDocument()
{
    if (m_pDoc)
        ::PullSettingsFromDocument(ValuesOf(*m_pDoc), values());
}

// Outside batch mode a "No" leaves everything unchanged. After that the settings reach the
// document before any exit is posted, since the wizard's own copy ends with it.
void CAssistent1::OnExitProgram()
{
    const bool batch = startupValues().batch;
    if (!batch && platform::showMessage(QString::fromUtf8(kExitQuestion), QString(), platform::MessageIcon::None,
                                        platform::MessageButtons::YesNo) != platform::MessageAnswer::Yes)
        return;
    if (m_pDoc) {
        UpdateData();
        PushSettingsToDocument();
    }
    if (!batch) {
        QWidget* main = parentWidget() ? parentWidget()->window() : nullptr;
        if (main)
            QMetaObject::invokeMethod(main, "OnCommand", Qt::QueuedConnection, Q_ARG(int, kAppExitCommand));
        else
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
        // The exit closes the main window; the wizard, a window of its own, ends with it (the
        // document already holds its settings).
        done(QDialog::Rejected);
        return;
    }
    // In batch mode the closing is left to timer 555, so this call returns first and the exit
    // follows from the event loop.
    SetTimer(555, 50);
}

// ---- help ----

void CAssistent1::OnHelp() { OpenManualTopic(41, false); }
void CAssistent1::OnVideo() { OpenManualTopic(41, true); }

void CAssistent1::OnHelpKind(int kind) { WizardHelpMode = static_cast<quint8>(kind); }

// Ticking the box sets help mode 1, clearing it sets 0, which replaces any kind picked with the
// radio buttons.
void CAssistent1::OnChangeWizard()
{
    UpdateData();
    WizardHelpMode = m_nChangeWizard ? 1 : 0;
    platform::showMessage(QString::fromUtf8(kRestartWizard));
}

void CAssistent1::OnStepHelp(int control)
{
    for (const StepHelpButton& step : StepHelpButtons()) {
        if (step.control != control)
            continue;
        // The row's modes form a bit mask; a step that is not offered in the current mode gives no
        // help.
        if ((step.modes & kModeBit(m_nMode)) == 0)
            return;
        // Step help appears for help modes 1 and 3; with 0 or 2 the click has no effect.
        if (WizardHelpMode == 1 || WizardHelpMode == 3)
            ShowWizardStepHelp(QString::fromLatin1(step.key), this);
        return;
    }
}
