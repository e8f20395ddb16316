// The colour and layer table page: the program-wide colour table (old colour 1..255 to a new one)
// and layer table (renames "old<TAB>--><TAB>new"), edited in place.
#include "tables/pchangecolorsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>

#include "platform/messages.h"
#include "tables/aci_display_palette.h"
#include "widgets/control_ids.h"
#include "tables/manual_topics.h"
#include "tables/tab_stop_list.h"
#include "ui_pchangecolorsdlg.h"

using namespace norvane::tables;

namespace {

// Lets the user edit a colour table and a list of layer renames, writing each edit straight into
// m_colours and m_layers. initPage fills the widgets from both tables, and after that the handlers
// connected in setup carry the changes. A pair row holds only the old number, and
// PColorConvListBox looks up the target while painting, so setup hands it the table first. The
// number fields and the two colour lists follow each other through m_uOldColor and m_uNewColor,
// with exchange and selectByNumber in between. For layers the list widget leads, and
// StoreLayerTable copies its rows back after a change.
const QString kSeparator = QString::fromUtf16(settings::kLayerTableSeparator);

}  // namespace

QString PColorsListBox::ColorText(int number)
{
    static const struct {
        int number;
        const char* name;
    } names[] = {{0, "VONBLOCK"}, {1, "rot"},     {2, "gelb"},  {3, "grün"},       {4, "cyan"},
                 {5, "blau"},     {6, "magenta"}, {7, "weiss"}, {256, "VONLAYER"}};
    // A number outside the table is shown bare: 3 becomes "3 (grün)", while 8 stays "8".
    for (const auto& entry : names)
        if (entry.number == number)
            return QString::number(number) + QStringLiteral(" (") + QString::fromUtf8(entry.name) + u')';
    return QString::number(number);
}

// The row text stays a bare number because drawRow, selectByNumber and the handlers parse or
// compare it; the colour word is added only while painting.
void PColorsListBox::AddColor(int number) { addItem(QString::number(number)); }

// Returns the position after the swatch, not after the text, so a caller that draws more on the
// row has to skip the text itself.
int PColorsListBox::drawColor(QPainter& painter, const QRect& rect, int x, int number, bool selected)
{
    x += drawSwatch(painter, rect, x, AciDisplayColor(number), selected);
    drawText(painter, rect, x, rect.width(), ColorText(number), selected);
    return x;
}

void PColorsListBox::drawRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    drawColor(painter, rect, 0, item(row)->text().toInt(), selected);
}

void PColorConvListBox::drawRow(QPainter& painter, const QRect& rect, int row, bool selected)
{
    const int old = item(row)->text().toInt();
    // The 75 leaves room for the old colour's text, which the returned position does not include.
    int x = drawColor(painter, rect, 0, old, selected) + 75;
    const QString arrow = QStringLiteral(" ---> ");
    drawText(painter, rect, x, rect.width(), arrow, selected);
    x += QFontMetrics(painter.font()).horizontalAdvance(arrow);
    // The target is read at each repaint, so a changed entry needs no new row text. Without a
    // table, or with a number outside it, the target is -1, the value that also marks an unset
    // entry.
    const int target = m_pTable && old >= 0 && old < int(m_pTable->size()) ? (*m_pTable)[old] : -1;
    drawColor(painter, rect, x, target, selected);
}

PChangeColorsDlg::PChangeColorsDlg(QWidget* parent)
    : PChangeColorsDlg(settings::programOptions().colourTable, settings::programOptions().layerTable, parent)
{
}

PChangeColorsDlg::PChangeColorsDlg(settings::ColourTable& colours, QStringList& layers, QWidget* parent)
    : PropertyPage(QStringLiteral("Farben und Layer"), parent), m_colours(colours), m_layers(layers),
      ui_(std::make_unique<Ui::PChangeColorsDlg>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    setup();
}

PChangeColorsDlg::~PChangeColorsDlg() = default;

