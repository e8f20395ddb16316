// CZel54 "  &Schrottobjekte   ": removing every object outside a rectangular field.
#include "pages/czel54.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "ui_czel54.h"

// Edits a switch, four coordinates kept as strings and a choice between two field types. The
// number fields are bound to their members, the switch governs all four of them together, and the
// radio buttons set the type directly. CopyFrom loads the flag byte and the coordinates, and
// CopyTo stores them again.
CZel54::CZel54(QWidget* parent)
    : ToolPage(164, QStringLiteral("  &Schrottobjekte   "), parent), ui(new Ui::CZel54)
{
    ui->setupUi(this);
    finishSetup(54);
    // The ids do not run in the order of the members: 1003 and 1004 hold the XUE and YUE values,
    // 1002 and 1001 the XRO and YRO values.
    bindNumber(edit("1003"), &m_strEBK54_XUE);
    bindNumber(edit("1004"), &m_strEBK54_YUE);
    bindNumber(edit("1002"), &m_strEBK54_XRO);
    bindNumber(edit("1001"), &m_strEBK54_YRO);
    // initControls passes the same four fields for this bit, so a change to the list has to be
    // made in both places.
    onClicked("1189", [this] {
        toggleLine(m_nTGK54, 0x01, button("1189"), {edit("1003"), edit("1004"), edit("1002"), edit("1001")});
    });
    onClicked("1005", [this] { m_nFieldType = 1; });
    onClicked("1006", [this] { m_nFieldType = 2; });
}

CZel54::~CZel54() = default;

void CZel54::initControls()
{
    showLine(m_nTGK54 & 0x01, button("1189"), {edit("1003"), edit("1004"), edit("1002"), edit("1001")});
    // With a type other than 1 or 2 the radio buttons stay as they are.
    if (m_nFieldType == 1 || m_nFieldType == 2)
        showRadio(m_nFieldType, {button("1005"), button("1006")});
}

void CZel54::CopyFrom(const SConversionSettings& s)
{
    m_nTGK54 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page54));
    m_strEBK54_XUE = s.m_strEBK54_XUE;
    m_strEBK54_YUE = s.m_strEBK54_YUE;
    m_strEBK54_XRO = s.m_strEBK54_XRO;
    m_strEBK54_YRO = s.m_strEBK54_YRO;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel54::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page54, m_nTGK54);
    // The coordinates are stored whether or not bit 0x01 is set, so they outlast switching the
    // function off.
    s.m_strEBK54_XUE = m_strEBK54_XUE;
    s.m_strEBK54_YUE = m_strEBK54_YUE;
    s.m_strEBK54_XRO = m_strEBK54_XRO;
    s.m_strEBK54_YRO = m_strEBK54_YRO;
}
