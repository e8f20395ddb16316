// "CAD Konfiguration": the user tables, file-selection and temp folders, and the viewer of
// converted drawings (the configuration keys of page 25).
#include "pages/czelanalyse01.h"

#include <QLineEdit>
#include <QRadioButton>

#include "helpers/gui_helpers.h"
#include "pages/cad_program_search.h"
#include "pages/choosers.h"
#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "platform/messages.h"
#include "ui_czelanalyse01.h"

namespace {

// The path fields and the number of their message "Der Pfad ist falsch(n)."
constexpr std::pair<int, int> kPathFields[] = {{1238, 13}, {1239, 14}, {1240, 15}, {1241, 16}, {1246, 17}};
// The program files a viewer may be; Linux programs need no extension, hence the last filter.
const QString kProgramFilter =
    QStringLiteral("Datei ( *.exe ) (*.exe);;Datei ( *.com ) (*.com);;Programme (*)");

// Common form of this page's messages about a wrong path.
void information(const QString& text)
{
    platform::showMessage(text, QString(), platform::MessageIcon::Information);
}

}  // namespace

// Sets up three folder buttons, a check on leaving each path field, the viewer choice and two
// buttons for program files. CopyFrom loads the members and initControls shows them. Folder
// choices and the focus checks write the members at once, while onOK fetches the two program
// fields again, before CopyTo stores everything.
CZelAnalyse01::CZelAnalyse01(QWidget* parent)
    : ToolPage(141, QStringLiteral("CAD Konfiguration"), parent), ui(std::make_unique<Ui::CZelAnalyse01>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    onClicked("1242", [this] { OnChooseFolder(1238, QStringLiteral("Pfad für User-Umwandlungstabellen")); });
    onClicked("1243", [this] { OnChooseFolder(1239, QStringLiteral("Pfad für Standard-Dateiauswahl")); });
    onClicked("1244", [this] { OnChooseFolder(1240, QStringLiteral("Pfad für temporäre Dateien")); });
    // The temporary QByteArray lives until the end of the whole statement, so the pointer stays
    // valid during the lookup. As field is a structured binding, the lambda takes it through an
    // init capture.
    for (const auto& [field, number] : kPathFields)
        onFocusOut(edit(QByteArray::number(field).constData()), [this, field = field] { OnKillfocusPath(field); });
    onClicked("1059", [this] { OnViewer(1); });
    onClicked("1060", [this] { OnViewer(2); });
    onClicked("1061", [this] { OnViewer(3); });
    // One handler serves both program fields: true fills 1241, false fills 1246.
    onClicked("1248", [this] { OnChooseViewer(true); });
    onClicked("1247", [this] { OnChooseViewer(false); });
}

CZelAnalyse01::~CZelAnalyse01() = default;

void CZelAnalyse01::CopyFrom(const SConversionSettings& settings)
{
    m_nTGK25 = quint8(pages::GetConfigWord(settings, pages::ConfigWord::Page25));
    m_strEBK25_1 = settings.m_strEBK25_1;
    m_strEBK25_2 = settings.m_strEBK25_2;
    m_strEBK25_3 = settings.m_strEBK25_3;
    m_strEBK25_4 = settings.m_strEBK25_4;
    m_strEBK25_5 = settings.m_strEBK25_5;
    m_nRDK25 = settings.m_nRDK25;
}

void CZelAnalyse01::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page25, m_nTGK25);
    settings.m_strEBK25_1 = m_strEBK25_1;
    settings.m_strEBK25_2 = m_strEBK25_2;
    settings.m_strEBK25_3 = m_strEBK25_3;
    settings.m_strEBK25_4 = m_strEBK25_4;
    settings.m_strEBK25_5 = m_strEBK25_5;
    settings.m_nRDK25 = m_nRDK25;
}

// Returns the address of the member itself, so callers change the page through it. Other ids give
// nullptr, and as callers dereference the result directly, they must pass one of these five.
QString* CZelAnalyse01::memberOf(int field)
{
    switch (field) {
    case 1238: return &m_strEBK25_1;
    case 1239: return &m_strEBK25_2;
    case 1240: return &m_strEBK25_3;
    case 1241: return &m_strEBK25_4;
    case 1246: return &m_strEBK25_5;
    }
    return nullptr;
}

