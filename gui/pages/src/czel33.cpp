// CZel33 "Koordinaten, 3D in 2D": shifts in X, Y and Z, a common scale factor, a rotation about
// 0,0,0, moving the origin to MinX/MinY, and Z coordinates to 0.0 (a program-wide option).
#include "pages/czel33.h"

#include <QCheckBox>
#include <QLineEdit>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel33.h"

namespace {

const QString kZero = QStringLiteral("0.0");
const QString kOne = QStringLiteral("1.0");

}  // namespace

// The bits of m_nTGK33 say which values are in use, the six texts hold the numbers. Two exclusions
// run through the page: 0x20 cannot stand with 0x01 or 0x04, and 0x40 cannot stand with 0x10. Each
// handler that sets one side clears the other side at once, in the byte and in the boxes.
CZel33::CZel33(QWidget* parent)
    : ToolPage(152, QStringLiteral("Koordinaten, 3D in 2D"), parent), ui(new Ui::CZel33)
{
    ui->setupUi(this);
    finishSetup(33);
    bindNumber(edit("1195"), &m_strEBK33_1);
    bindNumber(edit("1196"), &m_strEBK33_2);
    bindNumber(edit("1006"), &m_strEBK33_3);
    bindNumber(edit("1011"), &m_strEBK33_4);
    bindNumber(edit("1007"), &m_strEBK33_5);
    // This number has no bit and no check box in the handlers or in the table of initControls, so
    // it is carried from CopyFrom to CopyTo without being reset to a neutral value.
    bindNumber(edit("1008"), &m_strEBK33_6);

    onClicked("1193", [this] { switchShift(0x01, "1193", "1195"); });
    onClicked("1001", [this] { switchShift(0x04, "1001", "1006"); });
    // Same pattern as switchShift, but written out because the partner is 0x40 with box 1004
    // instead of 0x20 with box 1003. From 0x40 a click gives 0x50 and then 0x10.
    onClicked("1002", [this] {
        m_nTGK33 ^= 0x10;
        const bool on = m_nTGK33 & 0x10;
        setChecked(button("1002"), on);
        edit("1007")->setEnabled(on);
        if (on) {
            m_nTGK33 &= ~0x40;
            setChecked(button("1004"), false);
        }
    });
    onClicked("1194", [this] { switchValue(0x02, "1194", "1196"); });
    onClicked("1009", [this] { switchValue(0x08, "1009", "1011"); });
    // With both shifts on, 0x05 becomes 0x25 and then 0x20. Switching 0x20 off does not restore
    // the shifts; their boxes have to be clicked again.
    onClicked("1003", [this] {
        m_nTGK33 ^= 0x20;
        const bool on = m_nTGK33 & 0x20;
        setChecked(button("1003"), on);
        if (on) {
            m_nTGK33 &= ~(0x01 | 0x04);
            setChecked(button("1193"), false);
            setChecked(button("1001"), false);
            setEnabled({edit("1195"), edit("1006")}, false);
        }
    });
    // The counterpart of the handler for 1002. The field 1007 is only disabled and keeps its text,
    // so the number is still there if 1002 is switched on again.
    onClicked("1004", [this] {
        m_nTGK33 ^= 0x40;
        const bool on = m_nTGK33 & 0x40;
        setChecked(button("1004"), on);
        if (on) {
            m_nTGK33 &= ~0x10;
            setChecked(button("1002"), false);
            edit("1007")->setEnabled(false);
        }
    });
    onClicked("1005", [this] { toggleBit(m_nTGK33, 0x80, button("1005")); });
    // Program-wide, at once: a Cancel of the sheet does not undo it.
    onClicked("1010", [this] { settings::programOptions().m_b2008_Z_AUF_NULL = button("1010")->isChecked(); });
}

CZel33::~CZel33() = default;

// Serves bits 0x01 and 0x04, which share the partner 0x20. From 0x20, a click on 1193 gives 0x21
// and then 0x01.
void CZel33::switchShift(quint8 bit, const char* box, const char* field)
{
    m_nTGK33 ^= bit;
    const bool on = m_nTGK33 & bit;
    setChecked(button(box), on);
    edit(field)->setEnabled(on);
    if (on) {
        m_nTGK33 &= ~0x20;
        setChecked(button("1003"), false);
    }
}

