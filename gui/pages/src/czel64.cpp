// CZel64 "Polylinien und Schraffuren  ": exploding hatches, cleaning 2D polylines of small
// segments.
#include "pages/czel64.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel64.h"

// Edits two switches, three numbers and a choice between two ways, all kept as members. The
// constructor binds the number fields and sets the click handlers, initControls shows what
// CopyFrom loaded, and CopyTo writes the members back. Switch 1003 governs the three number fields
// together, while 1005 stands alone.
CZel64::CZel64(QWidget* parent)
    : ToolPage(168, QStringLiteral("Polylinien und Schraffuren  "), parent), ui(new Ui::CZel64)
{
    ui->setupUi(this);
    finishSetup(64);
    bindNumber(edit("1029"), &m_strEBK64_1);
    bindNumber(edit("1030"), &m_strEBK64_2);
    bindNumber(edit("1411"), &m_strEBK64_3);
    // The fields are listed in another order than in initControls, but both lists must hold the
    // same three, or a click and a fresh display would treat a field differently.
    onClicked("1003", [this] {
        toggleLine(m_nTGK64, 0x01, button("1003"), {edit("1030"), edit("1411"), edit("1029")});
    });
    onClicked("1005", [this] { toggleBit(m_nTGK64, 0x02, button("1005")); });
    onClicked("1330", [this] { m_nRDK64 = 1; });
    onClicked("1331", [this] { m_nRDK64 = 2; });
}

CZel64::~CZel64() = default;

void CZel64::initControls()
{
    // The handlers store only 1 or 2; a value from the settings is passed on without a check.
    showRadio(m_nRDK64, {button("1330"), button("1331")});
    showLine(m_nTGK64 & 0x01, button("1003"), {edit("1029"), edit("1030"), edit("1411")});
    setChecked(button("1005"), m_nTGK64 & 0x02);
}

void CZel64::CopyFrom(const SConversionSettings& s)
{
    m_nTGK64 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page64));
    m_nRDK64 = s.m_nRDK64;
    m_strEBK64_1 = s.m_strEBK64_1;
    m_strEBK64_2 = s.m_strEBK64_2;
    m_strEBK64_3 = s.m_strEBK64_3;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel64::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page64, m_nTGK64);
    s.m_nRDK64 = m_nRDK64;
    // Stored even while bit 0x01 is off, so the numbers are still there when it is switched on
    // again.
    s.m_strEBK64_1 = m_strEBK64_1;
    s.m_strEBK64_2 = m_strEBK64_2;
    s.m_strEBK64_3 = m_strEBK64_3;
}
