// The bracket notation of the text table's rows: an old text is a kind's opening part, the bare
// text, an optional "$$font$$" and the kind's closing part; a new text one of four kinds.
#include "tables/text_notation.h"

namespace norvane::tables {

// SplitOldText addresses these entries by position, so adding, removing or moving one requires its
// order table to change as well.
const QList<TextKind>& OldTextKinds()
{
    static const QList<TextKind> kinds = {
        {kKindAnyText, u"(", u")"},
        {kKindAsciiNumber, u"($", u")"},
        {kKindUnicodeNumber, u"(\\U+", u")"},
        {u"Wortanfang", u"[", u")"},
        {u"Wortende", u"(", u"]"},
        {u"Wort", u"[", u"]"},
        {u"Texte mit der Zeichenkette", u"{", u"}"},
    };
    return kinds;
}

const QList<TextKind>& NewTextKinds()
{
    static const QList<TextKind> kinds = {
        {kKindAnyText, u"(", u")"},
        {kKindAsciiNumber, u"($", u")"},
        {kKindUnicodeNumber, u"(\\U+", u")"},
        {kKindDeleteString, u"(", u")"},
    };
    return kinds;
}

QStringList KindNames(const QList<TextKind>& kinds)
{
    QStringList names;
    for (const TextKind& kind : kinds)
        names << QString::fromUtf16(kind.name);
    return names;
}

// Takes the font out first, so that the opening and closing parts meet the bare text.
// "($65$$Symbol$$)" gives the font "Symbol" and leaves "($65)", which is the ASCII number kind
// with the text "65".
OldTextParts SplitOldText(const QString& oldText)
{
    OldTextParts parts;
    QString text = oldText;
    const qsizetype first = text.indexOf(QStringLiteral("$$"));
    if (first >= 0) {
        const qsizetype second = text.indexOf(QStringLiteral("$$"), first + 2);
        // A single "$$" without a partner is ordinary text and stays where it is.
        if (second >= 0) {
            parts.font = text.mid(first + 2, second - first - 2);
            text = text.left(first) + text.mid(second + 2);
        }
    }
    // This is the result when no kind fits: the text keeps its brackets and no kind is set.
    parts.text = text;
    if (text.size() < 2)
        return parts;
    // The order matters: "($" and "(\U+" before the plain "(".
    static const int order[] = {1, 2, 0, 3, 4, 5, 6};
    for (const int index : order) {
        const TextKind& kind = OldTextKinds()[index];
        const QString opening = QString::fromUtf16(kind.opening);
        const QString closing = QString::fromUtf16(kind.closing);
        // The text must hold both parts in full, so the length cut out below is never negative;
        // "()" gives an empty text.
        if (text.size() >= opening.size() + closing.size()
            && text.startsWith(opening, Qt::CaseInsensitive)
            && text.endsWith(closing, Qt::CaseInsensitive)) {
            parts.kind = QString::fromUtf16(kind.name);
            parts.text = text.mid(opening.size(), text.size() - opening.size() - closing.size());
            return parts;
        }
    }
    return parts;
}

// The reverse of SplitOldText: the kind "Wort" with "Haus" and the font "Arial" gives
// "[Haus$$Arial$$]". An empty text gives "()" whatever the kind and font. An unknown kind returns
// the bare text, without brackets or font.
QString ComposeOldText(const QString& kind, const QString& text, const QString& font)
{
    if (text.isEmpty())
        return QStringLiteral("()");
    const QString fontPart = font.isEmpty() ? QString() : QStringLiteral("$$") + font + QStringLiteral("$$");
    for (const TextKind& entry : OldTextKinds())
        if (kind.compare(QString::fromUtf16(entry.name), Qt::CaseInsensitive) == 0)
            return QString::fromUtf16(entry.opening) + text + fontPart + QString::fromUtf16(entry.closing);
    return text;
}

namespace {

// The text from a position without its last character; empty when nothing is left.
QString middle(const QString& text, qsizetype from)
{
    return text.size() > from ? text.mid(from, text.size() - from - 1) : QString();
}

}  // namespace

// The number prefixes are tested before the general case, which would take "($65)" as the plain
// text "$65". The last character is cut off without a look at what it is. "(\U+00E4)" gives
// "00E4".
NewTextParts SplitNewText(const QString& newText)
{
    NewTextParts parts;
    if (newText.startsWith(QStringLiteral("($"))) {
        parts = {QString::fromUtf16(kKindAsciiNumber), middle(newText, 2), QStringLiteral("($")};
    } else if (newText.startsWith(QStringLiteral("(\\U+"))) {
        // The delete mark is compared as a whole and must come before the last branch, which would
        // strip its first and last character and report it as plain text.
        parts = {QString::fromUtf16(kKindUnicodeNumber), middle(newText, 4), QStringLiteral("(\\U+")};
    } else if (newText == QString::fromUtf16(kDeleteString)) {
        parts = {QString::fromUtf16(kKindDeleteString), QStringLiteral("delete string"), QString()};
    } else {
        parts = {QString::fromUtf16(kKindAnyText),
                 newText.size() < 2 ? QString() : newText.mid(1, newText.size() - 2), QStringLiteral("(")};
    }
    return parts;
}

// Puts the brackets of the kind around the text. An empty number gives an empty string, while an
// empty plain text gives "()". The delete kind ignores the text, and an unknown kind returns it
// unchanged.
QString ComposeNewText(const QString& kind, const QString& text)
{
    auto is = [&](const char16_t* name) { return kind.compare(QString::fromUtf16(name), Qt::CaseInsensitive) == 0; };
    if (is(kKindAnyText))
        return u'(' + text + u')';
    if (is(kKindAsciiNumber))
        return text.isEmpty() ? QString() : QStringLiteral("($") + text + u')';
    if (is(kKindUnicodeNumber))
        return text.isEmpty() ? QString() : QStringLiteral("(\\U+") + text + u')';
    if (is(kKindDeleteString))
        return QString::fromUtf16(kDeleteString);
    return text;
}

}  // namespace norvane::tables
