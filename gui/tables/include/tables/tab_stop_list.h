#pragma once
// Row lists whose lines hold tabs ("old<TAB>new"): the lines are drawn with tab stops given in
// dialog units, as the table pages lay out their columns.
#include <QList>

class QListWidget;

namespace norvane::tables {

// Sets the list's tab stops (dialog units, each multiplied by the horizontal display scale and
// cut to a whole number).
void SetListTabStops(QListWidget* list, const QList<int>& dialogUnits);

}  // namespace norvane::tables
