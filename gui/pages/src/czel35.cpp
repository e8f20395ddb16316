// CZel35 "Farben ": colour by layer everywhere, the layer colour given directly, one colour for all
// elements and layers, all colours above 7 replaced by one colour, and the seven basic colours.
#include "pages/czel35.h"

#include <QCheckBox>
#include <QFrame>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>

#include <array>

#include "pages/flag_words.h"
#include "settings/conversion_settings.h"
#include "tables/aci_swatches.h"
#include "tables/cselacadcolor.h"
#include "tables/property_row.h"
#include "ui_czel35.h"

namespace {

struct Box {
    quint8 bit;
    const char* id;
};
// The first three bits form one exclusive group and the last two another; the groups themselves
// are given in the constructor's click handlers.
constexpr Box kBoxes[] = {{0x01, "1197"}, {0x02, "1198"}, {0x04, "1199"}, {0x08, "1200"}, {0x10, "1201"}};

// Gives an empty string for a bit that is not in the table, so a new bit passed to clickExclusive
// needs its row in kBoxes first.
const char* boxOf(quint8 bit)
{
    for (const Box& b : kBoxes)
        if (b.bit == bit)
            return b.id;
    return "";
}

// The picker's special values, all five offered.
constexpr int kAllSpecialValues = 31;

}  // namespace

// A colour can come from the settings, the text field or the picker, and all three ways end in
// setColour, which keeps number, swatch, stored text and shown name in step. The check boxes are
// handled apart from this by clickExclusive, which also decides which colour controls can be used.
CZel35::CZel35(QWidget* parent) : ToolPage(153, QStringLiteral("Farben "), parent), ui(new Ui::CZel35)
{
    ui->setupUi(this);
    finishSetup(35);
    onClicked("1197", [this] { clickExclusive(0x01, {0x02, 0x04}); });
    onClicked("1198", [this] { clickExclusive(0x02, {0x01, 0x04}); });
    onClicked("1199", [this] { clickExclusive(0x04, {0x01, 0x02}); });
    onClicked("1200", [this] { clickExclusive(0x08, {0x10}); });
    onClicked("1201", [this] { clickExclusive(0x10, {0x08}); });
    onClicked("1006", [this] { pickColour(1); });
    onClicked("1007", [this] { pickColour(2); });
    // The typed text is turned into a number and then replaced by the name of that colour, so the
    // user sees at once how the entry was understood.
    onFocusOut(edit("1405"), [this] {
        const quint16 c = ColorFromFieldText(edit("1405")->text());
        setColour(1, c, ColorNumberToName(c));
    });
    onFocusOut(edit("1406"), [this] {
        const quint16 c = ColorFromFieldText(edit("1406")->text());
        setColour(2, c, ColorNumberToName(c));
    });
}

CZel35::~CZel35() = default;

// Numbers from 1 to 255 take their colour from the palette. Those above, such as 256 to 260, have
// no swatch colour of their own and show white.
QColor CZel35::DisplayColor(int color)
{
    if (color == 0)
        return QColor(0, 0, 0);
    if (color >= 1 && color <= 255)
        return AciPickerColor(color);
    return QColor(255, 255, 255);
}

// Reading stops at the first character that is not a digit: "12abc" gives 12, and "abc" or an
// empty text gives 0.
quint16 CZel35::ColorFromText(const QString& text)
{
    // A leading decimal integer as the C runtime reads it, held as an unsigned 16-bit number.
    const QString trimmed = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < trimmed.size() && (trimmed[i] == u'+' || trimmed[i] == u'-'))
        negative = trimmed[i++] == u'-';
    qint64 value = 0;
    // The limit on value stops long digit strings early: the largest result is 1048575 * 10 + 9,
    // far inside 64 bits.
    while (i < trimmed.size() && trimmed[i].isDigit() && value <= 0xFFFFF)
        value = value * 10 + trimmed[i++].digitValue();
    // The cast keeps the low 16 bits: -1 becomes 65535 and 70000 becomes 4464.
    return quint16(negative ? -value : value);
}

quint16 CZel35::ColorFromFieldText(const QString& text)
{
    // The field shows names after every change; a name left in it stands for its colour.
    const QString trimmed = text.trimmed();
    // Only a text that starts with neither a digit nor a sign is looked up as a name. If no name
    // matches, ColorFromText finds no digits in it and the result is 0.
    const bool name = !trimmed.isEmpty() && !trimmed.front().isDigit() && trimmed.front() != u'-' &&
                      trimmed.front() != u'+';
    for (int c = 0; name && c <= 260; ++c)
        if (trimmed.compare(ColorNumberToName(c), Qt::CaseInsensitive) == 0)
            return quint16(c);
    // Above 260 (a negative number held unsigned counts as above) becomes 0.
    const quint16 value = ColorFromText(trimmed);
    // "7" stays 7 and "300" becomes 0; "-5" is held as 65531 and so becomes 0 as well.
    return value > 260 ? 0 : value;
}

