#pragma once
// Choice lists of the pages: combo boxes with an edit part, filled from name lists.
#include <QString>
#include <QStringList>

class QComboBox;
class QLineEdit;

namespace pages {

// Empties the list and adds the names; a sorted list orders them as the control would
// (without regard to case), an unsorted one keeps the given order. Duplicates stay.
void FillChoiceList(QComboBox* box, const QStringList& names, bool sorted);

// Places a stored choice: selects the entry that equals it exactly; else writes a non-empty
// text unchanged into the edit part; else selects the first entry. The text now shown is read
// back into the member, so an empty choice becomes the first entry (or stays empty when the
// list is empty).
void PlaceChoice(QComboBox* box, QString& member);

// The names of the first list, then those of the second that the first does not hold,
// compared without regard to case.
QStringList MergeNamesIgnoringCase(const QStringList& first, const QStringList& second);

// Makes the edit part show and keep what is typed in capitals.
void MakeUpperCase(QComboBox* box);
void MakeUpperCase(QLineEdit* field);

}  // namespace pages
