// The ACI colour picker: painted swatches of the basic colours, the grey steps and the 240-colour
// palette, and the special values a caller allows by mask.
#include "tables/cselacadcolor.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "tables/manual_topics.h"
#include "tables/property_row.h"
#include "ui_cselacadcolor.h"

namespace {

// The special values: mask bit, button, colour number.
struct Special {
    int bit;
    // Object name under which findChild looks the button up.
    const char* button;
    // Number that a click puts into SelectedColor.
    int color;
};
// 257 has no entry here; OnInitDialog and accept both turn it away by number.
constexpr Special kSpecials[] = {
    {CSelACadColor::ByLayerBit, "1011", 256},   {CSelACadColor::ByBlockBit, "1012", 0},
    {CSelACadColor::LikeLayerBit, "1013", 258}, {CSelACadColor::LikeInsertBit, "1009", 259},
    {CSelACadColor::OnLayerBit, "1010", 260},
};

// Returns null for a plain colour: 256 finds the ByLayerBit entry, 7 finds nothing.
const Special* SpecialOfColor(int color)
{
    for (const Special& s : kSpecials)
        if (s.color == color)
            return &s;
    return nullptr;
}

}  // namespace

// Wires the special buttons to pick, which records a colour and shows its name; accept then reads
// that name back and decides whether the dialog may close.
CSelACadColor::CSelACadColor(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CSelACadColor>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    // The swatch groups are frames only: clicks on them reach the dialog's hit tests.
    for (QWidget* group : {ui_->c1000, ui_->c1003, ui_->c1005})
        group->setAttribute(Qt::WA_TransparentForMouseEvents);
    for (const Special& s : kSpecials) {
        QPushButton* button = findChild<QPushButton*>(QString::fromLatin1(s.button));
        const int color = s.color;
        connect(button, &QPushButton::clicked, this, [this, color] { pick(color); });
        // The button takes its own mouse events, so the dialog sees a double click on it only
        // through this filter.
        button->installEventFilter(this);
    }
    connect(ui_->c1039, &QPushButton::clicked, this, [this] { norvane::tables::OpenManualTopic(this, 9999176, false); });
    connect(ui_->c1, &QPushButton::clicked, this, &CSelACadColor::accept);
    connect(ui_->c2, &QPushButton::clicked, this, &CSelACadColor::reject);
}

CSelACadColor::~CSelACadColor() = default;

QPushButton* CSelACadColor::specialButton(int bit) const
{
    for (const Special& s : kSpecials)
        if (s.bit == bit)
            return findChild<QPushButton*>(QString::fromLatin1(s.button));
    return nullptr;
}

// Spontaneous show events come from the window system, for instance when a minimised window is
// restored. They must not run the initialisation again, as it would overwrite the text in c1002.
void CSelACadColor::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        OnInitDialog();
}

void CSelACadColor::OnInitDialog()
{
    // Numbers outside 0 to 260, and the gap at 257, fall back to colour 7, so the name and sample
    // below get a number from the known range.
    if (SelectedColor > 260 || SelectedColor < 0 || SelectedColor == 257)
        SelectedColor = 7;
    // accept tests this copy, so a change to SpecialValueMask takes effect only with the next
    // initialisation.
    mask_ = SpecialValueMask;
    for (const Special& s : kSpecials)
        specialButton(s.bit)->setEnabled(mask_ & s.bit);
    position_ = AciPositionOfColor(SelectedColor);
    SelectedColorName = ColorNumberToName(SelectedColor);
    ui_->c1002->setText(SelectedColorName);
    computeLayout();
    ui_->c1->setFocus();
}

void CSelACadColor::computeLayout()
{
    // The sample may lie inside another widget, so its corner is mapped to dialog coordinates, in
    // which the painting and the hit tests work.
    layout_ = AciSwatchLayout(ui_->c1000->geometry(), ui_->c1003->geometry(), ui_->c1005->geometry(),
                              QRect(ui_->c1002->mapTo(this, QPoint(0, 0)), ui_->c1002->size()));
}

// The cells derive from widget geometry, so they are recomputed with each resize; otherwise
// painting and clicks would use the old places.
void CSelACadColor::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    computeLayout();
}

void CSelACadColor::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    auto cell = [&](const QRect& r, const QColor& fill, const QColor& border) {
        painter.setPen(border);
        painter.setBrush(fill);
        // drawRect with a one-pixel pen covers one pixel more than the rectangle's width and
        // height. A 10 by 10 cell is therefore drawn as 9 by 9, which keeps its border inside the
        // cell.
        painter.drawRect(r.adjusted(0, 0, -1, -1));
    };
    for (int color = 1; color <= 255; ++color)
        cell(layout_.cellRect(color), AciPickerColor(color), Qt::black);
    // The sample: the current colour's own cell colour; light grey for 0 and the special values.
    const bool plain = AciPositionOfColor(SelectedColor) >= 0;
    cell(layout_.sampleRect(), AciPickerColor(SelectedColor), plain ? QColor(Qt::black) : AciPickerColor(0));
}

// Does not test the mask; accept does. Only the sample is repainted, since the swatches do not
// depend on the selection.
void CSelACadColor::pick(int color)
{
    SelectedColor = color;
    position_ = AciPositionOfColor(color);
    ui_->c1002->setText(ColorNumberToName(color));
    update(layout_.sampleRect());
}

void CSelACadColor::mousePressEvent(QMouseEvent* event)
{
    bool inBand = false;
    const int color = event->button() == Qt::LeftButton ? layout_.hitTest(event->position().toPoint(), &inBand) : -1;
    // inBand stays false for buttons other than the left one, so those clicks go to the base
    // class. A left click inside a band but between cells is swallowed without changing the
    // colour.
    if (!inBand) {
        QDialog::mousePressEvent(event);
        return;
    }
    if (color >= 0)
        pick(color);
}

// The first press of the double click has already gone through mousePressEvent and picked the
// cell, so only acceptance is left to do.
void CSelACadColor::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton && layout_.hitTest(event->position().toPoint()) >= 0) {
        accept();
        return;
    }
    QDialog::mouseDoubleClickEvent(event);
}

bool CSelACadColor::eventFilter(QObject* watched, QEvent* event)
{
    // A double click on a special button: its first click has picked the value.
    if (event->type() == QEvent::MouseButtonDblClick) {
        auto* button = qobject_cast<QPushButton*>(watched);
        if (button && button->isEnabled()) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The text in c1002 is what counts. A number above 260, 257, or a special value whose bit is not
// in mask_ leaves the dialog open: without ByLayerBit, 256 is refused. On success the name is
// written back in the form ColorNumberToName gives it.
void CSelACadColor::accept()
{
    const int number = ColorNameToNumber(ui_->c1002->text());
    if (number == 257 || number > 260)
        return;
    if (const Special* s = SpecialOfColor(number); s && !(mask_ & s->bit))
        return;
    SelectedColorName = ColorNumberToName(number);
    ui_->c1002->setText(SelectedColorName);
    QDialog::accept();
}
