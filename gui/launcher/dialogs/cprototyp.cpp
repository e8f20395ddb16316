// CPrototyp: the prototype dialog (dialog 183 "Prototypdatei ").
#include "launcher/cprototyp.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "helpers/common_dialogs.h"
#include "helpers/startup_values.h"
#include "launcher/dialog_services.h"
#include "platform/messages.h"
#include "platform/paths.h"
#include "platform/process.h"
#include "settings/conversion_settings.h"
#include "settings/settings_globals.h"
#include "ui_cprototyp.h"
#include "widgets/control_ids.h"

namespace {

// The ten take-over switches: bit, check box, member of the settings record.
struct TakeOver {
    // The bit of the switch in m_wTakeOver; each row needs a different one.
    quint16 bit;
    // The object name by which findChild looks up the check box. The result is used without a null
    // check, so each name must belong to an existing box.
    const char* control;
    // A pointer to member lets both copy methods run over the table instead of naming each
    // setting.
    bool SConversionSettings::*member;
};
// The constructor, showBits and both copy methods loop over this table, so a switch missing here
// is neither connected, shown, loaded nor saved.
constexpr TakeOver kTakeOver[] = {
    {CPrototyp::kHeader, "1132", &SConversionSettings::m_bTGK21_11},
    {CPrototyp::kAddLayers, "1054", &SConversionSettings::m_bTGK21_21},
    {CPrototyp::kReplaceLayers, "1055", &SConversionSettings::m_bTGK21_22},
    {CPrototyp::kAddLinetypes, "1056", &SConversionSettings::m_bTGK21_31},
    {CPrototyp::kReplaceLinetypes, "1057", &SConversionSettings::m_bTGK21_32},
    {CPrototyp::kAddStyles, "1058", &SConversionSettings::m_bTGK21_41},
    {CPrototyp::kReplaceStyles, "1059", &SConversionSettings::m_bTGK21_42},
    {CPrototyp::kAddBlocks, "1060", &SConversionSettings::m_bTGK21_51},
    {CPrototyp::kRemoveOld, "1061", &SConversionSettings::m_bTGK21_52},
    {CPrototyp::kTakeOverBlocks, "1069", &SConversionSettings::m_bTGK21_61},
};
// The switches a chosen prototype turns on, in this order.
constexpr const char* kUsualSwitches[] = {"1132", "1054", "1056", "1058", "1055", "1057", "1059"};

// An unknown name gives 0, which leaves the mask unchanged when it is combined by exclusive or.
quint16 bitOf(const char* control)
{
    for (const TakeOver& t : kTakeOver)
        if (qstrcmp(t.control, control) == 0)
            return t.bit;
    return 0;
}

}  // namespace

CPrototyp::CPrototyp(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CPrototyp>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    for (const TakeOver& t : kTakeOver) {
        const quint16 bit = t.bit;
        // The click flips the bit instead of reading the box, so box and bit must agree
        // beforehand; showBits sees to that before the dialog appears. The clicked signal does not
        // fire for setChecked, so changes made by the code have to update the mask themselves.
        connect(findChild<QCheckBox*>(QLatin1String(t.control)), &QCheckBox::clicked, this,
                [this, bit] { m_wTakeOver ^= bit; });
    }
    // The activated signal comes only from a choice by the user, so filling or clearing the list
    // in code does not turn the usual switches on.
    connect(ui_->c1147, &QComboBox::activated, this, &CPrototyp::OnSelectionChange);
    connect(ui_->c1145, &QPushButton::clicked, this, &CPrototyp::OnChooseFile);
    connect(ui_->c1, &QPushButton::clicked, this, &CPrototyp::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &CPrototyp::reject);
    connect(ui_->c1146, &QPushButton::clicked, this, &CPrototyp::RunPrototypeAnalysis);
    connect(ui_->c1011, &QPushButton::clicked, this, &CPrototyp::OnExample);
    connect(ui_->c1010, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(44, false); });
    connect(ui_->c1012, &QPushButton::clicked, this, [] { launcher::dialogServices().openManualTopic(44, true); });
}

CPrototyp::~CPrototyp() = default;

void CPrototyp::CopyFromSettings(const SConversionSettings& s)
{
    // Any value other than 2 is taken as example 1, so OnExample has just two cases to tell apart.
    m_nExample = s.m_nRDK26_2 == 2 ? 2 : 1;
    m_strPrototype = s.m_strEBK21_DXFNAME;
    // The loop only adds bits, so the mask has to start empty or switches from an earlier call
    // would remain.
    m_wTakeOver = 0;
    for (const TakeOver& t : kTakeOver)
        if (s.*t.member)
            m_wTakeOver |= t.bit;
}

// Writes the members, not the controls: text still standing in the combo box gets here only after
// DoDataExchange(true), which OnOK reaches through RunPrototypeAnalysis. Each switch is written,
// so cleared ones become false.
void CPrototyp::CopyToSettings(SConversionSettings& s) const
{
    for (const TakeOver& t : kTakeOver)
        s.*t.member = (m_wTakeOver & t.bit) != 0;
    s.m_strEBK21_DXFNAME = m_strPrototype;
}

