// The pick lists with an upper list (what the analysis found) and a lower list (what the prototype
// holds): the entry selected last is the result.
#include "tables/two_list_picker.h"

#include <QAbstractButton>
#include <QListWidget>

TwoListPicker::TwoListPicker(QWidget* parent) : QDialog(parent) {}

// Must run before fillLists, OnOK and any selection, since they use the list pointers stored here.
void TwoListPicker::bindLists(QListWidget* upper, QListWidget* lower, QWidget* okButton)
{
    upper_ = upper;
    lower_ = lower;
    connect(upper, &QListWidget::itemSelectionChanged, this, [this] {
        // Clearing one list makes it report an empty selection. Without this return, that report
        // would flip m_bUpperChosen back and clear the list the user has just chosen from.
        if (upper_->selectedItems().isEmpty())
            return;
        m_bUpperChosen = true;
        lower_->clearSelection();
    });
    connect(lower, &QListWidget::itemSelectionChanged, this, [this] {
        if (lower_->selectedItems().isEmpty())
            return;
        m_bUpperChosen = false;
        upper_->clearSelection();
    });
    for (QListWidget* list : {upper, lower})
        connect(list, &QListWidget::itemDoubleClicked, this, [this] { OnOK(); });
    // A null pointer or a widget that is no button fails the cast and is left unconnected; a
    // double click still closes the dialog.
    if (auto* button = qobject_cast<QAbstractButton*>(okButton))
        connect(button, &QAbstractButton::clicked, this, [this] { OnOK(); });
}

void TwoListPicker::fillLists()
{
    upper_->clear();
    lower_->clear();
    upper_->addItems(m_arrUpperNames);
    lower_->addItems(m_arrLowerNames);
}

// Accepts with a given value and passes by OnOK, so the selection in the lists does not count.
void TwoListPicker::closeWith(const QString& value)
{
    m_strResult = value;
    accept();
}

void TwoListPicker::showEvent(QShowEvent* event)
{
    // OnInitDialog runs once, before the first display; showing the dialog again keeps its
    // contents. The flag is set first, so a nested show event cannot start it twice.
    if (!initialised_) {
        initialised_ = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

// Reads the list that was selected last. If that list is marked empty, m_strResult keeps its
// earlier value; if it merely has no selection, the result becomes empty. The dialog is accepted
// in either case.
void TwoListPicker::OnOK()
{
    auto selectedText = [](QListWidget* list) {
        const QList<QListWidgetItem*> selected = list->selectedItems();
        return selected.isEmpty() ? QString() : selected.first()->text();
    };
    if (m_bUpperChosen && !m_iUpperEmpty)
        m_strResult = selectedText(upper_);
    else if (!m_bUpperChosen && !m_iLowerEmpty)
        m_strResult = selectedText(lower_);
    accept();
}
