// CSimpleComboBox: an edit field with its list always open below it.
#include "widgets/simple_combo_box.h"

#include <QEvent>
#include <QLineEdit>
#include <QListView>
#include <QPainter>
#include <QStyleOptionFrame>

#include <algorithm>

CSimpleComboBox::CSimpleComboBox(QWidget* parent) : QComboBox(parent)
{
    setEditable(true);
    setInsertPolicy(QComboBox::NoInsert);
    list_ = new QListView(this);
    list_->setObjectName(QStringLiteral("qt_simple_combo_list"));
    // The list views the combo box's own model, so added entries show up without copying.
    list_->setModel(model());
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->setFocusPolicy(Qt::NoFocus);
    connect(list_, &QListView::clicked, this, [this](const QModelIndex& index) {
        // The index changes before the signals go out, so their receivers already read the new
        // entry.
        setCurrentIndex(index.row());
        emit activated(index.row());
        emit textActivated(itemText(index.row()));
    });
    // Keeps the list's mark on the current entry when it changes by key or by code; row -1 gives
    // an invalid index, which clears the mark.
    connect(this, &QComboBox::currentIndexChanged, this,
            [this](int row) { list_->setCurrentIndex(model()->index(row, modelColumn())); });
}

void CSimpleComboBox::setListRows(int rows)
{
    listRows_ = std::max(0, rows);
    list_->setVisible(listRows_ > 0);
    // Makes a surrounding layout ask for the size hints again, as they depend on the row count.
    updateGeometry();
    placeChildren();
}

int CSimpleComboBox::editHeight() const
{
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    // With a font height of 16 and a frame of 1 this gives 16 + 2 + 6 = 24 pixels.
    return std::max(fontMetrics().height(), 14) + 2 * frame + 6;
}

int CSimpleComboBox::listHeight() const
{
    if (listRows_ == 0 || !list_)
        return 0;
    // sizeHintForRow gives -1 for an empty list, so the font height steps in: at 16, with six rows
    // and a frame of 1, the list gets 18 * 6 + 2 = 110 pixels.
    const int row = std::max(list_->sizeHintForRow(0), fontMetrics().height() + 2);
    return row * listRows_ + 2 * list_->frameWidth();
}

QSize CSimpleComboBox::sizeHint() const
{
    // The 2 pixels are the gap placeChildren leaves between field and list: 24 + 110 + 2 = 136, or
    // 24 with no rows.
    return QSize(QComboBox::sizeHint().width(), editHeight() + (listRows_ ? listHeight() + 2 : 0));
}

QSize CSimpleComboBox::minimumSizeHint() const
{
    return QSize(QComboBox::minimumSizeHint().width(), editHeight() + (listRows_ ? listHeight() + 2 : 0));
}

void CSimpleComboBox::placeChildren()
{
    if (!list_)  // QComboBox's own construction sends events before the list exists
        return;
    const int frame = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, this);
    const int edit = editHeight();
    const QRect editRect(frame + 2, frame, width() - 2 * frame - 4, edit - 2 * frame);
    // event() comes here after each event, so children already in place are left alone rather than
    // moved again.
    if (QLineEdit* line = lineEdit(); line && line->geometry() != editRect)
        line->setGeometry(editRect);
    const QRect listRect(0, edit + 2, width(), std::max(0, height() - edit - 2));
    if (list_->geometry() != listRect)
        list_->setGeometry(listRect);
}

bool CSimpleComboBox::event(QEvent* event)
{
    const bool handled = QComboBox::event(event);
    // QComboBox places its edit field in its own way (beside a drop-down button) on several
    // events; the edit field goes back over the whole top row after any of them.
    placeChildren();
    return handled;
}

void CSimpleComboBox::resizeEvent(QResizeEvent* event)
{
    QComboBox::resizeEvent(event);
    placeChildren();
}

void CSimpleComboBox::paintEvent(QPaintEvent*)
{
    // Only the frame of the edit field: no drop-down button.
    QPainter painter(this);
    QStyleOptionFrame frame;
    frame.initFrom(this);
    // initFrom gives the whole widget as the rectangle, list included; the frame belongs round the
    // top row only.
    frame.rect = QRect(0, 0, width(), editHeight());
    frame.lineWidth = style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &frame, this);
    frame.midLineWidth = 0;
    frame.state |= QStyle::State_Sunken;
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &frame, &painter, this);
}