void CPrototyp::showEvent(QShowEvent* event)
{
    // Later showings must not reload the list, since that would drop the text in the combo box.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CPrototyp::OnInitDialog()
{
    showBits();
    // The list has to be loaded before the exchange: loading clears the combo box, and the
    // exchange needs m_choices to find the name for the stored path.
    LoadPrototypeList();
    DoDataExchange(false);
    ui_->c1145->setFocus();
}

void CPrototyp::showBits()
{
    for (const TakeOver& t : kTakeOver)
        findChild<QCheckBox*>(QLatin1String(t.control))->setChecked((m_wTakeOver & t.bit) != 0);
}

void CPrototyp::LoadPrototypeList()
{
    m_choices = launcher::LoadPrototypeList(g_szProgramFolder);
    // Only a copy is sorted for display. Paths are looked up by the shown name and not by its
    // position, so the two orders may differ.
    QStringList sorted = m_choices.names;
    sorted.sort(Qt::CaseInsensitive);
    ui_->c1147->clear();
    ui_->c1147->addItems(sorted);
    // Adding items to an empty combo box selects the first one; without this step it would look
    // like a chosen prototype.
    ui_->c1147->setCurrentIndex(-1);
}

// The combo box shows a short name for a listed prototype, while m_strPrototype holds its path.
// Both directions translate through m_choices, and text found in neither list, such as a typed
// path, passes unchanged.
void CPrototyp::DoDataExchange(bool toMembers)
{
    if (toMembers) {
        m_strPrototype = ui_->c1147->currentText();
        if (const QString* path = m_choices.pathOf(m_strPrototype))
            m_strPrototype = *path;
        return;
    }
    const QString* name = m_choices.nameOf(m_strPrototype);
    ui_->c1147->setEditText(name ? *name : m_strPrototype);
}

void CPrototyp::OnSelectionChange()
{
    for (const char* control : kUsualSwitches) {
        QCheckBox* box = findChild<QCheckBox*>(QLatin1String(control));
        // Only unchecked boxes are touched, because flipping a bit that is already set would clear
        // it. The boxes 1060, 1061 and 1069 are not among the usual switches and keep their state.
        if (!box->isChecked()) {
            box->setChecked(true);
            m_wTakeOver ^= bitOf(control);
        }
    }
}

// An empty path, as from a cancelled file dialog, keeps the former prototype. Otherwise the list
// selection is dropped first, as the file replaces the listed choice.
void CPrototyp::ChoosePrototypeFile(const QString& path)
{
    if (!path.isEmpty()) {
        ui_->c1147->setCurrentIndex(-1);
        m_strPrototype = path;
    }
    OnSelectionChange();
    DoDataExchange(false);
}

void CPrototyp::OnChooseFile()
{
    const QStringList chosen = launcher::dialogServices().openFiles(
        nullptr, QString::fromUtf8("Wähle DWG/DXF-Datei"),
        QStringLiteral("DWG-,DXF-Dateien(*.dwg;*.dwt;*.dxf) (*.dwg *.dwt *.dxf);;DWG-Dateien(*.dwg) (*.dwg);;"
                       "DWT-Dateien(*.dwt) (*.dwt);;DXF-Dateien(*.dxf) (*.dxf)"),
        QString(), true);
    // Of several chosen files the first becomes the prototype.
    ChoosePrototypeFile(chosen.value(0));
}

void CPrototyp::RunPrototypeAnalysis()
{
    // Fetches the current text first, so that a name just typed or picked is the one analysed.
    DoDataExchange(true);
    const StartupValues& values = startupValues();
    launcher::PrototypeAnalysisRun run;
    run.prototype = m_strPrototype;
    run.tempFolder = g_strTempFolder;
    run.programFolder = g_szProgramFolder;
    run.suppressMessages = values.suppressMessages;
    run.batch = values.batch;
    run.module = m_module;

    launcher::PrototypeLists& lists = launcher::prototypeLists();
    // These lists are shared beyond the dialog and are emptied before the run, so a failed
    // analysis does not leave the definitions of an earlier prototype behind.
    lists.clear();
    // The progress window stands while the analysis runs and its results are read; the program's
    // main window stays disabled meanwhile.
    CProgressDlg progress(61204);
    progress.m_nLower = 0;
    progress.m_nUpper = 100;
    progress.m_nStep = 1;
    progress.Create();
    const bool analysed = launcher::RunPrototypeAnalysisFiles(run, lists);
    // The progress window is closed before the warning, so the two do not stand on the screen
    // together.
    progress.DestroyWindow();
    // The prototype is optional; one that was named but could not be analysed is reported, so
    // empty prototype lists are not taken for a prototype without definitions.
    if (!analysed && !m_strPrototype.trimmed().isEmpty())
        platform::showMessage(QString::fromUtf8("Die Prototypdatei konnte nicht analysiert werden:\n") + m_strPrototype,
                              QString(), platform::MessageIcon::Warning);
}

void CPrototyp::OnOK()
{
    // Runs even if the analysis button was used before, because the text may have changed since. A
    // failed analysis is reported but does not keep the dialog open, as the prototype is optional.
    RunPrototypeAnalysis();
    accept();
}

void CPrototyp::OnExample()
{
    // The trimmed folder gets its separator before the name is appended; m_nExample 2 starts
    // "zel_21m.exe", otherwise "zel_21b.exe" is started.
    const QString program = platform::withTrailingSeparator(g_szProgramFolder.trimmed()) +
                            (m_nExample == 2 ? QStringLiteral("zel_21m.exe") : QStringLiteral("zel_21b.exe"));
    const platform::StartResult started = platform::startProgram(program, {}, 0);
    // Only a failed start is reported, with the full program path and the platform's error text.
    if (!started.ok())
        platform::showMessage(QString::fromUtf8("Das Beispielprogramm konnte nicht gestartet werden:\n") + program +
                                  u'\n' + started.error,
                              QString(), platform::MessageIcon::Warning);
}
