// Text and special-character table files (*.asc): UTF-16 text, two comment lines, then one row a
// line, the old text and the new text in the bracket notation of the text row editor.
#include "tables/text_table_file.h"

#include "tables/table_file_lines.h"

namespace norvane::tables {

namespace {

bool isClosingBracket(QChar c) { return c == u')' || c == u']' || c == u'}'; }

int firstClosingBracket(const QString& text, int from)
{
    for (int i = from; i < text.size(); ++i)
        if (isClosingBracket(text[i]))
            return i;
    return -1;
}

}  // namespace

// The new text begins at the first "(" that follows a closing bracket, with or without white space
// between them. In "(a) b) (c)" the bracket after "a" is followed by "b", so the search goes on
// and splits into "(a) b)" and "(c)".
void SplitTextTableLine(const QString& line, QString& oldText, QString& newText)
{
    const QString text = line.trimmed();
    int split = 0;
    int bracket = firstClosingBracket(text, 0);
    while (bracket >= 0) {
        split = bracket + 1;
        int rest = split;
        while (rest < text.size() && text[rest].isSpace())
            ++rest;
        if (rest < text.size() && text[rest] == u'(')
            break;
        // If no "(" follows any closing bracket, the split stays behind the last one, so "(a)"
        // alone gives an empty new text.
        bracket = firstClosingBracket(text, rest);
    }
    QString old = text.left(split);
    while (!old.isEmpty() && old.back().isSpace())
        old.chop(1);
    oldText = old;
    newText = text.mid(split).trimmed();
    // Rewrites the ten superscript marks in the new text only: "<Symbol Hoch 2 >" becomes "$Hoch -
    // 2$".
    for (int digit = 0; digit <= 9; ++digit)
        newText.replace(QStringLiteral("<Symbol Hoch %1 >").arg(digit),
                        QStringLiteral("$Hoch - %1$").arg(digit));
}

// A tab is the one control character below 0x20 that a line may hold. The replacement character
// marks input that could not be decoded.
bool IsMalformedTextLine(const QString& line)
{
    for (const QChar c : line)
        if ((c.unicode() < 0x20 && c != u'\t') || c == QChar::ReplacementCharacter)
            return true;
    return false;
}

// Appends to both lists without clearing them, one entry each per row, so lists of equal length
// stay in step. Malformed lines are counted and left out.
TableFileRead ReadTextTableFile(const QString& path, QStringList& oldTexts, QStringList& newTexts)
{
    TableFileRead result;
    result.opened = ReadTableFileLines(path, [&](const QString& line) {
        // A line that starts with "@" ends the table. The result still counts as opened, because
        // stopping early is no failure for ReadTableFileLines.
        if (line.startsWith(u'@'))
            return false;
        if (line.startsWith(u';'))
            return true;
        if (IsMalformedTextLine(line)) {
            ++result.skippedLines;
            return true;
        }
        QString oldText, newText;
        SplitTextTableLine(line, oldText, newText);
        oldTexts << oldText;
        newTexts << newText;
        return true;
    });
    return result;
}

bool WriteTextTableFile(const QString& path, const QStringList& oldTexts, const QStringList& newTexts)
{
    QStringList rows;
    rows.reserve(oldTexts.size());
    // One line per old text; a missing new text is written as empty. The blank between them is
    // white space that SplitTextTableLine skips on reading.
    for (qsizetype i = 0; i < oldTexts.size(); ++i)
        rows << oldTexts[i] + u' ' + newTexts.value(i);
    return WriteTableFile(path, rows);
}

}  // namespace norvane::tables