void PChangeColorsDlg::setup()
{
    ui_->c1083->m_pTable = &m_colours;
    connect(ui_->c1081, &QListWidget::itemSelectionChanged, this, [this] { OnColorSelected(true); });
    connect(ui_->c1082, &QListWidget::itemSelectionChanged, this, [this] { OnColorSelected(false); });
    // The handler uses the member and not the field's text, so m_uOldColor must be set before the
    // field changes. selectByNumber blocks the list's signals, which keeps this from looping back
    // through OnColorSelected.
    connect(ui_->c1089, &QLineEdit::textChanged, this, [this] { selectByNumber(ui_->c1081, m_uOldColor); });
    connect(ui_->c1090, &QLineEdit::textChanged, this, [this] { selectByNumber(ui_->c1082, m_uNewColor); });
    connect(ui_->c1010, &QPushButton::clicked, this, &PChangeColorsDlg::OnInsertColor);
    connect(ui_->c1005, &QPushButton::clicked, this, &PChangeColorsDlg::OnDeleteColor);
    connect(ui_->c1056, &QCheckBox::clicked, this, &PChangeColorsDlg::OnOnlyUsed);
    connect(ui_->c1064, &QListWidget::itemSelectionChanged, this, &PChangeColorsDlg::OnLayerSelected);
    connect(ui_->c1011, &QPushButton::clicked, this, &PChangeColorsDlg::OnInsertLayer);
    connect(ui_->c1012, &QPushButton::clicked, this, &PChangeColorsDlg::OnChangeLayer);
    connect(ui_->c1013, &QPushButton::clicked, this, &PChangeColorsDlg::OnDeleteLayer);
    connect(ui_->c1014, &QPushButton::clicked, this, &PChangeColorsDlg::OnDeleteAllLayers);
    connect(ui_->c1020, &QPushButton::clicked, this, [this] { OpenManualTopic(this, 9999444, false); });
}

bool PChangeColorsDlg::exchange(bool toMembers)
{
    if (toMembers) {
        // The hidden fields hold numbers 0..256; others keep the member.
        bool ok = false;
        const unsigned oldColor = ui_->c1089->text().toUInt(&ok);
        if (ok && oldColor <= 256)
            m_uOldColor = oldColor;
        const unsigned newColor = ui_->c1090->text().toUInt(&ok);
        if (ok && newColor <= 256)
            m_uNewColor = newColor;
        return true;
    }
    // setText sends textChanged only when the text differs; the handlers from setup then move the
    // list selections to the members' numbers.
    ui_->c1089->setText(QString::number(m_uOldColor));
    ui_->c1090->setText(QString::number(m_uNewColor));
    return true;
}

// Expects empty widgets: c1060, c1061, c1082 and c1064 are appended to without being cleared
// first.
void PChangeColorsDlg::initPage()
{
    // Switched off before the fill, because FillPairList turns c1005 on again when the table holds
    // a pair.
    ui_->c1005->setEnabled(false);
    ui_->c1013->setEnabled(false);
    ui_->c1012->setEnabled(false);
    ui_->c1060->addItems(m_arrDefinedLayers);
    ui_->c1061->addItems(m_arrDefinedLayers);
    ui_->c1061->model()->sort(0);
    // Adding entries to an empty combo box makes the first one current, so the index is reset to
    // start without a choice.
    ui_->c1060->setCurrentIndex(-1);
    ui_->c1061->setCurrentIndex(-1);
    exchange(false);
    // Has to precede FillOldColors, which reads it as its filter.
    m_bOnlyUsed = false;
    for (int n = m_iFirstColor; n <= m_iLastColor; ++n)
        ui_->c1082->AddColor(n);
    FillOldColors();
    FillPairList();
    ui_->c1081->setCurrentRow(0);
    ui_->c1082->setCurrentRow(0);
    OnColorSelected(true);
    OnColorSelected(false);
    SetListTabStops(ui_->c1064, {75, 90});
    ui_->c1064->addItems(m_layers);
    ui_->c1001->setValue(0);
    EnableLayerControls();
}

// Rows are added in ascending order, which selectByNumber relies on.
void PChangeColorsDlg::FillOldColors()
{
    ui_->c1081->clear();
    for (int n = m_iFirstColor; n <= m_iLastColor; ++n)
        if (!m_bOnlyUsed || m_usedColors[n])
            ui_->c1081->AddColor(n);
}

// Rebuilds all rows, so pairs stand in order of the old number and a replaced target leaves no
// second row. An entry of -1 means the old colour has no target. This method only ever enables
// c1005; OnDeleteColor disables it when the last row goes.
void PChangeColorsDlg::FillPairList()
{
    ui_->c1083->clear();
    for (int n = m_iFirstColor; n <= m_iLastColor; ++n)
        if (m_colours[n] != -1) {
            ui_->c1083->AddColor(n);
            ui_->c1005->setEnabled(true);
        }
}

