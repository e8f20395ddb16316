// List boxes that paint their rows themselves: a linetype with its dash pattern, a layer with its
// colour, state icons, lineweight, linetype and pattern, a colour name with its swatch.
#include "tables/owner_drawn_lists.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyledItemDelegate>

#include <algorithm>
#include <array>
#include <cmath>

#include "tables/aci_display_palette.h"

using namespace norvane::tables;

namespace {

// Paints list rows column by column instead of leaving them to the standard item view. The
// delegate passes a row to OwnerDrawnList::paintRow, which checks the index and calls drawRow of
// the concrete list. A drawRow moves from left to right with a growing x, because the background
// of a text reaches to the right edge and would wipe out what was drawn there before. Column
// widths are measured while painting and kept until the number of rows or layers changes. Linetype
// and layer definitions are matched to the row texts by name, so they can be loaded apart from the
// rows.
class RowDelegate : public QStyledItemDelegate {
public:
    // The list is also the Qt parent and deletes the delegate with itself, so list_ stays valid as
    // long as the delegate lives.
    explicit RowDelegate(OwnerDrawnList* list) : QStyledItemDelegate(list), list_(list) {}

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.setHeight(std::max(size.height(), list_->minimumRowHeight()));
        return size;
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        if (!index.isValid())
            return;
        painter->save();
        // Rows change pen and brush, so the painter is saved before and restored after. The focus
        // frame comes second, or the row background would cover it.
        list_->paintRow(*painter, option.rect, index.row(), option.state & QStyle::State_Selected);
        if (option.state & QStyle::State_HasFocus) {
            QPen pen(option.palette.color(QPalette::Text), 1, Qt::DotLine);
            painter->setPen(pen);
            painter->setBrush(Qt::NoBrush);
            // A one-pixel frame reaches one pixel beyond the given width and height; taking 1 off
            // keeps it inside the row.
            painter->drawRect(option.rect.adjusted(0, 0, -1, -1));
        }
        painter->restore();
    }

private:
    OwnerDrawnList* list_;
};

// A text that starts with "<" stands for no real entry: it is neither measured nor shortened, and
// gets no swatch or pattern.
bool isPlaceholder(const QString& text) { return text.startsWith(u'<'); }

// The text shortened from its end, one character at a time, until it fits the width.
QString fitted(const QFontMetrics& metrics, const QString& text, int width)
{
    if (isPlaceholder(text))
        return text;
    QString shown = text;
    while (!shown.isEmpty() && metrics.horizontalAdvance(shown) > width)
        shown.chop(1);
    return shown;
}

}  // namespace

OwnerDrawnList::OwnerDrawnList(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new RowDelegate(this));
    // Qt then measures one row and uses its size for the others, so the rows must be equally high.
    setUniformItemSizes(true);
}

void OwnerDrawnList::paintRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    // The drawRow methods use item(row) without a test and rely on this check.
    if (row < 0 || row >= count())
        return;
    drawRow(painter, rect, row, selected);
}

int OwnerDrawnList::nameColumnWidth(const QPainter& painter)
{
    // The texts are measured again only when rows were added or removed.
    if (measuredRows_ != count()) {
        const QFontMetrics metrics(painter.font());
        for (int i = 0; i < count(); ++i) {
            const QString text = item(i)->text();
            // The width grows and does not shrink: after the widest row is removed, the column
            // stays as wide as before.
            if (!isPlaceholder(text))
                nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(text));
        }
        measuredRows_ = count();
    }
    return nameWidth_;
}

