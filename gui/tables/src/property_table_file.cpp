// The element-property table file (*.tab): UTF-16LE with a byte-order mark, CR LF line ends, a
// header ";List : name.ext" and ";", then one line "old new" per row.
#include "tables/property_table_file.h"

#include "tables/property_row.h"
#include "tables/table_file_lines.h"

namespace {

// The colour numbers of files and the library, turned into the words of the rows.
constexpr std::pair<const char16_t*, const char16_t*> kOldColors[] = {
    {u"&far:256", u"&far:VONLAYER"},
    {u"&col:256", u"&far:ByLayer"},
};
// The pairs run in array order over the whole text. Each result ends in a word instead of a
// number, so a later pair cannot match an earlier result. "&far:" and "&col:" both come out as
// "&far:" but with different words, so 256 gives VONLAYER for the one and ByLayer for the other.
constexpr std::pair<const char16_t*, const char16_t*> kNewColors[] = {
    {u"&far:259", u"&far:AUFLAYER"},  {u"&far:258", u"&far:WIEINSERT"}, {u"&far:257", u"&far:WIELAYER"},
    {u"&far:256", u"&far:VONLAYER"},  {u"&col:259", u"&far:OnLayer"},   {u"&col:258", u"&far:LikeInsert"},
    {u"&col:257", u"&far:LikeLayer"}, {u"&col:256", u"&far:ByLayer"},
};

template <size_t N>
void ReplaceAll(QString& text, const std::pair<const char16_t*, const char16_t*> (&pairs)[N])
{
    for (const auto& [from, to] : pairs)
        text.replace(QString::fromUtf16(from), QString::fromUtf16(to));
}

const QString kEndMarker = QStringLiteral("<...End>");

}  // namespace

// Splits one line at the first blank that stands before an "&". For "&lay:A B &lay:C D" the
// protected form is &lay:A"B &lay:C"D, which gives old "&lay:A B" and new "&lay:C D". A line
// without such a blank is still a row, with an empty new text. On false the two output texts are
// left untouched.
bool ParsePropertyTableLine(const QString& line, QString& oldText, QString& newText)
{
    // Blank protection: afterwards a blank stands only in front of an "&".
    QString s = line;
    s.replace(u' ', u'"');
    s.replace(QStringLiteral("\"&"), QStringLiteral(" &"));
    // The header, other comment lines and lines that begin with a blank stop here, because only an
    // "&" in the first column starts a row.
    if (!s.startsWith(u'&'))
        return false;
    const qsizetype blank = s.indexOf(u' ');
    oldText = blank < 0 ? s : s.left(blank);
    ReplaceAll(oldText, kOldColors);
    oldText.replace(u'"', u' ');
    // Trimming must follow the change back to blanks: with two blanks before the "&", the first is
    // still a quote at the end of the old text until then.
    oldText = NumberItemsWithDecimalPoint(oldText.trimmed());
    qsizetype rest = blank < 0 ? s.size() : blank;
    while (rest < s.size() && s[rest] == u' ')
        ++rest;
    newText = s.mid(rest).trimmed();
    ReplaceAll(newText, kNewColors);
    newText.replace(u'"', u' ');
    newText = NumberItemsWithDecimalPoint(newText);
    return true;
}

PropertyTableRead ReadPropertyTable(const QString& path)
{
    PropertyTableRead result;
    result.opened = norvane::tables::ReadTableFileLines(path, [&result](const QString& line) {
        QString oldText, newText;
        // Both lists grow together, so the same index names the two halves of one row. Empty
        // lines, comments, lines led by a blank and the end marker are dropped silently, while
        // other lines that are no row go to skipped.
        if (ParsePropertyTableLine(line, oldText, newText)) {
            result.oldRows.append(oldText);
            result.newRows.append(newText);
        } else if (!line.trimmed().isEmpty() && !line.startsWith(u';') && !line.startsWith(u' ') &&
                   line.trimmed() != kEndMarker) {
            result.skipped.append(line);
        }
        return true;
    });
    return result;
}

bool WritePropertyTable(const QString& path, const QStringList& oldRows, const QStringList& newRows)
{
    QStringList rows;
    rows.reserve(oldRows.size());
    // The old rows set the number of lines. A missing new row is written as an empty text, and new
    // rows beyond the old ones are not written.
    for (qsizetype i = 0; i < oldRows.size(); ++i)
        rows << NumberItemsWithDecimalPoint(oldRows[i]) + u' ' + NumberItemsWithDecimalPoint(newRows.value(i));
    return norvane::tables::WriteTableFile(path, rows);
}