void PChangeColorsDlg::EnableLayerControls()
{
    // The casts give the braced list a single element type. The enabling ignores the selection, so
    // OnChangeLayer and OnDeleteLayer check for a selected row themselves.
    for (QWidget* w : {static_cast<QWidget*>(ui_->c1521), static_cast<QWidget*>(ui_->c1522),
                       static_cast<QWidget*>(ui_->c1523), static_cast<QWidget*>(ui_->c1060),
                       static_cast<QWidget*>(ui_->c1061), static_cast<QWidget*>(ui_->c1011),
                       static_cast<QWidget*>(ui_->c1012), static_cast<QWidget*>(ui_->c1013),
                       static_cast<QWidget*>(ui_->c1014), static_cast<QWidget*>(ui_->c1064)})
        w->setEnabled(true);
    ui_->c1001->hide();
    ui_->c1228->hide();
    ui_->c1174->hide();
    ui_->c1056->setChecked(m_bOnlyUsed);
}

// Rebuilds m_layers in row order. It has to run after each change to the rows of c1064, since the
// duplicate tests in OnInsertLayer and OnChangeLayer read m_layers and not the widget.
void PChangeColorsDlg::StoreLayerTable()
{
    m_layers.clear();
    for (int i = 0; i < ui_->c1064->count(); ++i)
        m_layers << ui_->c1064->item(i)->text();
}

QString PChangeColorsDlg::LayerRowOldName(const QString& row)
{
    // A result of -1 means no separator and 0 means nothing before it; both count as no name. With
    // "WALL" in front the separator is found at 4, and left(4) returns the name.
    const qsizetype at = row.indexOf(kSeparator);
    return at <= 0 ? QString() : row.left(at);
}

QString PChangeColorsDlg::LayerRowNewName(const QString& row)
{
    const qsizetype at = row.indexOf(kSeparator);
    return at <= 0 ? QString() : row.mid(at + kSeparator.size());
}

void PChangeColorsDlg::selectByNumber(QListWidget* list, unsigned number)
{
    const QString digits = QString::number(number);
    const QSignalBlocker block(list);
    // Matches by prefix and takes the first hit. Ascending rows put the exact number ahead of
    // longer ones, so 2 finds row 2 before row 20.
    for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->text().startsWith(digits)) {
            list->setCurrentRow(i);
            return;
        }
    list->clearSelection();
    list->setCurrentRow(-1);
}

void PChangeColorsDlg::OnColorSelected(bool oldList)
{
    QListWidget* list = oldList ? static_cast<QListWidget*>(ui_->c1081) : static_cast<QListWidget*>(ui_->c1082);
    const QList<QListWidgetItem*> selected = list->selectedItems();
    // An empty selection, as after clearing the list, keeps the last number, so OnOnlyUsed can
    // select it again after the refill.
    if (selected.isEmpty())
        return;
    (oldList ? m_uOldColor : m_uNewColor) = selected.first()->text().toUInt();
    // Comes after the member is set, because exchange writes both fields from the members.
    exchange(false);
}

void PChangeColorsDlg::OnInsertColor()
{
    const QList<QListWidgetItem*> oldSelected = ui_->c1081->selectedItems();
    const QList<QListWidgetItem*> newSelected = ui_->c1082->selectedItems();
    if (oldSelected.isEmpty() || newSelected.isEmpty())
        return;
    ui_->c1081->scrollToItem(oldSelected.first(), QAbstractItemView::PositionAtTop);
    ui_->c1082->scrollToItem(newSelected.first(), QAbstractItemView::PositionAtTop);
    // A colour is not mapped to itself; an existing entry for it stays as it is.
    if (oldSelected.first()->text() == newSelected.first()->text())
        return;
    // An old colour has one target, so inserting 1 to 5 and then 1 to 6 leaves m_colours[1] at 6.
    const int old = oldSelected.first()->text().toInt();
    if (old >= 0 && old <= m_iLastColor)
        m_colours[old] = newSelected.first()->text().toInt();
    FillPairList();
}

void PChangeColorsDlg::OnDeleteColor()
{
    const QList<QListWidgetItem*> selected = ui_->c1083->selectedItems();
    if (selected.isEmpty())
        return;
    // The number is read before the delete, because the text belongs to the item. Deleting a
    // QListWidgetItem also takes it out of its list.
    const int old = selected.first()->text().toInt();
    delete selected.first();
    if (old >= 0 && old <= m_iLastColor)
        m_colours[old] = -1;
    if (ui_->c1083->count() == 0)
        ui_->c1005->setEnabled(false);
}

