#pragma once
// The job message of a converted drawing whose file told something on the way: the damage the
// read found (objects whose checksums fail, objects that did not decode) and what the save left
// out or converted. One short line for the drawing, then every line in full.
#include <QString>
#include <QStringList>

class ZelTheigaConversion;

// The message, or an empty text when the read found nothing and the save changed nothing.
QString FileNotesMessage(const ZelTheigaConversion& job, const QString& input, const QStringList& readFindings,
                         const QStringList& saveNotes);
