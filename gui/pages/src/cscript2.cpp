// "CAD Standard-Scripts": ready-made script steps (scaling, purge, DXF R12, slide, view point,
// zoom) of page 29.
#include "pages/cscript2.h"

#include <QCheckBox>
#include <QComboBox>
#include <QRadioButton>

#include "pages/choice_list.h"
#include "pages/config_flag_words.h"
#include "widgets/control_ids.h"
#include "ui_cscript2.h"

namespace {

// The check box of each bit of the page-29 word.
constexpr int kBitBoxes[16] = {1054, 1055, 1067, 1058, 1057, 1056, 1063, 1064,
                               1065, 1066, 1059, 1060, 1061, 1062, 1071, 1072};
// This is bit 5, which belongs to box 1056 in the table above; it governs the field c1028.
constexpr quint16 kFreeFactor = 0x0020;
// This is bit 10, box 1059, which governs the three radio buttons 1068 to 1070.
constexpr quint16 kViewPoint = 0x0400;
// Bits 7, 8 and 9 together, the boxes 1064 to 1066: 0x80 + 0x100 + 0x200 = 0x380.
constexpr quint16 kOriginBits = 0x0380;
// A bit of m_nTGK32, not of m_nTGK29, where the same number means box 1064; the two words must not
// be mixed up.
constexpr quint32 kBlockOrigin = 0x80;  // [IDC_TGK32_25]

}  // namespace

CScript2::CScript2(QWidget* parent)
    : ToolPage(178, QStringLiteral("CAD Standard-Scripts"), parent), ui(std::make_unique<Ui::CScript2>())
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    finishSetup(29);
    for (int bit = 0; bit < 16; ++bit) {
        const QByteArray id = QByteArray::number(kBitBoxes[bit]);
        onClicked(id.constData(), [this, bit, box = button(id.constData())] {
            // The new state of the bit is used right away to enable or disable the controls that
            // depend on it.
            const bool on = toggleBit(m_nTGK29, 1u << bit, box);
            if ((1u << bit) == kFreeFactor)
                ui->c1028->setEnabled(on);
            if ((1u << bit) == kViewPoint)
                setEnabled({ui->c1068, ui->c1069, ui->c1070}, on);
        });
    }
    onClicked("1068", [this] { m_nRDK29_3 = 1; });
    onClicked("1069", [this] { m_nRDK29_3 = 2; });
    onClicked("1070", [this] { m_nRDK29_3 = 3; });
    copyOnFocusOut(ui->c1028, &m_strEBK29_1);
    onClicked("1008", [this] {
        const bool on = toggleBit(m_nTGK32, kBlockOrigin, ui->c1008);
        setEnabled({ui->c1073, ui->c1064, ui->c1065, ui->c1066}, on);
        // Switching off also clears the three dependent boxes and their bits in the other word, so
        // no choice stays set behind disabled boxes.
        if (!on) {
            for (QAbstractButton* box : {static_cast<QAbstractButton*>(ui->c1064), static_cast<QAbstractButton*>(ui->c1065),
                                         static_cast<QAbstractButton*>(ui->c1066)})
                setChecked(box, false);
            // The operator ~ works on an int, so the cast cuts the result back to sixteen bits:
            // 0xFC7F.
            m_nTGK29 &= quint16(~kOriginBits);
        }
    });
    onFocusOut(ui->c1073, [this] {
        // The depth is no member copied by CopyTo; it goes straight into the document, provided
        // there is one.
        if (m_pDocument)
            m_pDocument->m_strCL1K32_1 = ui->c1073->currentText();
    });
    onClicked("1074", [this] { m_options.m_b2008_ACADSTARTACTIVE = ui->c1074->isChecked(); });
}

CScript2::~CScript2() = default;

void CScript2::CopyFrom(const SConversionSettings& settings)
{
    m_nTGK29 = quint16(pages::GetConfigWord(settings, pages::ConfigWord::Page29));
    m_nRDK29_3 = settings.m_nRDK29_3;
    m_strEBK29_1 = settings.m_strEBK29_1;
    m_nTGK32 = pages::GetFlagWord(settings, pages::FlagWord::Page32);
}

void CScript2::CopyTo(SConversionSettings& settings) const
{
    pages::SetConfigWord(settings, pages::ConfigWord::Page29, m_nTGK29);
    settings.m_nRDK29_3 = m_nRDK29_3;
    settings.m_strEBK29_1 = m_strEBK29_1;
    // The mask names the one bit of this word that the page edits, so the rest of the word isn't
    // this page's to write.
    pages::SetFlagWord(settings, pages::FlagWord::Page32, m_nTGK32, kBlockOrigin);
}

void CScript2::initControls()
{
    // 1. The hidden block-origin controls follow the document's own configuration.
    const bool scriptAutoCad = m_pDocument && !m_pDocument->m_strEBK27_1.isEmpty() &&
                               (m_pDocument->m_nRDK27 == 2 || m_pDocument->m_nRDK27 == 3);
    const bool origin = (m_nTGK32 & kBlockOrigin) != 0;
    ui->c1008->setEnabled(scriptAutoCad);
    // The box needs both conditions for its tick, but the bit isn't touched here: a stored one
    // survives through CopyTo even when the box is shown empty.
    setChecked(ui->c1008, scriptAutoCad && origin);
    ui->c1073->setEnabled(ui->c1008->isChecked());
    setEnabled({ui->c1064, ui->c1065, ui->c1066}, origin);
    // The document's depth takes the shown text at once: an empty one becomes "gesamte".
    pages::PlaceChoice(ui->c1073, m_pDocument ? m_pDocument->m_strCL1K32_1 : m_blockDepth);
    // 2. View point.
    showRadio(m_nRDK29_3, {ui->c1068, ui->c1069, ui->c1070});
    // 3. The sixteen boxes and their dependent controls.
    for (int bit = 0; bit < 16; ++bit)
        setChecked(button(QByteArray::number(kBitBoxes[bit]).constData()), m_nTGK29 & (1u << bit));
    // The same dependencies as in the click handler, needed here because setting the boxes from
    // the word doesn't go through it.
    ui->c1028->setEnabled(m_nTGK29 & kFreeFactor);
    setEnabled({ui->c1068, ui->c1069, ui->c1070}, m_nTGK29 & kViewPoint);
    // 4.
    setChecked(ui->c1074, m_options.m_b2008_ACADSTARTACTIVE);
    ui->c1028->setCurrentText(m_strEBK29_1);
}

bool CScript2::exchange(bool toMembers)
{
    // The text is fetched here as well as on leaving the field, so an entry is not lost when the
    // page is read while the focus is still in it.
    if (toMembers)
        m_strEBK29_1 = ui->c1028->currentText();
    else
        ui->c1028->setCurrentText(m_strEBK29_1);
    return ToolPage::exchange(toMembers);
}
