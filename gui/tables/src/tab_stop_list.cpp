// Row lists whose lines hold tabs ("old<TAB>new"): the lines are drawn with tab stops given in
// dialog units, as the table pages lay out their columns.
#include "tables/tab_stop_list.h"

#include <QListWidget>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextOption>

#include "settings/settings_globals.h"

namespace norvane::tables {

namespace {

class TabStopDelegate : public QStyledItemDelegate {
public:
    TabStopDelegate(QListWidget* list, QList<qreal> stops) : QStyledItemDelegate(list), stops_(std::move(stops)) {}

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem opt = option;
        initStyleOption(&opt, index);
        const QString text = opt.text;
        opt.text.clear();
        const QWidget* widget = opt.widget;
        QStyle* style = widget ? widget->style() : nullptr;
        if (style)
            style->drawControl(QStyle::CE_ItemViewItem, &opt, painter, widget);
        QTextOption textOption(Qt::AlignLeft | Qt::AlignVCenter);
        QList<QTextOption::Tab> tabs;
        for (const qreal stop : stops_)
            tabs << QTextOption::Tab(stop, QTextOption::LeftTab);
        textOption.setTabs(tabs);
        textOption.setWrapMode(QTextOption::NoWrap);
        painter->save();
        painter->setPen(opt.palette.color(opt.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
        painter->drawText(QRectF(opt.rect.adjusted(3, 0, -3, 0)), text, textOption);
        painter->restore();
    }

private:
    QList<qreal> stops_;
};

}  // namespace

void SetListTabStops(QListWidget* list, const QList<int>& dialogUnits)
{
    // A dialog unit is a quarter of the font's average character width.
    const double unit = list->fontMetrics().averageCharWidth() / 4.0;
    QList<qreal> stops;
    for (const int dlu : dialogUnits)
        stops << int(dlu * DisplayScaleX) * unit;
    list->setItemDelegate(new TabStopDelegate(list, stops));
}

}  // namespace norvane::tables
