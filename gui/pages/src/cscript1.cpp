// "&Bemaßungs-Scripts" (built by the scripts sheet, never shown): the building dimension style of
// page 28.
#include "pages/cscript1.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "pages/choice_list.h"
#include "widgets/control_ids.h"
#include "ui_cscript1.h"

CScript1::CScript1(QWidget* parent)
    : ToolPage(177, QStringLiteral("&Bemaßungs-Scripts"), parent), ui(std::make_unique<Ui::CScript1>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(28);
    // Boxes 1054 and 1057 share one value: 0 for neither, 1 for the first, 2 for the second. With
    // 2 set, a click on 1054 gives 1 and clears 1057; a second click gives 0.
    onClicked("1054", [this] {
        m_nTGK28 = m_nTGK28 == 1 ? 0 : 1;
        setChecked(ui->c1054, m_nTGK28 == 1);
        if (m_nTGK28 == 1)
            setChecked(ui->c1057, false);
        enableBuildingStyle(m_nTGK28 == 1);
    });
    // After this click the value is 2 or 0 but never 1, so the fields of the first box are
    // disabled in both cases.
    onClicked("1057", [this] {
        m_nTGK28 = m_nTGK28 == 2 ? 0 : 2;
        setChecked(ui->c1057, m_nTGK28 == 2);
        if (m_nTGK28 == 2)
            setChecked(ui->c1054, false);
        enableBuildingStyle(false);
    });
    // Each radio button is listed with the member of its group and its own value there, counted
    // from 1. A click on 1380, for example, stores 2 in m_nRDK28_2. The pointers lead into this
    // page, so they hold as long as it lives.
    const std::pair<const char*, std::pair<quint8*, quint8>> radios[] = {
        {"1376", {&m_nRDK28_1, 1}}, {"1377", {&m_nRDK28_1, 2}}, {"1378", {&m_nRDK28_1, 3}},
        {"1379", {&m_nRDK28_2, 1}}, {"1380", {&m_nRDK28_2, 2}}, {"1381", {&m_nRDK28_2, 3}},
        {"1062", {&m_nRDK28_3, 1}}, {"1373", {&m_nRDK28_3, 2}},
    };
    for (const auto& [id, target] : radios)
        onClicked(id, [member = target.first, value = target.second] { *member = value; });
    copyOnFocusOut(ui->c1060, &m_strCL1K28_1);
    copyOnFocusOut(ui->c1061, &m_strCL1K28_2);
    copyOnFocusOut(ui->c1072, &m_strCL1K28_3);
    bindText(ui->c1372, &m_strEBK28_1);
}

CScript1::~CScript1() = default;

void CScript1::CopyFrom(const SConversionSettings& settings)
{
    // Copied as a number and not as a bool, since it has three states.
    m_nTGK28 = settings.m_nTGK28;
    m_nRDK28_1 = settings.m_nRDK28_1;
    m_nRDK28_2 = settings.m_nRDK28_2;
    m_nRDK28_3 = settings.m_nRDK28_3;
    m_strCL1K28_1 = settings.m_strCL1K28_1;
    m_strCL1K28_2 = settings.m_strCL1K28_2;
    m_strCL1K28_3 = settings.m_strCL1K28_3;
    m_strEBK28_1 = settings.m_strEBK28_1;
}

void CScript1::CopyTo(SConversionSettings& settings) const
{
    settings.m_nTGK28 = m_nTGK28;
    settings.m_nRDK28_1 = m_nRDK28_1;
    settings.m_nRDK28_2 = m_nRDK28_2;
    settings.m_nRDK28_3 = m_nRDK28_3;
    settings.m_strCL1K28_1 = m_strCL1K28_1;
    settings.m_strCL1K28_2 = m_strCL1K28_2;
    settings.m_strCL1K28_3 = m_strCL1K28_3;
    settings.m_strEBK28_1 = m_strEBK28_1;
}

void CScript1::enableBuildingStyle(bool on)
{
    setEnabled({ui->c1060, ui->c1061, ui->c1376, ui->c1377, ui->c1378, ui->c1379, ui->c1380}, on);
}

void CScript1::initControls()
{
    setChecked(ui->c1054, m_nTGK28 == 1);
    enableBuildingStyle(m_nTGK28 == 1);
    setChecked(ui->c1057, m_nTGK28 == 2);
    // The lists must keep the order of the values in the constructor's table, as the position in
    // them stands for the stored number.
    showRadio(m_nRDK28_1, {ui->c1376, ui->c1377, ui->c1378});
    showRadio(m_nRDK28_2, {ui->c1379, ui->c1380, ui->c1381});
    showRadio(m_nRDK28_3, {ui->c1062, ui->c1373});
    // Filled before PlaceChoice runs, because filling clears the box. The styles keep the order
    // they come in.
    pages::FillChoiceList(ui->c1072, m_arrUserStyles, false);
    // PlaceChoice also writes the shown text back: an empty member takes the first entry, if the
    // box has one, and CopyTo then stores that text.
    pages::PlaceChoice(ui->c1060, m_strCL1K28_1);
    pages::PlaceChoice(ui->c1061, m_strCL1K28_2);
    pages::PlaceChoice(ui->c1072, m_strCL1K28_3);
}