// A click on a box that is on switches it off and leaves its group empty. Otherwise the group's
// other bits are cleared: from 0x0A, a click on 0x01 gives 0x0B and then 0x09, with 0x08 of the
// second group untouched.
void CZel35::clickExclusive(quint8 bit, std::initializer_list<quint8> group)
{
    if (m_nTGK35 & bit) {
        m_nTGK35 &= ~bit;
        setChecked(button(boxOf(bit)), false);
    } else {
        m_nTGK35 |= bit;
        setChecked(button(boxOf(bit)), true);
        for (quint8 other : group) {
            m_nTGK35 &= ~other;
            setChecked(button(boxOf(other)), false);
        }
    }
    // Needed after both branches, since setting 0x02 or 0x04 can clear 0x01 and setting 0x10 can
    // clear 0x08.
    enableColourGroups();
}

void CZel35::enableColourGroups()
{
    setEnabled({control<QFrame>("1202"), edit("1405"), button("1006")}, m_nTGK35 & 0x01);
    setEnabled({control<QFrame>("1384"), edit("1406"), button("1007")}, m_nTGK35 & 0x08);
}

void CZel35::setColour(int which, quint16 color, const QString& name)
{
    if (which == 1) {
        m_nColor1 = color;
        m_rgbColor1 = DisplayColor(color);
        // The number is stored as text, not the name, because initControls reads this text back
        // with ColorFromText.
        m_strPCK35_1 = QString::number(color);
        edit("1405")->setText(name);
    } else {
        m_nColor2 = color;
        m_rgbColor2 = DisplayColor(color);
        m_strPCK35_2 = QString::number(color);
        edit("1406")->setText(name);
    }
    // Asks for a repaint, in which paintEvent fills the swatches with the new colours.
    update();
}

void CZel35::pickColour(int which)
{
    CSelACadColor picker(this);
    // The picker opens on the current colour; leaving it without accepting changes nothing.
    picker.SelectedColor = which == 1 ? m_nColor1 : m_nColor2;
    picker.SpecialValueMask = kAllSpecialValues;
    if (picker.exec() != QDialog::Accepted)
        return;
    setColour(which, quint16(picker.SelectedColor), picker.SelectedColorName);
}

void CZel35::initControls()
{
    for (const Box& b : kBoxes)
        setChecked(button(b.id), m_nTGK35 & b.bit);
    const quint16 c1 = ColorFromText(m_strPCK35_1);
    const quint16 c2 = ColorFromText(m_strPCK35_2);
    // The texts keep what they were given until a colour changes.
    const QString text1 = m_strPCK35_1, text2 = m_strPCK35_2;
    setColour(1, c1, ColorNumberToName(c1));
    setColour(2, c2, ColorNumberToName(c2));
    // setColour has just rewritten both texts as plain numbers, a stored "007" as "7", for
    // example. Putting the old texts back lets an untouched page save exactly what it loaded.
    m_strPCK35_1 = text1;
    m_strPCK35_2 = text2;
    enableColourGroups();
}

void CZel35::paintEvent(QPaintEvent* event)
{
    ToolPage::paintEvent(event);
    // Until the page is initialized the colours have not been taken from the settings, so no
    // swatch is drawn.
    if (!isInitialized())
        return;
    // The swatches: the inside of the frames, one pixel smaller on every side.
    auto inside = [this](const char* id) {
        const QFrame* frame = control<QFrame>(id);
        // The position is mapped to the page because the painter works in page coordinates. A
        // frame of 40 by 20 pixels leaves 38 by 18 to fill.
        return QRect(frame->mapTo(this, QPoint(0, 0)), frame->size()).adjusted(1, 1, -1, -1);
    };
    // Worked out at each paint, so the swatches follow the frames when the layout moves them.
    m_rectColor1 = inside("1202");
    m_rectColor2 = inside("1384");
    QPainter painter(this);
    painter.fillRect(m_rectColor1, m_rgbColor1);
    painter.fillRect(m_rectColor2, m_rgbColor2);
}

void CZel35::CopyFrom(const SConversionSettings& s)
{
    m_nTGK35 = quint8(pages::GetFlagWord(s, pages::FlagWord::Page35));
    m_strPCK35_1 = s.m_strPCK35_1;
    m_strPCK35_2 = s.m_strPCK35_2;
    m_nExampleKind = s.m_nRDK26_2;
}

void CZel35::CopyTo(SConversionSettings& s) const
{
    pages::SetFlagWord(s, pages::FlagWord::Page35, m_nTGK35);
    s.m_strPCK35_1 = m_strPCK35_1;
    s.m_strPCK35_2 = m_strPCK35_2;
}
