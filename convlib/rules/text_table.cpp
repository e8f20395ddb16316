// The text and special-character table: reading, the code-set maps and the row replacements.
#include "rules/text_table.h"

#include "options/gui_option_file.h"
#include "platform/encodings.h"
#include "platform/messages.h"
#include "rules/symbol_name.h"

#include <array>

namespace {

// The switches "[IDC_TGK92_1]" .. "[IDC_TGK92_7]" and the kinds each activates.
struct SwitchKinds {
    int kinds[4];
    int count;
};
const SwitchKinds kSwitchKinds[7] = {
    {{0, 3, 4, 5}, 4}, {{1}, 1}, {{2}, 1}, {{6}, 1}, {{7}, 1}, {{8}, 1}, {{9}, 1},
};
const int kDefaultKinds[] = {0, 1, 3, 4, 5};

// The umlauts and "ß" in the code sets DOS (CP437), Windows (Windows-1252), Apple (Mac OS
// Roman) and HP-Unix (HP Roman-8).
const uint8_t kLetterCodes[7][4] = {
    {0x84, 0xE4, 0x8A, 0xCC},  // ä
    {0x8E, 0xC4, 0x80, 0xD8},  // Ä
    {0x81, 0xFC, 0x9F, 0xCF},  // ü
    {0x9A, 0xDC, 0x86, 0xDB},  // Ü
    {0x94, 0xF6, 0x9A, 0xCE},  // ö
    {0x99, 0xD6, 0x85, 0xDA},  // Ö
    {0xE1, 0xDF, 0xA7, 0xDE},  // ß
};

const char16_t kSeparators[] = {u'.', u' ', u',', u';', u'-'};

// The character of a byte value in the system's ANSI code page (Windows-1252; its undefined
// bytes stand for the C1 controls of the same value).
const std::array<QChar, 256>& AnsiCharacters()
{
    static const std::array<QChar, 256> table = [] {
        std::array<QChar, 256> t;
        for (int b = 0; b < 256; ++b) {
            const QString s = platform::decode8Bit(QByteArray(1, char(b)), platform::CodePage::Windows1252);
            t[size_t(b)] = s.size() == 1 ? s.at(0) : QChar(char16_t(b));
        }
        return t;
    }();
    return table;
}

// The text of a character code: values below 33 give "_", values below 256 are bytes of the
// ANSI code page, larger values are Unicode code points kept whole.
QString CharacterOfCode(qint64 code)
{
    if (code < 33)
        return QStringLiteral("_");
    if (code < 256)
        return QString(AnsiCharacters()[size_t(code)]);
    if (code > 0x10FFFF)
        return QStringLiteral("_");
    const char32_t c = char32_t(code);
    return QString::fromUcs4(&c, 1);
}

// Reads the leading decimal digits of text (at least one is there).
qint64 LeadingNumber(QStringView text)
{
    qint64 n = 0;
    for (const QChar c : text) {
        if (!c.isDigit())
            break;
        n = n * 10 + c.digitValue();
        if (n > 0x10FFFF)
            return 0x110000;
    }
    return n;
}

// Decodes the "$$", "$<number>" and "\U+<hex>" forms of a value (without its brackets).
// dollarForm tells whether the "$" form applies. False when the value is too short for its form.
bool DecodeValue(QString& value, bool dollarForm)
{
    if (value.startsWith(u"$$")) {
        value.replace(QStringLiteral("$$"), QStringLiteral("$"));
        return true;
    }
    if (value.startsWith(u'$') && dollarForm) {
        if (value.size() < 2)
            return false;
        value.remove(0, 1);
        if (value.at(0).isDigit())
            value = CharacterOfCode(LeadingNumber(value));
        return true;
    }
    if (value.startsWith(u"\\U+")) {
        if (value.size() < 5)
            return false;
        bool ok = false;
        const qint64 code = value.mid(3).toLongLong(&ok, 16);
        value = ok ? CharacterOfCode(code) : QString();
        return ok;
    }
    return true;
}

}  // namespace

CdxlTextTable::CdxlTextTable()
{
    Reset();
}

void CdxlTextTable::Reset()
{
    for (int k = 0; k < kKinds; ++k) {
        m_arrRows[k].clear();
        m_bActive[k] = false;
        m_bMapChanged[k] = false;
        for (uint32_t i = 0; i < 256; ++i)
            m_arrMap[k][i] = i;
    }
}

