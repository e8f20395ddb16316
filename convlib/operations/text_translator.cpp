// The registration side of the translator: normalising a text, deciding whether it is worth
// sending, entries and placeholders, and the texts handed back.
#include "operations/text_translator.h"

#include <QFile>

#include "platform/encodings.h"

namespace {

// Characters and units that say nothing to a translator; a text made of them alone is not sent.
constexpr const char16_t* kNoWords[] = {
    u"%%c", u"%%u", u"%%o", u"%%d", u"%%p", u"0", u"1", u"2", u"3", u"4", u"5", u"6", u"7", u"8", u"9",
    u"+", u"-", u",", u".", u"_", u"/", u":", u"=", u"\u00B1", u" STG ", u"\\", u"{", u"}", u"(", u")",
    u"[", u"]", u"^", u" m\u00B2", u" m\u00B3", u" cm\u00B2", u" cm\u00B3", u" mm\u00B2", u" mm\u00B3",
};

// The special-character codes of texts and what a reader sees.
constexpr struct {
    // Codes are listed in both cases because the replacement respects case. Those with an empty
    // text vanish: "%%uTor" is sent as "Tor".
    const char16_t* code;
    const char16_t* text;
} kCodes[] = {
    {u"%%u", u""}, {u"%%o", u""}, {u"%%c", u"\u00F8"}, {u"%%d", u"\u00B0"}, {u"%%p", u"\u00B1"},
    {u"%%U", u""}, {u"%%O", u""}, {u"%%C", u"\u00F8"}, {u"%%D", u"\u00B0"}, {u"%%P", u"\u00B1"},
};

// The characters that may border a word of the word file. The quotation mark has to be among them,
// because ApplyWordFile puts it around the text.
constexpr const char16_t* kSeparators[] = {
    u" ", u"\"", u".", u",", u";", u"!", u")", u"(", u"[", u"]", u"-", u":", u"_",
};

QString trimmedEnd(const QString& s)
{
    qsizetype n = s.size();
    while (n > 0 && s[n - 1].isSpace())
        --n;
    return s.left(n);
}

// The umlauts argument must hold at least three characters, as exactly three are searched. Letters
// outside the range and these three do not count.
bool hasLetterOf(const QString& s, char16_t first, char16_t last, const char16_t* umlauts)
{
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= first && u <= last) || std::char_traits<char16_t>::find(umlauts, 3, u))
            return true;
    }
    return false;
}

// The lines of an 8-bit text file; nothing when it cannot be opened.
QStringList eightBitLines(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QString all = platform::decode8Bit(f.readAll(), platform::CodePage::Windows1252);
    // A final line break leaves an empty last line, which both loaders skip.
    QStringList lines = all.split(u'\n');
    for (QString& l : lines)
        if (l.endsWith(u'\r'))
            l.chop(1);
    return lines;
}

}  // namespace

// ReplacePlaceholder expects this very form, a fixed word, one separating character and the
// number, so the two must change together.
ZelTranslateString::ZelTranslateString() : m_strPlaceholderFormat(QStringLiteral("ZELTRANSLATE-%1"))
{
    Reset();
}

QString ZelTranslateString::PublicServiceAddress()
{
    return QStringLiteral("https://translation.googleapis.com");
}

void ZelTranslateString::SetServiceKey(const QString& key)
{
    m_strServiceKey = key;
    m_bKeySet = true;
}

void ZelTranslateString::LoadAbbreviations(const QString& path)
{
    for (const QString& line : eightBitLines(path)) {
        const QString word = line.trimmed();
        // The list keeps the order of the file, the set answers the lookups; both hold a word
        // once.
        if (!word.isEmpty() && !m_abbreviationSet.contains(word)) {
            m_arrAbbreviations << word;
            m_abbreviationSet.insert(word);
        }
    }
}

void ZelTranslateString::LoadWordFile(bool on, const QString& path)
{
    m_bWordFile = on;
    m_strWordFile = path;
    // Pairs loaded earlier stay in memory, but NormalizeText ignores them while the switch is off.
    if (!on)
        return;
    m_arrSeparators.clear();
    for (const char16_t* s : kSeparators)
        m_arrSeparators << QString::fromUtf16(s);
    m_arrWordSource.clear();
    m_arrWordTarget.clear();
    const QString pairMark = QStringLiteral("\",\"");
    for (const QString& line : eightBitLines(path)) {
        const qsizetype at = line.indexOf(pairMark);
        if (at < 0)
            continue;
        // A line "Tuer","door" is cut at the middle mark; removing the remaining quotation marks
        // leaves Tuer and door. Both lists grow together, since a pair shares one index.
        m_arrWordSource << QString(line.left(at)).remove(u'"').trimmed();
        m_arrWordTarget << QString(line.mid(at + pairMark.size())).remove(u'"').trimmed();
    }
}

void ZelTranslateString::Reset()
{
    // RegisterText counts up before use, so the first placeholder gets number 0. Number and
    // entries must be reset together because the number serves as index; abbreviations and word
    // pairs survive.
    m_nPlaceholder = -1;
    m_arrEntries.clear();
    m_entryOfText.clear();
    m_arrTextsPerLine.clear();
    m_arrNoLetters.clear();
    m_arrSingleOrAmpersand.clear();
    m_arrAbbreviated.clear();
}