void OwnerDrawnList::drawText(QPainter& painter, const QRect& rect, int x, int width, const QString& text,
                              bool selected, bool top) const
{
    const QPalette& pal = palette();
    // The band runs from x to the right edge of the row, not just over the width of the column.
    // With left 10, width 100 and x 30 it starts at 40 and is 70 wide.
    const QRect band(rect.left() + x, rect.top(), rect.right() - (rect.left() + x) + 1, rect.height());
    if (band.width() <= 0)
        return;
    painter.fillRect(band, pal.color(selected ? QPalette::Highlight : QPalette::Base));
    const QFontMetrics metrics(painter.font());
    // Centres the text and rounds up: a row of 20 and a font height of 15 give an offset of 3. In
    // a row lower than the font the offset is 0.
    const int offset = top ? 0 : std::max(0, int(std::ceil((rect.height() - metrics.height()) / 2.0)));
    painter.setPen(pal.color(selected ? QPalette::HighlightedText : QPalette::Text));
    const QString shown = fitted(metrics, text, width);
    painter.drawText(QPoint(band.left(), rect.top() + offset + metrics.ascent()), shown);
    // The full text of a shortened entry is noted once in the property "cutTexts". Painting is
    // const, hence the cast.
    if (shown.size() < text.size()) {
        auto* self = const_cast<OwnerDrawnList*>(this);
        QStringList cut = self->property("cutTexts").toStringList();
        if (!cut.contains(text))
            self->setProperty("cutTexts", cut << text);
    }
}