bool CdxlTextTable::IsNameKind(int kind)
{
    return kind == 2 || kind >= 6;
}

int CdxlTextTable::SystemNumber(const QString& text)
{
    if (text == u"Windows" || text == u"Unbekannt")
        return 1;
    if (text == u"Apple")
        return 2;
    if (text == u"HP-Unix")
        return 3;
    return 0;  // "DOS" and anything else
}

bool CdxlTextTable::GetOptionSwitch(const QStringList& lines, const QString& key)
{
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (lines.at(i) == key)
            return i + 1 < lines.size() && lines.at(i + 1) == u"1";
    return false;
}

QString CdxlTextTable::GetOptionText(const QStringList& lines, const QString& key)
{
    for (qsizetype i = 1; i + 1 < lines.size(); i += 2)
        if (lines.at(i) == key)
            return lines.at(i + 1);
    return QString();
}

bool CdxlTextTable::ReadOptionFile(const QString& path)
{
    m_bRead = true;
    GuiOptionLookup file;
    if (!file.open(path)) {
        platform::showMessage(QStringLiteral("Error during OPT-input!"));
        return false;
    }
    ReadOptionLines(file.lines());
    return true;
}

void CdxlTextTable::ReadOptionLines(const QStringList& lines)
{
    Reset();
    bool any = false;
    for (int n = 1; n <= 7; ++n)
        if (GetOptionSwitch(lines, QStringLiteral("[IDC_TGK92_%1]").arg(n))) {
            ActivateSwitch(n);
            any = true;
        }
    if (!any)
        for (const int k : kDefaultKinds)
            m_bActive[k] = true;
    ConvertCodeSet(SystemNumber(GetOptionText(lines, QStringLiteral("[2010-g_strQuelleBetriebssysten]"))),
                   SystemNumber(GetOptionText(lines, QStringLiteral("[2010-g_strZielBetriebssysten]"))));

    qsizetype i = 0;
    while (i < lines.size() && lines.at(i).compare(u"[IDC_LBK72_LISTA]", Qt::CaseInsensitive) != 0)
        ++i;
    for (++i; i < lines.size() && lines.at(i) != u"@"; ++i)
        if (!lines.at(i).startsWith(u';'))
            AddEntryFromLine(lines.at(i));
}

void CdxlTextTable::ActivateSwitch(int n)
{
    if (n < 1 || n > 7)
        return;
    const SwitchKinds& s = kSwitchKinds[n - 1];
    for (int i = 0; i < s.count; ++i)
        m_bActive[s.kinds[i]] = true;
}

void CdxlTextTable::ConvertCodeSet(int source, int target)
{
    if (source == target || source < 0 || source > 3 || target < 0 || target > 3)
        return;
    for (const auto& letter : kLetterCodes)
        for (int k = 0; k < kKinds; ++k)
            if (m_bActive[k]) {
                m_arrMap[k][letter[source]] = letter[target];
                m_bMapChanged[k] = true;
            }
}

bool CdxlTextTable::HasEntries(int kind) const
{
    return IsActive(kind) && !m_arrRows[kind].isEmpty();
}

bool CdxlTextTable::IsMapModified(int kind) const
{
    return kind >= 0 && kind < kKinds && m_bMapChanged[kind];
}

void CdxlTextTable::AddEntryFromLine(const QString& line)
{
    const QString text = line.trimmed();
    qsizetype at = text.indexOf(u") (");
    if (at < 0)
        at = text.indexOf(u"] (");
    if (at < 0)
        at = text.indexOf(u"} (");
    if (at < 0)
        return;
    _TEXTTABLE row;
    row.m_strOld = text.left(at + 1).trimmed();
    row.m_strNew = text.mid(at + 2).trimmed();
    if (row.m_strNew == u"(delete string)")
        row.m_strNew.clear();
    if (row.m_strOld.size() >= 6 && row.m_strOld.endsWith(u"$$)")) {
        const QString rest = row.m_strOld.left(row.m_strOld.size() - 3).trimmed();
        const qsizetype dollars = rest.indexOf(u"$$");
        if (dollars >= 0) {
            row.m_strFont = rest.mid(dollars + 2);
            row.m_strOld = rest.left(dollars) + u')';
        } else {
            row.m_strOld = rest;
        }
    }
    row.m_bHasFont = !row.m_strFont.isEmpty();
    for (int k = 0; k < kKinds; ++k)
        if (m_bActive[k]) {
            row.m_iKind = k;
            m_arrRows[k].append(row);
        }
}