void PChangeColorsDlg::OnOnlyUsed()
{
    // The member decides the state, and EnableLayerControls then sets the check box to match it.
    m_bOnlyUsed = !m_bOnlyUsed;
    EnableLayerControls();
    bool anyUsed = false;
    for (int n = m_iFirstColor; n <= m_iLastColor && !anyUsed; ++n)
        anyUsed = m_usedColors[n];
    // With no used colour recorded, a filtered list would be empty, so the user gets a message and
    // the list is not refilled.
    if (!anyUsed) {
        platform::showMessage(QStringLiteral("Dateien wurden noch nicht analysiert!"));
        return;
    }
    exchange(true);
    FillOldColors();
    selectByNumber(ui_->c1081, m_uOldColor);
}

void PChangeColorsDlg::OnLayerSelected()
{
    ui_->c1013->setEnabled(true);
    ui_->c1012->setEnabled(true);
    const QList<QListWidgetItem*> selected = ui_->c1064->selectedItems();
    if (selected.isEmpty())
        return;
    // Both halves of the row go into the combo boxes, where OnChangeLayer picks them up.
    ui_->c1060->setCurrentText(LayerRowOldName(selected.first()->text()));
    ui_->c1061->setCurrentText(LayerRowNewName(selected.first()->text()));
}

void PChangeColorsDlg::OnInsertLayer()
{
    const QString oldName = ui_->c1060->currentText().trimmed();
    const QString newName = ui_->c1061->currentText().trimmed();
    if (oldName.isEmpty()) {
        ui_->c1060->setFocus();
        return;
    }
    if (newName.isEmpty()) {
        ui_->c1061->setFocus();
        return;
    }
    if (oldName == newName)
        ui_->c1061->setFocus();
    const QString row = oldName + kSeparator + newName;
    bool duplicate = false;
    // Only the new name has to be unique, and case is ignored: with a row leading to "WALL",
    // another old name leading to "wall" is refused. Rows without a readable new name are skipped.
    for (const QString& existing : std::as_const(m_layers)) {
        const QString target = LayerRowNewName(existing);
        if (!target.isEmpty() && target.compare(newName, Qt::CaseInsensitive) == 0) {
            duplicate = true;
            break;
        }
    }
    if (duplicate) {
        platform::showMessage(QStringLiteral("Der Layername wurde in der Umwandlungstabelle bereits benutzt!"));
    } else {
        ui_->c1064->addItem(row);
        StoreLayerTable();
        ui_->c1060->setCurrentText(QString());
        ui_->c1061->setCurrentText(QString());
    }
    // Either branch leaves at least one row in the table, so the buttons that act on rows are
    // switched on.
    for (QPushButton* b : {ui_->c1013, ui_->c1014, ui_->c1012})
        b->setEnabled(true);
}

void PChangeColorsDlg::OnChangeLayer()
{
    const QList<QListWidgetItem*> selected = ui_->c1064->selectedItems();
    if (selected.isEmpty())
        return;
    const QString oldName = ui_->c1060->currentText().trimmed();
    const QString newName = ui_->c1061->currentText().trimmed();
    if (oldName.isEmpty() || newName.isEmpty() || oldName == newName)
        ui_->c1061->setFocus();
    const QString row = oldName + kSeparator + newName;
    // Compares the whole row with its case, unlike the insert test, so changing only the case of a
    // name is accepted while an identical row is left alone.
    if (m_layers.contains(row))
        return;
    selected.first()->setText(row);
    StoreLayerTable();
}

void PChangeColorsDlg::OnDeleteLayer()
{
    const QList<QListWidgetItem*> selected = ui_->c1064->selectedItems();
    if (selected.isEmpty())
        return;
    delete selected.first();
    // Follows the delete, because removing a selected row can call OnLayerSelected, which enables
    // c1012 and c1013.
    if (ui_->c1064->count() == 0)
        for (QPushButton* b : {ui_->c1013, ui_->c1014, ui_->c1012})
            b->setEnabled(false);
    StoreLayerTable();
}

void PChangeColorsDlg::OnDeleteAllLayers()
{
    ui_->c1064->clear();
    // Clearing a list with a selected row can call OnLayerSelected too, so the buttons are
    // disabled afterwards.
    for (QPushButton* b : {ui_->c1013, ui_->c1014, ui_->c1012})
        b->setEnabled(false);
    StoreLayerTable();
}