int OwnerDrawnList::drawSwatch(QPainter& painter, const QRect& rect, int x, const QColor& colour, bool selected) const
{
    // The swatch is a square as high as the row. At height 20 the frame measures 16 pixels, the
    // colour inside 14, and 20 is returned as the step to the next column.
    const int side = rect.height();
    QRect square(rect.left() + x, rect.top(), side, side);
    painter.fillRect(square, palette().color(selected ? QPalette::Highlight : QPalette::Base));
    square.adjust(2, 2, -2, -2);
    painter.setPen(QPen(Qt::black, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    painter.fillRect(square.adjusted(1, 1, -1, -1), colour);
    return side;
}

void OwnerDrawnList::drawPattern(QPainter& painter, const QRect& rect, int x, const QList<SStyleDef>& defs,
                                 const QString& name)
{
    const QRect area(rect.left() + x, rect.top(), rect.right() - (rect.left() + x) + 1, rect.height());
    if (area.width() <= 0)
        return;
    painter.setPen(QPen(QColor(0, 0, 255), 2));
    // Linetype names are compared exactly, including case. An unknown name is drawn with no values
    // and a count of 0.
    const auto def = std::find_if(defs.begin(), defs.end(), [&](const SStyleDef& d) { return d.name == name; });
    if (def == defs.end())
        DrawDashPattern(painter, area, nullptr, 0);
    else
        DrawDashPattern(painter, area, def->values, def->count);
}

void DrawDashPattern(QPainter& painter, const QRect& rect, const double* values, int count)
{
    // The strokes use the pen the caller has set, so it is put back after the grey frame.
    const QPen pen = painter.pen();
    painter.setPen(QPen(QColor(125, 125, 125), 1));
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.setPen(pen);
    const int y = rect.top() + rect.height() / 2;
    // One pixel past the last column, unlike QRect::right().
    const int right = rect.left() + rect.width();
    // x2 is the first pixel after the stroke, so 10 to 20 is drawn from 10 to 19. The maximum
    // keeps a stroke of no length as a dot instead of letting it run backwards.
    for (const DashStroke& stroke : DashPatternStrokes(rect.left(), right, values, count))
        painter.drawLine(QPoint(stroke.x1, y), QPoint(std::max(stroke.x1, stroke.x2 - 1), y));
}

CLineStyleListBox::CLineStyleListBox(QWidget* parent) : OwnerDrawnList(parent) {}

void CLineStyleListBox::ParseLinetypeDefs(const QStringList& texts)
{
    // The namespace must be written out, since the member of the same name hides the free
    // function. A new call replaces the earlier definitions.
    m_arrStyles = norvane::tables::ParseLinetypeDefs(texts);
}

void CLineStyleListBox::drawRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    const QString text = item(row)->text();
    const int width = nameColumnWidth(painter);
    drawText(painter, rect, 0, width, text, selected, true);
    // The pattern follows the text with a gap of 20 pixels; drawn earlier, it would be lost under
    // the background of the text.
    if (!text.startsWith(u'<'))
        drawPattern(painter, rect, width + 20, m_arrStyles, text);
}

CLayerStyleListBox::CLayerStyleListBox(QWidget* parent) : OwnerDrawnList(parent) {}

void CLayerStyleListBox::ParseLinetypeDefs(const QStringList& texts)
{
    m_arrStyles = norvane::tables::ParseLinetypeDefs(texts);
}

void CLayerStyleListBox::ParseLayerDefs(const QStringList& texts)
{
    // Layers are added to those already present, unlike the linetypes above, which are replaced.
    m_arrLayers += norvane::tables::ParseLayerDefs(texts);
}

namespace {

// A lineweight of 0.25 with linetype DASHED gives "d=0.25 DASHED". Measuring and drawing share
// this text, so the column fits what is shown.
QString weightText(const SLayerDef& layer) { return QString::asprintf("d=%.2f ", layer.lineweight) + layer.linetype; }

}  // namespace

int CLayerStyleListBox::weightColumnWidth(const QPainter& painter)
{
    // The lineweight goes in front of the linetype: the column holds the whole text, so neither
    // is cut.
    if (measuredLayers_ != m_arrLayers.size()) {
        const QFontMetrics metrics(painter.font());
        for (const SLayerDef& layer : std::as_const(m_arrLayers))
            if (!layer.linetype.startsWith(u'<'))
                weightWidth_ = std::max(weightWidth_, metrics.horizontalAdvance(weightText(layer)));
        measuredLayers_ = m_arrLayers.size();
    }
    return weightWidth_;
}

QPixmap CLayerStyleListBox::stateIcon(Icon icon)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    // The two states for new viewports use the same picture as the plain ones and differ by this
    // frame.
    const bool framed = icon == FrozenNew || icon == ThawedNew;
    if (framed) {
        p.setPen(QPen(QColor(90, 90, 90), 1));
        p.drawRect(0, 0, 15, 15);
    }
    switch (icon) {
    case On:
    case Off: {
        // A bulb: lit yellow or dark grey, with its base.
        p.setPen(QPen(QColor(60, 60, 60), 1));
        p.setBrush(icon == On ? QColor(255, 230, 0) : QColor(70, 70, 90));
        p.drawEllipse(QRectF(3, 1, 10, 10));
        p.setBrush(QColor(150, 150, 150));
        p.drawRect(QRectF(5.5, 11, 5, 4));
        break;
    }
    case Frozen:
    case FrozenNew: {
        // A snowflake: three crossing strokes.
        p.setPen(QPen(QColor(40, 120, 230), 1.6));
        const QPointF c(8, 8);
        for (int i = 0; i < 3; ++i) {
            // The strokes lie at 0, 60 and 120 degrees and run through the centre, which gives six
            // arms.
            const double a = i * M_PI / 3.0;
            const QPointF d(5.5 * std::cos(a), 5.5 * std::sin(a));
            p.drawLine(c - d, c + d);
        }
        break;
    }
    case Thawed:
    case ThawedNew: {
        // A sun: a disc with short rays.
        p.setPen(QPen(QColor(230, 150, 0), 1.2));
        p.setBrush(QColor(255, 200, 0));
        p.drawEllipse(QPointF(8, 8), 3.2, 3.2);
        for (int i = 0; i < 8; ++i) {
            const double a = i * M_PI / 4.0;
            // The rays run from radius 4.5 to 6.5 and leave a gap around the disc of radius 3.2.
            p.drawLine(QPointF(8 + 4.5 * std::cos(a), 8 + 4.5 * std::sin(a)),
                       QPointF(8 + 6.5 * std::cos(a), 8 + 6.5 * std::sin(a)));
        }
        break;
    }
    case Locked:
    case Unlocked: {
        // A padlock: body and shackle, open when unlocked.
        p.setPen(QPen(QColor(90, 70, 20), 1.4));
        p.setBrush(Qt::NoBrush);
        QPainterPath shackle;
        // An open shackle is raised by 3, so its ends stop at y 5 while the body starts at 8; a
        // closed one reaches the body.
        const double shift = icon == Unlocked ? 3.0 : 0.0;
        shackle.moveTo(5, 8 - shift);
        shackle.arcTo(QRectF(5, 2 - shift, 6, 7), 180, -180);
        shackle.lineTo(11, icon == Unlocked ? 5 : 8);
        p.drawPath(shackle);
        p.setBrush(QColor(220, 170, 40));
        p.drawRect(QRectF(3.5, 8, 9, 7));
        break;
    }
    default:
        break;
    }
    return pixmap;
}