QString ZelTranslateString::DecodeUnicodeEscapes(const QString& text)
{
    QString s = text;
    qsizetype from = 0;
    for (;;) {
        const qsizetype at = s.indexOf(QStringLiteral("\\U+"), from);
        if (at < 0)
            return s;
        bool ok = false;
        // A code is seven characters long, "\U+" and four hex digits: "\U+00E4" becomes one
        // character.
        const QString sequence = s.mid(at, 7);
        const uint code = sequence.size() == 7 ? sequence.mid(3).toUInt(&ok, 16) : 0;
        if (!ok) {
            // Not a complete code: left as it is, the scan goes on behind it.
            from = at + 3;
            continue;
        }
        // Replaces every occurrence of this code. The text gets shorter each time, so starting
        // again from 0 still comes to an end.
        s.replace(sequence, QString(QChar(char16_t(code))));
        from = 0;
    }
}

QString ZelTranslateString::ApplyWordFile(const QString& text) const
{
    QString s = text;
    for (qsizetype i = 0; i < m_arrWordSource.size(); ++i) {
        const QString& from = m_arrWordSource[i];
        const QString& to = m_arrWordTarget[i];
        if (from.isEmpty())
            continue;
        // A text that matches as a whole takes the translation at once, and later pairs are not
        // tried.
        if (s == from)
            return to;
        if (!s.contains(from))
            continue;
        // The added marks give a word at either end of the text a separator too. With Tor and gate
        // as a pair, "Tor 1" becomes "gate 1", while "Torso" stays.
        s = u'"' + s + u'"';
        for (const QString& before : m_arrSeparators)
            for (const QString& after : m_arrSeparators)
                s.replace(before + from + after, before + to + after);
        s.remove(u'"');
        s = s.trimmed();
    }
    return s;
}

QString ZelTranslateString::NormalizeText(const QString& text)
{
    // Escapes are decoded first so that the word file meets real characters; the %% codes are
    // replaced last, so it still sees those.
    QString s = DecodeUnicodeEscapes(text);
    if (m_bWordFile)
        s = ApplyWordFile(s);
    for (const auto& c : kCodes)
        s.replace(QString::fromUtf16(c.code), QString::fromUtf16(c.text));
    m_strCurrentText = s;
    return s;
}

bool ZelTranslateString::IsTranslatable(const QString& text)
{
    QString s = text.trimmed();
    // "12.5 m²" loses its digits and the point, then the unit with its blank, and nothing is left
    // to send.
    for (const char16_t* w : kNoWords)
        s.remove(QString::fromUtf16(w));
    s = s.trimmed();
    if (s.isEmpty()) {
        m_arrNoLetters << text;
        return false;
    }
    // The tests look at what remains, but the lists of refused texts keep the full text.
    if (s.size() == 1 || s.contains(u'&')) {
        m_arrSingleOrAmpersand << text;
        return false;
    }
    if (m_abbreviationSet.contains(s)) {
        m_arrAbbreviated << text;
        return false;
    }
    return true;
}

// On success the argument is overwritten with the placeholder; on refusal it stays as it was.
bool ZelTranslateString::RegisterText(QString& text)
{
    const QString normal = NormalizeText(text);
    if (!IsTranslatable(normal))
        return false;
    // Entries are found by their trimmed text, compared with the current text as it is; the
    // first entry of a trimmed text is the one found.
    if (const auto it = m_entryOfText.constFind(normal); it != m_entryOfText.constEnd()) {
        text = m_arrEntries[*it].placeholder;
        return true;
    }
    // The number equals the index the entry gets when it is appended below, which
    // ReplacePlaceholder depends on.
    ++m_nPlaceholder;
    _ersatz e;
    e.trimmed = trimmedEnd(normal);
    // "TÜR" has no lower-case letter, so noLower is set and noUpper is not.
    e.noLower = !hasLetterOf(e.trimmed, u'a', u'z', u"\u00E4\u00F6\u00FC");
    e.noUpper = !hasLetterOf(e.trimmed, u'A', u'Z', u"\u00C4\u00D6\u00DC");
    e.placeholder = m_strPlaceholderFormat.arg(m_nPlaceholder);
    e.text = normal;
    // "Tor %%u" normalises to "Tor " with a blank, misses the key "Tor" and gets an entry of its
    // own without displacing the first.
    if (!m_entryOfText.contains(e.trimmed))
        m_entryOfText.insert(e.trimmed, int(m_arrEntries.size()));
    m_arrEntries << e;
    text = e.placeholder;
    return true;
}

bool ZelTranslateString::ReplacePlaceholder(QString& text) const
{
    static const QString kPrefix = QStringLiteral("ZELTRANSLATE");
    if (!text.startsWith(kPrefix))
        return false;
    bool ok = false;
    const int n = text.mid(kPrefix.size() + 1).toInt(&ok);
    // The range is checked before the index is used. The full comparison rejects look-alikes such
    // as "ZELTRANSLATE-007", which also reads as 7.
    if (!ok || n < 0 || n >= m_arrEntries.size() || m_arrEntries[n].placeholder != text)
        return false;
    const _ersatz& e = m_arrEntries[n];
    // An entry not marked as changed gives back its normalised text, not the value the drawing had
    // before.
    text = e.changed ? e.translation : e.trimmed;
    return true;
}
