// CZel62 "&Objekte ersetzen": replacing 2D and 3D objects by simpler ones.
#include "pages/czel62.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "settings/program_options.h"
#include "ui_czel62.h"

namespace {

using O = settings::ProgramOptions;
// Edits replacement settings that live in two places. The boxes in kBoxes stand for program-wide
// booleans and are stored at the click, while two radio choices and one text are members of the
// page that CopyFrom loads and CopyTo stores. exchange fetches the text from its field when the
// page's values are taken.
struct Box {
    const char* check;
    // Names a member, not an address: it is applied to the object that programOptions() returns at
    // each use.
    bool O::*option;
};
constexpr Box kBoxes[] = {{"1002", &O::m_bRV_62_01}, {"1004", &O::m_bRV_62_02}, {"1014", &O::m_bRV_62_03},
                          {"1015", &O::m_bRV_62_04}, {"1016", &O::m_bRV_62_05}, {"1017", &O::m_bRV_62_06},
                          {"1018", &O::m_bRV_62_07}, {"1007", &O::m_bRV_62_08}, {"1011", &O::m_bRV_62_09},
                          {"1013", &O::m_bRV_62_10}, {"1012", &O::m_bRV_62_11}, {"1010", &O::m_bRV_62_12}};

}  // namespace

CZel62::CZel62(QWidget* parent) : ToolPage(167, QStringLiteral("&Objekte ersetzen"), parent), ui(new Ui::CZel62)
{
    ui->setupUi(this);
    finishSetup(62);
    // Program-wide, at once: a Cancel of the sheet does not undo them.
    for (const Box& box : kBoxes)
        onClicked(box.check, [this, box] {
            // Takes the state the button has after the click instead of flipping the stored
            // option, so the option ends up equal to what the user sees.
            settings::programOptions().*box.option = button(box.check)->isChecked();
            showOptions();
        });
    onClicked("1003", [this] { m_nRDK62_1 = 1; });
    onClicked("1005", [this] { m_nRDK62_1 = 2; });
    onClicked("1006", [this] { m_nRDK62_1 = 3; });
    // Choice 1 only disables the field. Its text stays, and exchange still reads it, so going back
    // to choice 2 finds the old value.
    onClicked("1008", [this] {
        m_nRDK62_2 = 1;
        edit("1484")->setEnabled(false);
    });
    onClicked("1009", [this] {
        m_nRDK62_2 = 2;
        edit("1484")->setEnabled(true);
    });
}

CZel62::~CZel62() = default;

void CZel62::showOptions()
{
    for (const Box& box : kBoxes)
        setChecked(button(box.check), settings::programOptions().*box.option);
}

void CZel62::initControls()
{
    showOptions();
    edit("1484")->setText(m_strEBK62_1);
}

bool CZel62::exchange(bool toMembers)
{
    // This field is not bound with bindNumber, so a typed text reaches the member here. That has
    // to happen before CopyTo runs, or the old text would be stored.
    if (toMembers)
        m_strEBK62_1 = edit("1484")->text();
    return ToolPage::exchange(toMembers);
}

void CZel62::CopyFrom(const SConversionSettings& s)
{
    m_nTGK62 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page62));
    m_nRDK62_1 = s.m_nRDK62_1;
    m_nRDK62_2 = s.m_nRDK62_2;
    m_strEBK62_1 = s.m_strEBK62_1;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel62::CopyTo(SConversionSettings& s) const
{
    // No handler of this page changes m_nTGK62, so the byte read by CopyFrom is passed on as it
    // was.
    pages::SetFlagWord(s, pages::FlagWord::Page62, m_nTGK62);
    s.m_nRDK62_1 = m_nRDK62_1;
    s.m_nRDK62_2 = m_nRDK62_2;
    s.m_strEBK62_1 = m_strEBK62_1;
}
