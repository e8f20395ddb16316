// Choice lists of the pages: combo boxes with an edit part, filled from name lists.
#include "pages/choice_list.h"

#include <QComboBox>
#include <QLineEdit>
#include <QSet>

#include <algorithm>

namespace pages {

void FillChoiceList(QComboBox* box, const QStringList& names, bool sorted)
{
    if (!box)
        return;
    QStringList entries = names;
    // The stable sort keeps names that differ only in case in their given order: b, A, a becomes
    // A, a, b.
    if (sorted)
        std::stable_sort(entries.begin(), entries.end(), [](const QString& a, const QString& b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
    box->clear();
    box->addItems(entries);
}

void PlaceChoice(QComboBox* box, QString& member)
{
    if (!box)
        return;
    const int exact = box->findText(member, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (exact >= 0) {
        box->setCurrentIndex(exact);
    } else if (!member.isEmpty()) {
        // The index is reset first, because setCurrentIndex(-1) empties the edit part and would
        // delete a text set before it.
        box->setCurrentIndex(-1);
        box->setEditText(member);
    } else if (box->count() > 0) {
        box->setCurrentIndex(0);
    }
    // The member ends up equal to the shown text, so an empty one turns into the first entry if
    // there is one.
    member = box->currentText();
}

QStringList MergeNamesIgnoringCase(const QStringList& first, const QStringList& second)
{
    // The first list is kept whole, and the first spelling wins: {Wall} with {WALL, Door, door}
    // gives Wall, Door.
    QStringList merged = first;
    QSet<QString> seen;
    for (const QString& name : first)
        seen.insert(name.toCaseFolded());
    for (const QString& name : second)
        if (!seen.contains(name.toCaseFolded())) {
            merged << name;
            seen.insert(name.toCaseFolded());
        }
    return merged;
}

void MakeUpperCase(QComboBox* box)
{
    if (box)
        MakeUpperCase(box->lineEdit());
}

void MakeUpperCase(QLineEdit* line)
{
    if (!line)
        return;
    // textEdited reports typing but not setText, so the handler doesn't call itself. The cursor is
    // put back because setText moves it to the end.
    QObject::connect(line, &QLineEdit::textEdited, line, [line](const QString& text) {
        const QString upper = text.toUpper();
        if (upper != text) {
            const int cursor = line->cursorPosition();
            line->setText(upper);
            line->setCursorPosition(cursor);
        }
    });
}

}  // namespace pages
