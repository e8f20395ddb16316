// Umlaut code-page conversion: texts of drawings made on DOS, Macintosh or HP-UX systems show
// the seven German special letters as the characters their bytes have in Windows-1252; the
// letters and their "%%nnn" codes are rewritten from the source system's code page into the
// target system's.
#include "steps/entity_steps.h"

#include <array>

#include "job/job.h"
#include "kit/database.h"
#include "platform/encodings.h"
#include "steps/drawing_helpers.h"
#include "steps/step_guard.h"

namespace {

// The byte of each letter in the four code pages, by column: DOS (437), Windows (1252),
// Mac OS Roman, HP Roman-8. Rows: ä Ä ü Ü ö Ö ß.
constexpr int kSystems = 4;
constexpr unsigned char kLetterBytes[7][kSystems] = {
    {0x84, 0xE4, 0x8A, 0xCC}, {0x8E, 0xC4, 0x80, 0xD8}, {0x81, 0xFC, 0x9F, 0xCF}, {0x9A, 0xDC, 0x86, 0xDB},
    {0x94, 0xF6, 0x9A, 0xCE}, {0x99, 0xD6, 0x85, 0xDA}, {0xE1, 0xDF, 0xA7, 0xDE},
};

// The column of a system text (exact comparison); anything else is DOS.
int systemColumn(const QString& system)
{
    if (system == u"Windows")
        return 1;
    if (system == u"MAC")
        return 2;
    if (system == u"Unix")
        return 3;
    return 0;
}

// The byte map of the conversion and the characters those bytes show in Windows-1252 (the
// code page the texts were decoded with). Each character and each code is converted once: a
// letter a replacement produced is not taken up again.
class UmlautMap {
public:
    UmlautMap(int source, int target)
    {
        for (int i = 0; i < 256; ++i)
            m_bytes[i] = static_cast<unsigned char>(i);
        for (const auto& row : kLetterBytes)
            m_bytes[row[source]] = row[target];
        for (int i = 0x80; i < 256; ++i) {
            if (m_bytes[i] != i)
                m_chars[m_count++] = {character(static_cast<unsigned char>(i)), character(m_bytes[i])};
        }
    }

    QString convert(const QString& s) const
    {
        if (!touches(s))
            return s;
        QString out;
        out.reserve(s.size());
        const qsizetype n = s.size();
        for (qsizetype i = 0; i < n;) {
            if (int code = byteCode(s, i); code >= 0x80) {
                out += QStringLiteral("%%") + QString::number(m_bytes[code]);
                i += 5;
                continue;
            }
            out += mapped(s[i]);
            ++i;
        }
        return out;
    }

private:
    static QChar character(unsigned char byte)
    {
        const QString s = platform::decode8Bit(QByteArray(1, char(byte)), platform::CodePage::Windows1252);
        return s.isEmpty() ? QChar(byte) : s[0];
    }

    // The value of a "%%nnn" code at i (three digits), -1 when there is none.
    static int byteCode(const QString& s, qsizetype i)
    {
        if (i + 5 > s.size() || s[i] != u'%' || s[i + 1] != u'%')
            return -1;
        int value = 0;
        for (qsizetype k = i + 2; k < i + 5; ++k) {
            if (!s[k].isDigit() || s[k].unicode() > u'9')
                return -1;
            value = value * 10 + (s[k].unicode() - u'0');
        }
        return value <= 255 ? value : -1;
    }

    // Whether the text holds a letter of the map or a code.
    bool touches(const QString& s) const
    {
        for (QChar c : s)
            if (c == u'%' || mapped(c) != c)
                return true;
        return false;
    }

    QChar mapped(QChar c) const
    {
        for (int k = 0; k < m_count; ++k)
            if (m_chars[k].first == c)
                return m_chars[k].second;
        return c;
    }

    std::array<unsigned char, 256> m_bytes{};
    std::array<std::pair<QChar, QChar>, 7> m_chars{};
    int m_count = 0;
};

}  // namespace

void ZelConvertUmlautCodePage(ZelTheigaConversion& job, kit::Database& db)
{
    if (!job.m_b16_DOStoWIN)
        return;
    GuardDrawingStep(job, db, [&] {
        const UmlautMap map(systemColumn(job.m_str16_DOS), systemColumn(job.m_str16_WIN));
        ForEachText(db, [&](kit::Text* text) {
            const QString s = text->textString();
            const QString converted = map.convert(s);
            if (converted != s)
                text->setTextString(converted);
        });
    });
}
