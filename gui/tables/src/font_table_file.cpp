// Font table files (*.fon): UTF-16 text, two comment lines, one row "old new*scale" a line and an
// optional default row "* font*scale" for all other fonts.
#include "tables/font_table_file.h"

#include "tables/table_file_lines.h"

namespace norvane::tables {

// Keeps the font table as three parallel lists and converts it from and to text lines. FontRows
// changes the lists together, so one index addresses a whole row. Reading passes a line through
// ParseFontTableLine and appends the result; writing joins the three parts again. The scale stays
// a text here, and SplitFontScale and ComposeFontScale translate it for the row editor.
void FontRows::append(const QString& oldFont, const QString& newFont, const QString& scale)
{
    insert(size(), oldFont, newFont, scale);
}

void FontRows::insert(qsizetype at, const QString& oldFont, const QString& newFont, const QString& scale)
{
    oldFonts.insert(at, oldFont);
    newFonts.insert(at, newFont);
    scales.insert(at, scale);
}

void FontRows::removeAt(qsizetype at)
{
    oldFonts.removeAt(at);
    newFonts.removeAt(at);
    scales.removeAt(at);
}

void FontRows::swap(qsizetype a, qsizetype b)
{
    oldFonts.swapItemsAt(a, b);
    newFonts.swapItemsAt(a, b);
    scales.swapItemsAt(a, b);
}

void FontRows::clear()
{
    oldFonts.clear();
    newFonts.clear();
    scales.clear();
}

bool ParseFontTableLine(const QString& line, QString& oldFont, QString& newFont, QString& scale)
{
    QString text = line;
    // Just blanks separate the columns below, so tabs have to become blanks first.
    text.replace(u'\t', QString(22, u' '));
    text.replace(QStringLiteral("nochange"), QStringLiteral("1"));
    // The older form "old new:scale".
    if (text.contains(u':')) {
        const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
        // "a b:0.8" becomes "a b*0.8" and then takes the same path as the newer form. value()
        // gives an empty part if one is absent.
        text = pieces.value(0) + u'*' + pieces.value(1);
    }
    // The last star separates the scale, so it is marked before a leading star is looked at. "*
    // arial.ttf*0.8" becomes "# arial.ttf&0.8" and gives old font "&", new font "arial.ttf" and
    // scale "0.8".
    const qsizetype star = text.lastIndexOf(u'*');
    if (star >= 0)
        text[star] = u'&';
    if (text.startsWith(u'*'))
        text[0] = u'#';
    if (text.startsWith(u';'))
        return false;

    qsizetype pos = text.indexOf(u' ');
    if (pos < 0)
        pos = text.size();
    oldFont = text.left(pos).trimmed();
    if (oldFont == u"#")
        oldFont = QStringLiteral("&");
    while (pos < text.size() && text[pos] == u' ')
        ++pos;
    qsizetype end = pos;
    while (end < text.size() && text[end] != u' ' && text[end] != u'&')
        ++end;
    newFont = text.mid(pos, end - pos).trimmed();
    // The search starts behind the new font, so an "&" that stands for the old font is not taken
    // as the separator. For "* txt" the scale is therefore "1".
    const qsizetype amp = text.indexOf(u'&', end);
    // A row without a scale separator keeps its size.
    if (amp >= 0)
        scale = text.mid(amp + 1).trimmed();
    else
        scale = text.trimmed().isEmpty() ? QString() : QStringLiteral("1");
    return true;
}

TableFileRead ReadFontTableFile(const QString& path, FontRows& rows)
{
    TableFileRead result;
    result.opened = ReadTableFileLines(path, [&](const QString& line) {
        // Malformed lines are counted, comment lines are dropped without a count. Rows already in
        // the list stay, as nothing is cleared here.
        if (IsMalformedTextLine(line)) {
            ++result.skippedLines;
            return true;
        }
        QString oldFont, newFont, scale;
        if (ParseFontTableLine(line, oldFont, newFont, scale))
            rows.append(oldFont, newFont, scale);
        return true;
    });
    return result;
}

bool WriteFontTableFile(const QString& path, const FontRows& rows, bool defaultRow,
                        const QString& defaultFont, const QString& defaultScale)
{
    QStringList lines;
    lines.reserve(rows.size() + 1);
    for (qsizetype i = 0; i < rows.size(); ++i)
        lines << rows.oldFonts[i] + u' ' + rows.newFonts[i] + u'*' + rows.scales[i];
    // The default row goes last and needs both a font and a scale.
    if (defaultRow && !defaultFont.isEmpty() && !defaultScale.isEmpty())
        lines << QStringLiteral("* ") + defaultFont + u'*' + defaultScale;
    return WriteTableFile(path, lines);
}

FontScale SplitFontScale(const QString& scaleText)
{
    FontScale scale;
    QString text = scaleText;
    while (!text.isEmpty() && text.front().isSpace())
        text.remove(0, 1);
    // "-2/3" gives absolute, width "2" and height "3"; "0.8" gives width "0.8" and an empty
    // height.
    if (text.startsWith(u'-')) {
        scale.absolute = true;
        text.remove(0, 1);
    }
    const qsizetype slash = text.indexOf(u'/');
    if (slash >= 0) {
        scale.width = text.left(slash);
        scale.height = text.mid(slash + 1);
    } else {
        scale.width = text;
    }
    return scale;
}

QString ComposeFontScale(const FontScale& scale)
{
    QString width = scale.width;
    while (!width.isEmpty() && width.front().isSpace())
        width.remove(0, 1);
    // The slash is written even without a height: width "0.8" gives "0.8/", which SplitFontScale
    // reads back as the same parts.
    return (scale.absolute ? QStringLiteral("-") : QString()) + width + u'/' + scale.height;
}

}  // namespace norvane::tables
