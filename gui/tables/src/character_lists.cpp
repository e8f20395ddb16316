// What the text row editor offers in its pick lists.
#include "tables/character_lists.h"

#include <QDir>

#include "helpers/text_files.h"
#include "tables/text_notation.h"
#include "tables/text_table_file.h"

namespace norvane::tables {

namespace {

// A list's file name and the opening part its rows must begin with.
struct ListFile {
    const char16_t* name;
    const char16_t* opening;
};

// The enum value is the index, so the rows must keep the order of CharacterList.
const ListFile& listFile(CharacterList list)
{
    static const ListFile files[] = {
        {u"win_g.cas", u"($"},
        {u"acad_g.cas", u"("},
        {u"unicode_g.cas", u"(\\U+"},
    };
    return files[int(list)];
}

// toUInt already refuses empty, overflowing and non-numeric text; the extra tests exclude signs
// and blanks, which the conversion may tolerate.
bool isDigits(const QString& text, int base)
{
    bool ok = false;
    text.toUInt(&ok, base);
    return ok && !text.startsWith(u'+') && !text.startsWith(u'-') && !text.contains(u' ');
}

// The code of a list line's bracket group, or an empty text when the line has none.
QString groupCode(CharacterList list, const QString& line)
{
    // The group must open the line. For the Windows list "($65) A" yields "65"; the Unicode list
    // also demands capital hex digits, while the AutoCAD list takes any text up to the bracket. An
    // empty group counts as none.
    const QString opening = QString::fromUtf16(listFile(list).opening);
    if (!line.startsWith(opening))
        return QString();
    const qsizetype close = line.indexOf(u')', opening.size());
    if (close < 0)
        return QString();
    const QString code = line.mid(opening.size(), close - opening.size());
    switch (list) {
    case CharacterList::Windows:
        return isDigits(code, 10) ? code : QString();
    case CharacterList::Unicode:
        return isDigits(code, 16) && code == code.toUpper() ? code : QString();
    case CharacterList::AutoCad:
        return code;
    }
    return QString();
}

// The text between an opening part and the next ")" behind it.
QString between(const QString& line, const QString& opening)
{
    // Without a closing bracket the rest of the line is taken.
    const qsizetype start = line.indexOf(opening);
    if (start < 0)
        return QString();
    const qsizetype from = start + opening.size();
    const qsizetype close = line.indexOf(u')', from);
    return close < 0 ? line.mid(from) : line.mid(from, close - from);
}

}  // namespace

QString CharacterListPath(const QString& programFolder, CharacterList list)
{
    return QDir(programFolder).filePath(QStringLiteral("RV-Text-Files/GERMAN/") + QString::fromUtf16(listFile(list).name));
}

// Lines not beginning with "(" are passed over silently; those that do but hold control characters
// or no usable code are counted in malformed. An unopened file gives an empty list and a count of
// 0, so only opened tells it from a file without entries.
QStringList ReadCharacterList(const QString& path, CharacterList list, int* malformed, bool* opened)
{
    QStringList entries;
    int bad = 0;
    CUnicodeLineReader reader;
    reader.Open(path);
    if (opened)
        *opened = reader.m_iOpen != 0;
    QString line;
    while (reader.m_iOpen && reader.ReadLine(line)) {
        if (!line.startsWith(u'('))
            continue;
        if (IsMalformedTextLine(line) || groupCode(list, line).isEmpty()) {
            ++bad;
            continue;
        }
        entries << line;
    }
    reader.Close();
    if (malformed)
        *malformed = bad;
    return entries;
}

CharacterPick PickFromCharacterList(CharacterList list, const QString& line, bool asNumber)
{
    // The code is searched only up to the first closing bracket, so the text behind it cannot be
    // mistaken for a group. The Unicode character is taken from the whole line instead, since it
    // stands at the end: "(\U+00E4) ä" gives "00E4" as number, else "ä".
    const qsizetype close = line.indexOf(u')');
    const QString cut = close < 0 ? line : line.left(close + 1);
    switch (list) {
    case CharacterList::Windows:
        return {QString::fromUtf16(kKindAsciiNumber), between(cut, QStringLiteral("($"))};
    case CharacterList::AutoCad:
        return {QString::fromUtf16(kKindAnyText), between(cut, QStringLiteral("("))};
    case CharacterList::Unicode:
        if (asNumber)
            return {QString::fromUtf16(kKindUnicodeNumber), between(cut, QStringLiteral("(\\U+"))};
        // The character is the line's last one (a pair of surrogates counts as one).
        if (line.size() >= 2 && line.back().isLowSurrogate() && line[line.size() - 2].isHighSurrogate())
            return {QString::fromUtf16(kKindAnyText), line.right(2)};
        return {QString::fromUtf16(kKindAnyText), line.right(1)};
    }
    return {};
}

// The second character decides: a digit there makes the line a number. Each line goes to exactly
// one of the two settings of numbers, and one-character lines count as text.
QStringList ReadAnalysisTexts(const QString& path, bool numbers)
{
    QStringList lines;
    CUnicodeLineReader reader;
    reader.Open(path);
    QString line;
    while (reader.m_iOpen && reader.ReadLine(line)) {
        if (line.isEmpty())
            continue;
        const bool isNumber = line.size() > 1 && line[1] >= u'0' && line[1] <= u'9';
        if (isNumber == numbers)
            lines << line;
    }
    reader.Close();
    return lines;
}

// Drops the first and the last character unchecked: "(65)" becomes "65".
QString AnalysisPickText(const QString& line)
{
    return line.size() < 2 ? QString() : line.mid(1, line.size() - 2);
}

// Takes the set numbers CodeSetOfName returns; any other number, including its 0 for an unknown
// name, gives an empty list.
QList<int> UmlautCodes(int codeSet)
{
    switch (codeSet) {
    case 1: return {132, 142, 129, 154, 148, 153, 225};
    case 2: return {228, 196, 252, 220, 246, 214, 223};
    case 3: return {204, 216, 207, 219, 206, 218, 222};
    case 4: return {138, 128, 159, 134, 154, 133, 167};
    default: return {};
    }
}

int CodeSetOfName(const QString& name)
{
    const QString upper = name.toUpper();
    if (upper == u"DOS")
        return 1;
    if (upper == u"WINDOWS")
        return 2;
    if (upper == u"UNIX")
        return 3;
    if (upper == u"APPLE")
        return 4;
    return 0;
}

QStringList SpecialCharacterItems(const QStringList& entries, const UmlautSettings& settings)
{
    // Umlauts are left out only when bit 0x04 of the configuration is set, bit 0x02 of the umlaut
    // switches is clear and the two code sets differ.
    const bool filter = (settings.configurationSwitches & 0x04) && !(settings.umlautSwitches & 0x02)
                        && settings.sourceCodeSet != settings.targetCodeSet;
    const QList<int> leftOut = UmlautCodes(settings.sourceCodeSet);
    QStringList items;
    for (const QString& entry : entries) {
        // Expects two opening characters, the digits and one closing character: "($228)" gives
        // 228. Shorter or non-numeric entries give code 0.
        const int code = entry.size() > 3 ? entry.mid(2, entry.size() - 3).toInt() : 0;
        // A source set without umlaut codes lists nothing when the filter applies.
        if (filter && (leftOut.isEmpty() || leftOut.contains(code)))
            continue;
        const char32_t character = char32_t(code);
        items << entry + QStringLiteral(" - ") + QString::fromUcs4(&character, 1);
    }
    return items;
}

QString SpecialCharacterCode(const QString& line)
{
    // Undoes the form built by SpecialCharacterItems: "($228) - ä" is cut at the blank and gives
    // "228". Cutting first keeps a bracket shown as the character itself out of the search.
    const qsizetype blank = line.indexOf(u' ');
    const QString cut = blank < 0 ? line : line.left(blank);
    const qsizetype open = cut.indexOf(u'(');
    const qsizetype close = open < 0 ? -1 : cut.indexOf(u')', open);
    if (open < 0 || close < 0)
        return QString();
    return cut.mid(open + 2, close - open - 2);
}

// The file is read in groups of four lines, a head line beginning with the character and up to
// three context lines; the first matching group ends the search.
QStringList ReadSpecialCharacterContext(const QString& path, int code)
{
    QStringList context;
    CUnicodeLineReader reader;
    reader.Open(path);
    if (!reader.m_iOpen)
        return context;
    const char32_t wanted = char32_t(code);
    const QString character = QString::fromUcs4(&wanted, 1);
    QString first;
    while (reader.ReadLine(first)) {
        QStringList group;
        QString line;
        // The three lines are read before the head is tested, so a group that does not match is
        // still consumed and the next read meets a head line.
        for (int i = 0; i < 3 && reader.ReadLine(line); ++i)
            group << line;
        if (!first.startsWith(character))
            continue;
        for (const QString& entry : group) {
            // The first ten characters are dropped; a line no longer than that adds nothing.
            const QString text = entry.mid(10);
            if (!text.isEmpty())
                context << text;
        }
        break;
    }
    reader.Close();
    return context;
}

}  // namespace norvane::tables
