#pragma once
// The list of a one-list pick dialog: the selected line is the result, a double click takes the
// line and closes the dialog.
#include <QString>

#include <functional>

class QDialog;
class QListWidget;

// Keeps result on the list's selected line; a double click sets it to the clicked line and
// calls done (the dialog's OK).
void BindSingleListPick(QDialog* dialog, QListWidget* list, QString& result, std::function<void()> done);
