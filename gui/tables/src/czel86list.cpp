// The general pick list of the row editors: a sorted list, an unsorted list, or a table of one
// Unicode range at a time.
#include "tables/czel86list.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <cmath>

#include "helpers/fonts.h"
#include "settings/settings_globals.h"
#include "widgets/control_ids.h"
#include "ui_czel86list.h"

namespace {

// The order is tied to the form: entry i belongs to the button numbered 1010 + i, so Greek, at
// index 1, is button 1011. The bounds are texts searched for inside the items, not numeric code
// points, so they must be spelled as the items spell them.
const CZel86List::Range kRanges[CZel86List::kRangeCount] = {
    {u"\\U+00A1", u"\\U+00FF", u"ASCII 2"},     {u"\\U+0386", u"\\U+03F3", u"Greek"},
    {u"\\U+05D0", u"\\U+05F4", u"Hebrew"},      {u"\\U+2010", u"\\U+2046", u"Punctuation"},
    {u"\\U+2070", u"\\U+209C", u"Subscribed"},  {u"\\U+20A0", u"\\U+20AC", u"Currency"},
    {u"\\U+2153", u"\\U+216F", u"Numbers"},     {u"\\U+2190", u"\\U+21EA", u"Arrows"},
    {u"\\U+2200", u"\\U+22F1", u" Math Signs"}, {u"\\U+2300", u"\\U+237A", u"Tech Signs"},
    {u"\\U+2600", u"\\U+277F", u"Misc"},        {u"\\U+2780", u"\\U+27BE", u"Dingbats"},
};

struct ModeTitle {
    int mode;
    const char16_t* title;
};
// Searched by the mode value and not by position, so gaps such as the one between 18 and 31 do no
// harm.
const ModeTitle kTitles[] = {
    {0, u"Liste"},
    {1, u"Liste der benutzten Layer"},
    {2, u"Liste der definierten Layer"},
    {3, u"Liste der benutzten Linientypen"},
    {4, u"Liste der definierten Linientypen"},
    {5, u"Liste der benutzten Farben"},
    {6, u"Liste der definierten Farben"},
    {7, u"Liste der benutzten Textstile"},
    {8, u"Liste der definierten Textstile"},
    {9, u"Liste der benutzten Blocknamen"},
    {10, u"Liste der definierten Blocknamen"},
    {11, u"Liste der möglichen Objektarten"},
    {12, u"Liste der möglichen Operationen"},
    {13, u"Liste der benutzten Texthöhen"},
    {14, u"Liste der benutzten Texthöhen"},
    {15, u"Liste der benutzten Objekthöhen"},
    {16, u"Liste der benutzten Objekthöhen"},
    {17, u"Liste der benutzten Polylinienbreiten"},
    {18, u"Liste der benutzten Polylinienbreiten"},
    {31, u"Liste der benutzten Strichstärken"},
    {51, u"Liste der Texte"},
    {52, u"Liste der Zahlen"},
    {53, u"Liste der Sonderzeichen"},
    {61, u"Volle UNICODE Liste"},
    {62, u"Ausgewählte UNICODE-Zeichen"},
    {63, u"Volle ASCII Liste (Windows)"},
    {64, u"AutoCAD-Sonderzeichen"},
};

}  // namespace

CZel86List::CZel86List(QWidget* parent) : QDialog(parent), ui_(std::make_unique<Ui::CZel86List>())
{
    ui_->setupUi(this);
    widgets::ApplyControlIds(this);
    for (int i = 0; i < kRangeCount; ++i) {
        // findChild goes by object name, here the number as text. The form needs one button for
        // each range, because the pointer is used without a test.
        auto* button = findChild<QPushButton*>(QString::number(1010 + i));
        connect(button, &QPushButton::clicked, this, [this, i] {
            m_iRange = i;
            FillLists();
        });
    }
    // The range table c1109 is left out here; its pick is read on OK or on a double click.
    for (QListWidget* list : {ui_->c1108, ui_->c11109})
        connect(list, &QListWidget::itemSelectionChanged, this, &CZel86List::OnSelectionChanged);
    for (QListWidget* list : {ui_->c1108, ui_->c11109, ui_->c1109})
        connect(list, &QListWidget::itemDoubleClicked, this, &CZel86List::OnDoubleClicked);
    connect(ui_->c1054, &QCheckBox::clicked, this, &CZel86List::OnAsNumber);
    connect(ui_->c1, &QPushButton::clicked, this, &CZel86List::OnOK);
    connect(ui_->c2, &QPushButton::clicked, this, &CZel86List::reject);
}

CZel86List::~CZel86List() = default;

QString CZel86List::TitleOfMode(int mode)
{
    for (const ModeTitle& entry : kTitles)
        if (entry.mode == mode)
            return QString::fromUtf16(entry.title);
    return QStringLiteral("Liste");
}

// An index outside the table is clamped: -1 gives the first range and kRangeCount gives the last.
const CZel86List::Range& CZel86List::RangeAt(int index) { return kRanges[qBound(0, index, kRangeCount - 1)]; }