void CZelAnalyse01::initControls()
{
    setChecked(ui->c1235, m_nTGK25 & 0x01);
    setChecked(ui->c1236, m_nTGK25 & 0x02);
    setChecked(ui->c1237, m_nTGK25 & 0x04);
    showRadio(m_nRDK25, {ui->c1059, ui->c1060, ui->c1061});
    // An empty temp folder is replaced in the member and not just in the field, so CopyTo stores
    // the folder that is shown.
    if (m_strEBK25_3.isEmpty())
        m_strEBK25_3 = GetTempFolder();
    ui->c1238->setText(m_strEBK25_1);
    ui->c1239->setText(m_strEBK25_2);
    ui->c1240->setText(m_strEBK25_3);
    ui->c1241->setText(m_strEBK25_4);
    ui->c1246->setText(m_strEBK25_5);
}

void CZelAnalyse01::OnChooseFolder(int field, const QString& title)
{
    QString& member = *memberOf(field);
    if (field == 1240 && member.isEmpty())
        member = GetTempFolder();
    const std::optional<QString> chosen = pages::ChooseFolder(this, title, member);
    // No value means the dialog was cancelled and nothing changes. An empty string is a different
    // case: it brings a message, and the old folder stays.
    if (!chosen)
        return;
    if (chosen->isEmpty()) {
        information(QStringLiteral("Pfad ist falsch!"));
        return;
    }
    member = *chosen;
    edit(QByteArray::number(field).constData())->setText(member);
}

void CZelAnalyse01::OnKillfocusPath(int field)
{
    QLineEdit* line = edit(QByteArray::number(field).constData());
    QString& member = *memberOf(field);
    member = line->text();
    // An empty temp folder is not allowed to stand; the other four paths may be empty and pass the
    // next test without a message.
    if (field == 1240 && member.isEmpty())
        member = GetTempFolder();
    if (member.isEmpty() || PathExists(member))
        return;
    // Looks up the number for the message; for field 1241 the text ends in "falsch(16).".
    int number = 0;
    for (const auto& [id, n] : kPathFields)
        if (id == field)
            number = n;
    information(QStringLiteral("Der Pfad ist falsch(%1).").arg(number));
    // Member and field are both emptied before the focus goes back, so leaving the field untouched
    // afterwards does not report the same path again.
    member.clear();
    line->clear();
    focusAndSelect(line);
}

void CZelAnalyse01::OnViewer(quint8 kind)
{
    m_nRDK25 = kind;
    // Each click drops the configured program, even a click on the kind already chosen. Only kind
    // 2 then looks for a replacement; for 1 and 3 the field stays empty.
    m_strEBK25_4.clear();
    ui->c1241->clear();
    if (kind != 2)
        return;
    const QString found = pages::FirstExistingProgram(pages::AutoCadViewerCandidates(),
                                                      [](const QString& path) { return FileExists(path); });
    // If none of the candidates exists, the field stays empty and the user has to pick a program.
    if (!found.isEmpty()) {
        m_strEBK25_4 = found;
        ui->c1241->setText(found);
    }
}

void CZelAnalyse01::OnChooseViewer(bool autoCad)
{
    SetCurrentFolder(m_strEBK25_5);
    const std::optional<QString> chosen = pages::ChooseOpenFile(
        this, autoCad ? QStringLiteral("Viewer EXE-Auswahl") : QStringLiteral("DWG TrueView EXE-Auswahl"),
        kProgramFilter, QStringLiteral("exe"));
    // This case sets only the field; the member follows when onOK reads it.
    if (autoCad) {
        // A cancelled choice keeps the configured program (the field is not emptied).
        if (chosen)
            ui->c1241->setText(*chosen);
        return;
    }
    if (chosen)
        m_strEBK25_5 = *chosen;
    // Runs after a cancel too and then shows the unchanged member.
    ui->c1246->setText(m_strEBK25_5);
}

// Takes over both program fields, since OnChooseViewer may have set 1241 without touching its
// member. A page that is not initialized returns early and keeps what CopyFrom loaded.
void CZelAnalyse01::onOK()
{
    if (!isInitialized())
        return;
    m_strEBK25_5 = ui->c1246->text();
    m_strEBK25_4 = ui->c1241->text();
}
