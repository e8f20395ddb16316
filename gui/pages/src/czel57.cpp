// CZel57 "Layouts  ": layouts into model space and into separate drawings, texts into polylines.
#include "pages/czel57.h"

#include <QCheckBox>
#include <QLineEdit>

#include "launcher/run_state.h"
#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel57.h"

// Edits two flag bytes and three program-wide options for layouts and paper space. Handlers change
// a byte or an option and then call refresh, which sets the controls from both sources. refresh
// also keeps bits 0x01 and 0x04 of m_nTGK57B from staying set together, and reports the second one
// to the run state. The bytes travel through CopyFrom and CopyTo, whereas the options are written
// directly.
CZel57::CZel57(QWidget* parent) : ToolPage(191, QStringLiteral("Layouts  "), parent), ui(new Ui::CZel57)
{
    ui->setupUi(this);
    finishSetup(57);
    // Wires a box that flips one bit. The inner lambda may hold the byte by reference because the
    // byte is a member of the page and not a local of this constructor.
    auto toggle = [this](const char* id, quint8& byte, quint8 bit) {
        onClicked(id, [this, &byte, bit] {
            byte ^= bit;
            refresh();
        });
    };
    toggle("1182", m_nTGK57A, 0x01);
    toggle("1184", m_nTGK57A, 0x04);
    toggle("1054", m_nTGK57B, 0x01);
    toggle("1055", m_nTGK57B, 0x02);
    onClicked("1056", [this] {
        if (m_nTGK57B & 0x04) {
            m_nTGK57B &= ~0x04;
            button("1182")->setEnabled(false);
        } else {
            // Bit 0x01 must go before refresh runs, because refresh lets it win. From 0x03 this
            // makes 0x06; with 0x01 left in, 0x07 would come out of refresh as 0x03 and the click
            // would have no effect.
            m_nTGK57B = (m_nTGK57B & ~0x01) | 0x04;
            setChecked(button("1054"), false);
            button("1182")->setEnabled(true);
        }
        refresh();
    });
    onClicked("1183", [this] {
        const bool on = button("1183")->isChecked();
        settings::programOptions().m_bRV_PAPMOD = on;
        // Only a first step for the field: with 1183 on and 1185 off, refresh disables 1578 again.
        setEnabled({button("1185"), edit("1578")}, on);
        refresh();
    });
    onClicked("1185", [this] {
        const bool on = button("1185")->isChecked();
        settings::programOptions().m_bRV_PAPMOD_NOLAYER = on;
        edit("1578")->setEnabled(on);
        refresh();
    });
}

CZel57::~CZel57() = default;

void CZel57::initControls()
{
    // The field holds the option's layer even while it is disabled, so taking the page's values
    // on OK does not empty the option.
    edit("1578")->setText(settings::programOptions().m_strRV_PAPMOD_NOLAYERSTR);
    refresh();
}

void CZel57::refresh()
{
    const settings::ProgramOptions& o = settings::programOptions();
    if (o.m_bRV_PAPMOD) {
        setChecked(button("1183"), true);
        button("1185")->setEnabled(true);
    } else {
        setChecked(button("1183"), false);
        setEnabled({button("1185"), edit("1578")}, false);
    }
    if (o.m_bRV_PAPMOD_NOLAYER) {
        setChecked(button("1185"), true);
        edit("1578")->setEnabled(true);
        edit("1578")->setText(o.m_strRV_PAPMOD_NOLAYERSTR);
    } else {
        setChecked(button("1185"), false);
        edit("1578")->setEnabled(false);
    }
    setChecked(button("1182"), m_nTGK57A & 0x01);
    setChecked(button("1184"), m_nTGK57A & 0x04);
    // Removing paper space wins over extracting the layouts.
    if (m_nTGK57B & 0x01) {
        setChecked(button("1054"), true);
        setChecked(button("1056"), false);
        // Settles a click on 1054 while extraction is on: the toggle turns 0x04 into 0x05, and
        // this line leaves 0x01.
        m_nTGK57B &= ~0x04;
    } else {
        setChecked(button("1054"), false);
    }
    setChecked(button("1055"), m_nTGK57B & 0x02);
    // Read after the block above, so 0x04 is still set here only if 0x01 was clear.
    const bool extract = m_nTGK57B & 0x04;
    if (extract) {
        setChecked(button("1056"), true);
        setChecked(button("1054"), false);
        m_nTGK57B &= ~0x01;
    } else {
        setChecked(button("1056"), false);
    }
    // Disabling the button leaves its bit in m_nTGK57A as it is.
    button("1182")->setEnabled(extract);
    // Written on every refresh, so the run state follows a click, and also the mere showing of the
    // page, without waiting for CopyTo.
    launcher::runState().SimplifierMode = extract;
}

bool CZel57::exchange(bool toMembers)
{
    // The layer name has no member in this page: when the page's values are taken, the text goes
    // straight into the option, and the base class then does its own part.
    if (toMembers)
        settings::programOptions().m_strRV_PAPMOD_NOLAYERSTR = edit("1578")->text();
    return ToolPage::exchange(toMembers);
}

void CZel57::CopyFrom(const SConversionSettings& s)
{
    m_nTGK57A = quint8(pages::GetFlagWord(s, pages::FlagWord::Page57A));
    m_nTGK57B = quint8(pages::GetFlagWord(s, pages::FlagWord::Page57B));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel57::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page57A, m_nTGK57A);
    pages::SetFlagWord(s, pages::FlagWord::Page57B, m_nTGK57B);
}