// Walks through the items once and keeps those from the one containing the first bound to the one
// containing the last, both included. The items must therefore be in range order. If the last
// bound never turns up, everything after the first is kept.
QStringList CZel86List::ItemsOfRange(const QStringList& items, int range)
{
    const QString first = QString::fromUtf16(RangeAt(range).first);
    const QString last = QString::fromUtf16(RangeAt(range).last);
    QStringList shown;
    bool open = false;
    for (const QString& item : items) {
        const bool hasFirst = item.contains(first);
        const bool hasLast = item.contains(last);
        if (hasFirst || open)
            shown << item;
        // The last bound is tested first, so an item containing both bounds is shown by itself and
        // does not leave the range open.
        if (hasLast)
            open = false;
        else if (hasFirst)
            open = true;
    }
    return shown;
}

// Follows the same precedence as the visibility set in OnInitDialog: m_bSortedList wins over
// m_bUnicodeTable.
QListWidget* CZel86List::shownList() const
{
    if (m_bSortedList)
        return ui_->c1108;
    return m_bUnicodeTable ? ui_->c1109 : ui_->c11109;
}

// Callers set the mode, items and flags after construction, so the set-up waits for the first
// show. The flag keeps later show events from repeating it.
void CZel86List::showEvent(QShowEvent* event)
{
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CZel86List::OnInitDialog()
{
    const bool unicode = !m_bSortedList && m_bUnicodeTable;
    ui_->c1108->setVisible(m_bSortedList);
    ui_->c1109->setVisible(unicode);
    ui_->c11109->setVisible(!m_bSortedList && !m_bUnicodeTable);
    ui_->c1028->setVisible(unicode);
    ui_->c1054->setVisible(unicode);
    for (int i = 0; i < kRangeCount; ++i)
        findChild<QPushButton*>(QString::number(1010 + i))->setVisible(unicode);

    QFont font;
    if (unicode) {
        // Sizes are scaled and rounded to whole numbers: at a scale of 1.5 in both directions, 18
        // becomes 27 and 7 becomes 11.
        CreateDialogFont(font, int(std::lround(18 * DisplayScaleX)), int(std::lround(7 * DisplayScaleY)), 400, 0,
                         QStringLiteral("Arial Unicode MS"));
        ui_->c1109->setFont(font);
        m_iMode = 0;
    } else {
        CreateDialogFont(font, int(std::lround(15 * DisplayScaleX)), int(std::lround(6 * DisplayScaleY)), 400, 0,
                         QStringLiteral("Arial Unicode MS"));
        ui_->c1108->setFont(font);
        ui_->c11109->setFont(font);
    }
    setWindowTitle(TitleOfMode(m_iMode));
    FillLists();
    adjustSize();
}

void CZel86List::FillLists()
{
    // setChecked does not emit clicked, the signal OnAsNumber is connected to, so OnAsNumber can
    // call this method without being entered again.
    ui_->c1054->setChecked(m_bAsNumber);
    ui_->c1108->clear();
    ui_->c11109->clear();
    ui_->c1109->clear();
    ui_->c1028->setText(QStringLiteral("Unicode Tabelle: %1 (Font Arial Unicode MS)")
                            .arg(QString::fromUtf16(RangeAt(m_iRange).name)));
    if (m_bSortedList)
        ui_->c1108->addItems(m_arrItems);
    else if (m_bUnicodeTable)
        ui_->c1109->addItems(ItemsOfRange(m_arrItems, m_iRange));
    else
        ui_->c11109->addItems(m_arrItems);
}

// Keeps the result up to date while the user moves through the list; clearing the selection leaves
// the last text in place. A cancelled dialog can therefore hold a changed m_strResult, and callers
// have to check for Accepted first.
void CZel86List::OnSelectionChanged()
{
    auto* list = qobject_cast<QListWidget*>(sender());
    if (list && list->currentItem() && list->currentItem()->isSelected())
        m_strResult = list->currentItem()->text();
}

void CZel86List::OnDoubleClicked(QListWidgetItem* item)
{
    if (item)
        m_strResult = item->text();
    accept();
}

// Without a selection the dialog is still accepted, and m_strResult keeps whatever it held before.
void CZel86List::OnOK()
{
    QListWidget* list = shownList();
    const QList<QListWidgetItem*> selected = list->selectedItems();
    if (!selected.isEmpty())
        m_strResult = selected.first()->text();
    accept();
}

void CZel86List::OnAsNumber()
{
    m_bAsNumber = ui_->c1054->isChecked();
    // Refilling clears the table and with it the current row, so the row is saved first and set
    // again afterwards. It is -1 when there was none, which the test below excludes. The entries
    // themselves do not depend on the check box; the caller reads m_bAsNumber after the dialog
    // closes.
    const int row = ui_->c1109->currentRow();
    FillLists();
    if (row >= 0 && row < ui_->c1109->count())
        ui_->c1109->setCurrentRow(row);
}
