// CZel52Lista: the small list dialog that shows an analysis list (frozen, locked or switched-off
// layers, used polyline widths, used object heights).
#include "pages/czel52lista.h"

#include <QListWidget>
#include <QPushButton>

#include "widgets/control_ids.h"
#include "ui_czel52lista.h"

// Shows a list of strings in a modal dialog. ShowList is the way in: it builds the dialog on the
// stack, hands over the entries and the kind, and returns when the dialog is closed. exec fills
// the list before it opens the window, so both members must be set before that call.
CZel52Lista::CZel52Lista(QWidget* parent) : QDialog(parent), ui(new Ui::CZel52Lista)
{
    ui->setupUi(this);
    widgets::ApplyControlIds(this);
    auto* ok = findChild<QPushButton*>(QStringLiteral("1"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &QDialog::accept);
}

CZel52Lista::~CZel52Lista() = default;

// A kind outside 1 to 5 gives a null string, which fill takes as the sign to keep the title the
// form already has.
QString CZel52Lista::TitleOfKind(int kind)
{
    switch (kind) {
    case 1: return QStringLiteral("Liste der gefrorenen Layer");
    case 2: return QStringLiteral("Liste der gesperrten Layer");
    case 3: return QStringLiteral("Liste der ausgeschalteten Layer");
    case 4: return QStringLiteral("Liste der benutzten Polylinienbreiten");
    case 5: return QStringLiteral("Liste der benutzten Objekthöhen");
    default: return {};
    }
}

void CZel52Lista::fill()
{
    auto* list = findChild<QListWidget*>(QStringLiteral("1053"));
    // Emptied first, so that a second exec on the same dialog does not append to the old entries.
    list->clear();
    list->addItems(m_arrEntries);
    // Sorts as text, not by value: a width of "10.5" comes before "2.5".
    list->sortItems();
    const QString title = TitleOfKind(m_nListKind);
    if (!title.isEmpty())
        setWindowTitle(title);
    // The placeholder goes into the widget only, so m_arrEntries stays empty.
    if (list->count() == 0)
        list->addItem(QStringLiteral("< Die Liste ist leer >"));
}

int CZel52Lista::exec()
{
    fill();
    return QDialog::exec();
}

void CZel52Lista::ShowList(QWidget* parent, const QStringList& entries, int kind)
{
    CZel52Lista dialog(parent);
    dialog.m_arrEntries = entries;
    dialog.m_nListKind = kind;
    dialog.exec();
}