// For the bits 0x02 and 0x08, which exclude nothing: only the box and its field follow the bit.
void CZel33::switchValue(quint8 bit, const char* box, const char* field)
{
    m_nTGK33 ^= bit;
    const bool on = m_nTGK33 & bit;
    setChecked(button(box), on);
    edit(field)->setEnabled(on);
}

// Settles contradictory stored bits while it fills the controls. The loop comes first and lets the
// shifts win: a stored 0x21 ends as 0x01, a stored 0x50 as 0x10.
void CZel33::initControls()
{
    // A shift that is off is reset to its neutral value in the member and the field.
    struct Value {
        quint8 bit;
        const char* box;
        const char* field;
        QString* text;
        // A reference, so the string named in a row must outlive the table; kZero and kOne do, as
        // they live at namespace scope.
        const QString& neutral;
    };
    const Value values[] = {{0x01, "1193", "1195", &m_strEBK33_1, kZero},
                            {0x04, "1001", "1006", &m_strEBK33_3, kZero},
                            {0x10, "1002", "1007", &m_strEBK33_5, kZero},
                            {0x02, "1194", "1196", &m_strEBK33_2, kOne},
                            {0x08, "1009", "1011", &m_strEBK33_4, kZero}};
    for (const Value& v : values) {
        // The loop clears only 0x20 and 0x40, which have no row in the table, so the order of the
        // rows does not affect the result.
        const bool on = m_nTGK33 & v.bit;
        setChecked(button(v.box), on);
        edit(v.field)->setEnabled(on);
        if (on) {
            // A stored shift beats the origin move, a stored Z shift the hidden Z=0.
            if (v.bit == 0x01 || v.bit == 0x04) {
                m_nTGK33 &= ~0x20;
                setChecked(button("1003"), false);
            } else if (v.bit == 0x10) {
                m_nTGK33 &= ~0x40;
                setChecked(button("1004"), false);
            }
        } else {
            *v.text = v.neutral;
            // Member and field change together. A number stored for a value that is switched off
            // is thus lost here, and a later CopyTo writes the neutral text.
            edit(v.field)->setText(v.neutral);
        }
    }
    // Must follow the loop: 0x40 is still set here only if 0x10 was off.
    if (m_nTGK33 & 0x40) {
        setChecked(button("1004"), true);
        m_nTGK33 &= ~0x10;
        setChecked(button("1002"), false);
        edit("1007")->setEnabled(false);
    }
    // As above, 0x20 is still set only if neither 0x01 nor 0x04 was on.
    if (m_nTGK33 & 0x20) {
        setChecked(button("1003"), true);
        m_nTGK33 &= ~(0x01 | 0x04);
        setChecked(button("1193"), false);
        setChecked(button("1001"), false);
        setEnabled({edit("1195"), edit("1006")}, false);
    } else {
        setChecked(button("1003"), false);
    }
    setChecked(button("1005"), m_nTGK33 & 0x80);
    // This state comes from the program options and not from m_nTGK33, so CopyFrom and CopyTo do
    // not carry it.
    setChecked(button("1010"), settings::programOptions().m_b2008_Z_AUF_NULL);
    // The fields are read back into the texts by the data exchange that follows the opening:
    // members and fields agree at this point.
}

void CZel33::CopyFrom(const SConversionSettings& s)
{
    m_nTGK33 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page33));
    m_strEBK33_1 = s.m_strEBK33_1;
    m_strEBK33_2 = s.m_strEBK33_2;
    m_strEBK33_3 = s.m_strEBK33_3;
    m_strEBK33_4 = s.m_strEBK33_4;
    m_strEBK33_5 = s.m_strEBK33_5;
    m_strEBK33_6 = s.m_strEBK33_6;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel33::CopyTo(SConversionSettings& s) const
{
    // No mask is given, as the page uses all eight bits from 0x01 to 0x80.
    pages::SetFlagWord(s, pages::FlagWord::Page33, m_nTGK33);
    s.m_strEBK33_1 = m_strEBK33_1;
    s.m_strEBK33_2 = m_strEBK33_2;
    s.m_strEBK33_3 = m_strEBK33_3;
    s.m_strEBK33_4 = m_strEBK33_4;
    s.m_strEBK33_5 = m_strEBK33_5;
    s.m_strEBK33_6 = m_strEBK33_6;
}
