// "Script-Konfiguration": for which CAD program the generated scripts are made and which program
// runs them (page 27).
#include "pages/czelanalyse03.h"

#include <QCheckBox>
#include <QLineEdit>

#include "helpers/gui_helpers.h"
#include "pages/cad_program_search.h"
#include "pages/choosers.h"
#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "ui_czelanalyse03.h"

namespace {

// What a click into the checked state does: the kind, the bits cleared and set, whether field
// 1255 is emptied and which search runs (0 none).
struct KindChoice {
    int control;
    quint8 kind;         // 0xFF: the kind stays
    quint8 clearBits;
    quint8 setBits;
    bool emptyField;
    int search;
};
constexpr KindChoice kChoices[] = {
    {1258, 1, 0xFF, 0x00, true, 0},
    {1256, 2, 0xFF, 0x00, false, 1},
    {1257, 3, 0xFF, 0x00, true, 2},
    {1059, 4, 0x06, 0x10, true, 0},
    {1056, 5, 0x14, 0x02, true, 0},
    {1259, 4, 0xFF, 0x00, false, 0},
    {1057, 0, 0x12, 0x04, false, 0},
};

}  // namespace

CZelAnalyse03::CZelAnalyse03(QWidget* parent)
    : ToolPage(144, QStringLiteral("Script-Konfiguration"), parent), ui(std::make_unique<Ui::CZelAnalyse03>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup();
    for (const KindChoice& choice : kChoices)
        onClicked(QByteArray::number(choice.control).constData(), [this, id = choice.control] { OnKindBox(id); });
    onClicked("1054", [this] { setBit(m_nTGK27, 0x01, ui->c1054->isChecked()); });
    onClicked("1058", [this] { setBit(m_nTGK27, 0x08, ui->c1058->isChecked()); });
    onClicked("1265", [this] {
        if (const auto chosen = pages::ChooseOpenFile(this, QStringLiteral("Wähle EXE-Datei"),
                                                      QStringLiteral("Dateiliste( *.exe ) (*.exe);;Programme (*)"))) {
            m_strEBK27_1 = *chosen;
            ui->c1255->setText(*chosen);
        }
    });
    copyOnFocusOut(ui->c1255, &m_strEBK27_1);
    copyOnFocusOut(ui->c1263, &m_strEBK27_2);
}

CZelAnalyse03::~CZelAnalyse03() = default;

void CZelAnalyse03::CopyFrom(const SConversionSettings& settings)
{
    m_nTGK27 = quint8(pages::GetConfigWord(settings, pages::ConfigWord::Page27));
    m_nKind = settings.m_nRDK27;
    m_strEBK27_1 = settings.m_strEBK27_1;
    m_strEBK27_2 = settings.m_strEBK27_2;
}

void CZelAnalyse03::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page27, m_nTGK27);
    settings.m_nRDK27 = m_nKind;
    settings.m_strEBK27_1 = m_strEBK27_1;
    settings.m_strEBK27_2 = m_strEBK27_2;
}

void CZelAnalyse03::initControls()
{
    ui->c1255->setText(m_strEBK27_1);
    ui->c1263->setText(m_strEBK27_2);
    setChecked(ui->c1258, m_nKind == 1);
    setChecked(ui->c1256, m_nKind == 2);
    setChecked(ui->c1257, m_nKind == 3);
    setChecked(ui->c1259, m_nKind == 4);
    setChecked(ui->c1054, m_nTGK27 & 0x01);
    setChecked(ui->c1056, m_nTGK27 & 0x02);
    setChecked(ui->c1057, m_nTGK27 & 0x04);
    setChecked(ui->c1058, m_nTGK27 & 0x08);
    setChecked(ui->c1059, m_nTGK27 & 0x10);
    if (m_strEBK27_2.isEmpty())
        m_strEBK27_2 = QStringLiteral("10");
    ui->c1260->setText(m_strEBK27_2);
    UpdateCadCallControls();
}

void CZelAnalyse03::OnKindBox(int control)
{
    auto* clicked = findChild<QAbstractButton*>(QString::number(control));
    for (const KindChoice& choice : kChoices) {
        if (choice.control != control)
            continue;
        if (clicked->isChecked()) {
            for (const KindChoice& other : kChoices)
                if (other.control != control)
                    setChecked(findChild<QAbstractButton*>(QString::number(other.control)), false);
            if (choice.kind != 0xFF)
                m_nKind = choice.kind;
            m_nTGK27 = quint8((m_nTGK27 & ~choice.clearBits) | choice.setBits);
            if (choice.emptyField)
                ui->c1255->clear();
            if (choice.search != 0)
                FindScriptCadProgram(choice.search);
        } else {
            switch (control) {
            case 1258:
            case 1256:
            case 1257:
            case 1259: m_nKind = 0; break;
            case 1056: m_nTGK27 &= quint8(~0x02); break;
            case 1057: m_nTGK27 &= quint8(~0x04); break;
            case 1059:
                m_nTGK27 &= quint8(~0x10);
                // No visible box is left checked: no script CAD stays configured behind it.
                if (m_nKind == 4)
                    m_nKind = 0;
                break;
            }
        }
    }
    UpdateCadCallControls();
}

void CZelAnalyse03::UpdateCadCallControls()
{
    const bool on = ui->c1056->isChecked() || ui->c1059->isChecked() || ui->c1258->isChecked() ||
                    ui->c1257->isChecked() || ui->c1256->isChecked();
    setEnabled({ui->c1265, ui->c1255, ui->c1263, ui->c1466, ui->c1465}, on);
}

void CZelAnalyse03::FindScriptCadProgram(int kind)
{
    const auto exists = [](const QString& path) { return FileExists(path); };
    QString found;
    if (kind == 1) {
        const QString gradex = pages::GradexProgramCandidate();
        if (!gradex.isEmpty() && exists(gradex))
            found = gradex;
    } else if (kind == 2) {
        found = pages::FirstExistingProgram(pages::AutoCadScriptCandidates(), exists);
    }
    if (found.isEmpty())
        return;
    m_strEBK27_1 = found;
    ui->c1255->setText(found);
}

void CZelAnalyse03::onOK()
{
    if (!isInitialized())
        return;
    m_strEBK27_2 = ui->c1260->text();
    if (m_strEBK27_2.isEmpty())
        m_strEBK27_2 = QStringLiteral("10");
}
