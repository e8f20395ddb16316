// CZel56 "&Objekte entfernen": removing whole kinds of objects; OLE objects through a program-wide
// option that changes at the click.
#include "pages/czel56.h"

#include <QCheckBox>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel56.h"

namespace {

struct Box {
    const char* check;
    quint16 bit;
};
constexpr Box kBoxes[] = {{"1001", 0x001}, {"1190", 0x002}, {"1003", 0x004}, {"1191", 0x008},
                          {"1005", 0x010}, {"1006", 0x020}, {"1007", 0x040}, {"1016", 0x080},
                          {"1017", 0x100}, {"1030", 0x400}};

}  // namespace

CZel56::CZel56(QWidget* parent) : ToolPage(165, QStringLiteral("&Objekte entfernen"), parent), ui(new Ui::CZel56)
{
    ui->setupUi(this);
    finishSetup(56);
    for (const Box& box : kBoxes)
        onClicked(box.check, [this, box] { toggleBit(m_wTGK56, box.bit, button(box.check)); });
    // Program-wide, at once: a Cancel of the sheet does not undo it.
    onClicked("1008", [this] {
        settings::programOptions().m_b2008_DELETEOLE = button("1008")->isChecked();
        setChecked(button("1008"), settings::programOptions().m_b2008_DELETEOLE);
    });
}

CZel56::~CZel56() = default;

void CZel56::initControls()
{
    for (const Box& box : kBoxes)
        setChecked(button(box.check), m_wTGK56 & box.bit);
    setChecked(button("1008"), settings::programOptions().m_b2008_DELETEOLE);
}

void CZel56::CopyFrom(const SConversionSettings& s)
{
    m_wTGK56 = quint16(pages::GetFlagWord(s, pages::FlagWord::Page56));
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel56::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page56, m_wTGK56);
}
