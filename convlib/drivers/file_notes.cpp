// The job message of what reading and saving a drawing met (file_notes.h).
#include "drivers/file_notes.h"

#include "job/job.h"

#include <QFileInfo>

// The counts in the headline come from the two lists printed below it, so 2 findings and 1 note
// give a headline and three indented lines.
QString FileNotesMessage(const ZelTheigaConversion& job, const QString& input, const QStringList& readFindings,
                         const QStringList& saveNotes)
{
    if (readFindings.isEmpty() && saveNotes.isEmpty())
        return QString();
    QString text = job.FixedText(u"%1: %2 Befunde beim Lesen, %3 Hinweise zum Speichern",
                                 u"%1: %2 findings while reading, %3 notes on saving")
                       .arg(QFileInfo(input).fileName())
                       .arg(readFindings.size())
                       .arg(saveNotes.size());
    // Findings precede notes, and the break leads each line instead of ending it, so the message
    // gets no closing line break.
    for (const QStringList* lines : {&readFindings, &saveNotes})
        for (const QString& line : *lines)
            text += QStringLiteral("\n  ") + line;
    return text;
}
