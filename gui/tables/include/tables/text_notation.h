// The bracket notation of the text table's rows: an old text is a kind's opening part, the bare
// text, an optional "$$font$$" and the kind's closing part; a new text one of four kinds.
#pragma once

#include <QString>
#include <QStringList>

namespace norvane::tables {

// The kinds of old texts in the order of the editor's combo, with their bracket parts.
struct TextKind {
    const char16_t* name;
    const char16_t* opening;
    const char16_t* closing;
};
const QList<TextKind>& OldTextKinds();
const QList<TextKind>& NewTextKinds();
QStringList KindNames(const QList<TextKind>& kinds);

// An old text split into its parts. A text that is none of the kinds leaves kind empty (the
// editor keeps the kind it showed).
struct OldTextParts {
    QString kind;
    QString text;
    QString font;
};
OldTextParts SplitOldText(const QString& oldText);
// The old text of a kind, a bare text and a font; "()" for an empty bare text, the text itself
// when the kind is none of the seven.
QString ComposeOldText(const QString& kind, const QString& text, const QString& font);

struct NewTextParts {
    QString kind;
    QString text;
    QString opening;  // the left bracket label ("(" stays unchanged for "Zeichenkette löschen")
};
NewTextParts SplitNewText(const QString& newText);
QString ComposeNewText(const QString& kind, const QString& text);

inline constexpr char16_t kKindAnyText[] = u"Beliebige Zeichenkette";
inline constexpr char16_t kKindAsciiNumber[] = u"ASCII-Nummer";
inline constexpr char16_t kKindUnicodeNumber[] = u"UNICODE-Nummer";
inline constexpr char16_t kKindDeleteString[] = u"Zeichenkette löschen";
inline constexpr char16_t kDeleteString[] = u"(delete string)";

}  // namespace norvane::tables
