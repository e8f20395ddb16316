// The wildcard matcher of the rule engine.
#include "rules/matcher.h"

// Flips case both ways by adding or taking 32, so "A" (65) gives "a" (97) and back. The gaps at
// 215 and 247 keep × and ÷ as they are; ß (223) and ÿ (255) stay outside because their capitals do
// not lie 32 away.
char16_t CdxlFoldCase(char16_t c)
{
    if ((c >= u'A' && c <= u'Z') || (c >= 192 && c <= 214) || (c >= 216 && c <= 222))
        return char16_t(c + 32);
    if ((c >= u'a' && c <= u'z') || (c >= 224 && c <= 246) || (c >= 248 && c <= 254))
        return char16_t(c - 32);
    return c;
}

CdxlMatcher::CdxlMatcher()
{
    m_arrCaptures.reserve(8);
}

void CdxlMatcher::SetSubject(const QString& subject, qsizetype from, qsizetype length)
{
    // Captures of an earlier match are positions in the old subject, so they must be read before a
    // new one is stored.
    m_strSubject = subject;
    m_nSubjectBegin = from;
    m_nSubjectEnd = length < 0 ? subject.size() : from + length;
}

int CdxlMatcher::MatchPattern(const QString& pattern, bool caseSwitch, qsizetype from, qsizetype length,
                              bool lowerPattern)
{
    m_bCase = caseSwitch;
    m_bLowerPattern = lowerPattern;
    m_strPattern = pattern;
    m_nPatternBegin = from;
    m_nPatternEnd = length < 0 ? pattern.size() : from + length;
    return RunMatch();
}

// The case switch and the lower-case reading stay as the last MatchPattern left them; both are off
// at first.
int CdxlMatcher::Match(const QString& subject, const QString& pattern)
{
    SetSubject(subject);
    m_strPattern = pattern;
    m_nPatternBegin = 0;
    m_nPatternEnd = pattern.size();
    return RunMatch();
}

int CdxlMatcher::RunMatch()
{
    m_arrCaptures.clear();
    qsizetype si = m_nSubjectBegin, pi = m_nPatternBegin;
    while (si < m_nSubjectEnd) {
        // Pattern used up with subject left over: si stays short of the end, so the check below
        // fails and the result is 1.
        if (pi >= m_nPatternEnd)
            break;
        const int r = MatchStep(si, pi);
        if (r == 2)
            return 0;
        if (r != 0)
            break;
        ++si;
        ++pi;
    }
    // Also reached at once for an empty subject. Stars skipped here record no capture, so "WALL*"
    // on "WALL" matches with an empty capture list.
    if (si >= m_nSubjectEnd) {
        // The subject is used up: what is left of the pattern must be stars only.
        while (pi < m_nPatternEnd && m_strPattern.at(pi) == u'*')
            ++pi;
        if (pi >= m_nPatternEnd)
            return 0;
    }
    m_arrCaptures.clear();
    return 1;
}

// One attempt after a star: steps from the two positions until one runs out.
int CdxlMatcher::RunFrom(qsizetype si, qsizetype pi)
{
    // The positions are copies, so a failed attempt leaves the caller's untouched. Captures it
    // pushed remain, and the star loop in MatchStep trims them.
    while (si < m_nSubjectEnd && pi < m_nPatternEnd) {
        const int r = MatchStep(si, pi);
        if (r == 2)
            return 2;
        if (r != 0)
            return 1;
        ++si;
        ++pi;
    }
    if (pi < m_nPatternEnd) {
        while (pi < m_nPatternEnd && m_strPattern.at(pi) == u'*')
            ++pi;
        return pi >= m_nPatternEnd ? 2 : 1;
    }
    return si >= m_nSubjectEnd ? 2 : 1;
}

// 0: both positions advance; 1: no match along this path; 2: the rest matches.
int CdxlMatcher::MatchStep(qsizetype si, qsizetype pi)
{
    if (pi >= m_nPatternEnd)
        return 1;
    const char16_t q = m_strPattern.at(pi).unicode();
    if (q == u'?') {
        m_arrCaptures.push_back({si, 1});
        return 0;
    }
    if (q == u'*') {
        qsizetype k = pi;
        while (k < m_nPatternEnd && m_strPattern.at(k) == u'*')
            ++k;
        if (k >= m_nPatternEnd) {
            m_arrCaptures.push_back({si, m_nSubjectEnd - si});
            return 2;
        }
        // An index, not a reference: nested steps push more captures, which may move the vector's
        // storage.
        const size_t slot = m_arrCaptures.size();
        m_arrCaptures.push_back({si, 0});
        // Only one star is stepped over. In "**A" the second star gets its own capture in the
        // nested run, which keeps captures in step with the wildcard count of FindWildcardOrdinal.
        const qsizetype restart = pi + 1;
        qsizetype start = si;
        for (;;) {
            // For "*XC" on "AXBXC" the attempts at 0, 1 and 2 fail and the one at 3 reaches both
            // ends, so the star's capture has length 3: "AXB".
            if (RunFrom(start, restart) == 2)
                return 2;
            m_arrCaptures.resize(slot + 1);
            ++start;
            // Something other than a star still follows in the pattern and needs a character, so
            // an empty remainder cannot match.
            if (start >= m_nSubjectEnd) {
                m_arrCaptures.resize(slot);
                return 1;
            }
            ++m_arrCaptures[slot].len;  // the star now also skips the character before start
        }
    }
    return SameCharacter(m_strSubject.at(si).unicode(), q) ? 0 : 1;
}

bool CdxlMatcher::SameCharacter(char16_t c, char16_t q) const
{
    // Only the pattern is lowered. With the case switch on, a subject "A" therefore fails against
    // a pattern "A" read as "a"; with it off, folding the subject makes them equal.
    if (m_bLowerPattern)
        q = QChar(q).toLower().unicode();
    if (c == q)
        return true;
    return !m_bCase && CdxlFoldCase(c) == q && c != q;
}

int CdxlMatcher::FindWildcardOrdinal(QChar w, int n) const
{
    // Captures of both wildcard kinds share one list in pattern order, so the ordinal counts both.
    // In "?-*-*" the second "*" has ordinal 2.
    int ordinal = 0, count = 0;
    for (qsizetype i = m_nPatternBegin; i < m_nPatternEnd; ++i) {
        const QChar c = m_strPattern.at(i);
        if (c != u'?' && c != u'*')
            continue;
        if (c == w && ++count == n)
            return ordinal;
        ++ordinal;
    }
    return -1;
}

QString CdxlMatcher::SubstituteCaptures(QStringView replacement) const
{
    QString result;
    result.reserve(replacement.size() + 16);
    int questions = 0, stars = 0;
    for (const QChar c : replacement) {
        if (c == u'?' || c == u'*') {
            const int n = c == u'?' ? ++questions : ++stars;
            const int ordinal = FindWildcardOrdinal(c, n);
            // Pattern "A-*_?" on "A-12_B" captures "12" and "B", so the replacement "?*" gives
            // "B12". The size test covers trailing stars that matched nothing and recorded no
            // capture.
            if (ordinal >= 0 && size_t(ordinal) < m_arrCaptures.size()) {
                const Capture& cap = m_arrCaptures[size_t(ordinal)];
                result += QStringView(m_strSubject).mid(cap.pos, cap.len);
            }
        } else {
            result += c;
        }
    }
    return result;
}

QStringList CdxlMatcher::Captures() const
{
    QStringList list;
    for (const Capture& cap : m_arrCaptures)
        list.append(m_strSubject.mid(cap.pos, cap.len));
    return list;
}
