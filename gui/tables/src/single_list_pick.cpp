// The list of a one-list pick dialog: selection and double click.
#include "tables/single_list_pick.h"

#include <QDialog>
#include <QListWidget>

// The result is held by reference, so it must live as long as the dialog, whose destruction ends
// both connections. Clearing the selection keeps the last picked text. A double click stores its
// item before it calls done.
void BindSingleListPick(QDialog* dialog, QListWidget* list, QString& result, std::function<void()> done)
{
    QObject::connect(list, &QListWidget::itemSelectionChanged, dialog, [list, &result] {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        if (!selected.isEmpty())
            result = selected.first()->text();
    });
    QObject::connect(list, &QListWidget::itemDoubleClicked, dialog,
                     [&result, done = std::move(done)](QListWidgetItem* item) {
                         result = item->text();
                         done();
                     });
}