QString CdxlTextTable::ApplyTextTable(int kind, const QString& text, const QString& font) const
{
    if (!IsActive(kind))
        return QString();
    const QString result = ApplyEntries(kind, text, font);
    return IsNameKind(kind) ? NormalizeSymbolName(result, m_iNameVersion) : result;
}

QString CdxlTextTable::ApplyCharacterMap(int kind, const QString& text) const
{
    if (!IsActive(kind))
        return QString();
    const QString result = MapCharacters(kind, text);
    return IsNameKind(kind) ? NormalizeSymbolName(result, m_iNameVersion) : result;
}

namespace {

// A font name as rows compare it: lower case, without a final ".shx".
QString FontKey(const QString& font)
{
    QString f = font.toLower();
    if (f.endsWith(u".shx"))
        f.chop(4);
    return f;
}

}  // namespace

QString CdxlTextTable::ApplyEntries(int kind, QString text, const QString& font) const
{
    const QString givenFont = FontKey(font);
    for (const _TEXTTABLE& row : m_arrRows[kind]) {
        if (!row.m_bEnabled)
            continue;
        // A row for another font ends the list.
        if (row.m_bHasFont && !givenFont.isEmpty() && FontKey(row.m_strFont).compare(givenFont, Qt::CaseInsensitive) != 0)
            return text;
        QString oldValue = row.m_strOld.trimmed();
        QString newValue = row.m_strNew.trimmed();
        if (oldValue.size() < 2)
            continue;
        const QChar first = oldValue.front(), last = oldValue.back();
        oldValue = oldValue.mid(1, oldValue.size() - 2);
        newValue = newValue.size() >= 2 ? newValue.mid(1, newValue.size() - 2) : QString();
        if (!DecodeValue(oldValue, true))
            continue;
        if (!DecodeValue(newValue, newValue.size() > 2 && !newValue.startsWith(u"$H")))
            continue;
        if (oldValue.isEmpty())
            continue;

        if (first == u'(' && last == u')') {
            text.replace(oldValue, newValue);
        } else if (first == u'{' && last == u'}') {
            if (text.contains(oldValue))
                text = newValue;
        } else if (first == u'[' && last == u')') {
            for (const char16_t c : kSeparators)
                text.replace(QChar(c) + oldValue, QChar(c) + newValue);
            if (text.startsWith(oldValue))
                text.replace(0, oldValue.size(), newValue);
        } else if (first == u'(' && last == u']') {
            for (const char16_t c : kSeparators)
                text.replace(oldValue + QChar(c), newValue + QChar(c));
            if (text.endsWith(oldValue))
                text.replace(text.size() - oldValue.size(), oldValue.size(), newValue);
        } else if (first == u'[' && last == u']') {
            // A whole word: the whole text, a word at its start or end (either ends the list),
            // or a word between separators.
            if (text == oldValue)
                return newValue;
            for (const char16_t ch : kSeparators) {
                const QString tail = oldValue + QChar(ch), head = QChar(ch) + oldValue;
                if (text.size() > tail.size() && text.startsWith(tail))
                    return text.replace(tail, newValue + QChar(ch));
                if (text.size() > head.size() && text.endsWith(head))
                    return text.replace(head, QChar(ch) + newValue);
                for (const char16_t c : kSeparators)
                    text.replace(QChar(c) + tail, QChar(c) + newValue + QChar(ch));
            }
        }
    }
    return text;
}

QString CdxlTextTable::MapCharacters(int kind, const QString& text) const
{
    // The changed entries of the map; each character of the text is looked up once, so a
    // character the map produced is never converted again.
    QChar from[256], to[256];
    int count = 0;
    const auto& ansi = AnsiCharacters();
    for (int i = 0; i < 256; ++i)
        if (m_arrMap[kind][i] != uint32_t(i)) {
            from[count] = ansi[size_t(i)];
            to[count] = ansi[m_arrMap[kind][i] & 0xFF];
            ++count;
        }
    if (count == 0)
        return text;
    QString out = text;
    for (QChar& c : out)
        for (int j = 0; j < count; ++j)
            if (c == from[j]) {
                c = to[j];
                break;
            }
    return out;
}