void CLayerStyleListBox::drawRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    const QString text = item(row)->text();
    const int nameWidth = nameColumnWidth(painter);
    drawText(painter, rect, 0, nameWidth, text, selected);
    int x = nameWidth;
    // Layer names are compared without regard to case. A row without a matching layer shows its
    // name alone.
    const auto layer = std::find_if(m_arrLayers.begin(), m_arrLayers.end(), [&](const SLayerDef& def) {
        return def.name.compare(text, Qt::CaseInsensitive) == 0;
    });
    if (layer == m_arrLayers.end() || layer->name.isEmpty() || layer->name.startsWith(u'<'))
        return;
    x += drawSwatch(painter, rect, x, AciListColor(layer->color), selected);
    // A negative colour number means the layer is off. The state is a set of bits: 5 is 1 plus 4,
    // so the row shows Frozen, ThawedNew and Locked.
    const Icon icons[] = {layer->color >= 0 ? On : Off, (layer->state & 1) ? Frozen : Thawed,
                          (layer->state & 2) ? FrozenNew : ThawedNew, (layer->state & 4) ? Locked : Unlocked};
    for (const Icon icon : icons) {
        // The icons are made at the first paint and shared by all layer lists. A QPixmap needs the
        // running application, so they cannot be built at program start. The Icon value is the
        // index into the array.
        static const std::array<QPixmap, IconCount> pixmaps = [] {
            std::array<QPixmap, IconCount> all;
            for (int i = 0; i < IconCount; ++i)
                all[i] = stateIcon(Icon(i));
            return all;
        }();
        const int top = rect.top() + std::max(0, (rect.height() - pixmaps[icon].height()) / 2);
        painter.drawPixmap(rect.left() + x, top, pixmaps[icon]);
        // An icon takes at least its own width: 20 pixels in a row of height 20, 16 in a row of
        // height 12.
        x += std::max(rect.height(), pixmaps[icon].width());
    }
    x += 20;
    // The added 20 pixels separate the text from the pattern, which takes the rest of the row and
    // so comes last.
    const int weightWidth = weightColumnWidth(painter) + 20;
    drawText(painter, rect, x, weightWidth, weightText(*layer), selected);
    x += weightWidth;
    drawPattern(painter, rect, x, m_arrStyles, layer->linetype);
}

CColorListBox::CColorListBox(QWidget* parent) : OwnerDrawnList(parent) {}

int CColorListBox::ColorNumberOf(const QString& text) { return norvane::tables::ColorNumberOf(text); }

void CColorListBox::drawRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    const QString text = item(row)->text();
    const int width = nameColumnWidth(painter);
    drawText(painter, rect, 0, width, text, selected);
    // The colour number is worked out from the row text at each paint, so this list needs no
    // definitions of its own.
    if (!text.startsWith(u'<'))
        drawSwatch(painter, rect, width, AciListColor(norvane::tables::ColorNumberOf(text)), selected);
}

