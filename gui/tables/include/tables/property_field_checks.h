#pragma once
// The checks the property row editor runs when the user leaves a field: colours become the
// words of the rows, element kinds are accepted or refused, numbers are refused when malformed.
// Each check is a pure function of the field's text; the editor shows the message (caption
// "Fehler !!!") and puts the focus back when it is not empty.
#include <QString>

struct FieldCheck {
    QString text;   // what the field holds afterwards
    QString error;  // the message; empty when the check passed
    bool ok() const { return error.isEmpty(); }
};

inline const QString kFieldCheckCaption = QStringLiteral("Fehler !!!");

FieldCheck CheckOldColor(const QString& text);
FieldCheck CheckNewColor(const QString& text);
// The old element kind; oldBlock receives "/*D*" or "/*X*" for the anonymous-block entries.
FieldCheck CheckOldElementKind(const QString& text, QString& oldBlock);

// The nine number fields of the editor.
enum class NumberField {
    OldTextHeight,
    OldLineweight,
    OldObjectHeight,
    OldPolyWidth,
    OldLtFactor,
    NewTextHeight,
    NewObjectHeight,
    NewPolyWidth,
    NewLtFactor,
};
FieldCheck CheckNumber(NumberField field, const QString& text);
// An entry chosen in the new-lineweight list.
FieldCheck CheckNewLineweight(const QString& entry);
