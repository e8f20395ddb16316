#pragma once
// CdxlMatcher: matches a subject text against a pattern with "*" (any run of characters) and
// "?" (one character), keeps what each wildcard consumed (the captures), and puts captures into
// a replacement text.
//
// A star tries the shortest run first and backtracks; a star that ends the pattern takes the
// rest of the subject as one capture. Once the subject is used up, the match holds only when
// nothing but stars is left of the pattern ("WALL*" matches "WALL" and "WALL-1", never "W").
// With the case switch off, letters also match their other case among A-Z, À-Ö (but not ×/÷)
// and Ø-Þ; nothing else is folded ("ß" matches only "ß").
//
// Matching allocates nothing once the capture list has grown to the pattern's size: the
// subject and the pattern are held as shared copies of the caller's texts (no character is
// copied) and a capture is a position and a length in the subject.
#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

class CdxlMatcher {
public:
    CdxlMatcher();

    // Stores the subject of the next match; from/length select a part of it (default: all).
    void SetSubject(const QString& subject, qsizetype from = 0, qsizetype length = -1);
    // Matches the stored subject against the pattern (or a part of it). 0 on a match, 1
    // otherwise. lowerPattern reads every pattern character in lower case (the font test
    // compares a lower-cased pattern).
    int MatchPattern(const QString& pattern, bool caseSwitch, qsizetype from = 0, qsizetype length = -1,
                     bool lowerPattern = false);
    // The match of a subject against a pattern; stores both. 0 on a match, 1 otherwise; a
    // mismatch leaves no captures.
    int Match(const QString& subject, const QString& pattern);

    // The replacement with its k-th "?" replaced by the capture of the k-th "?" of the last
    // pattern, and its k-th "*" by that of the k-th "*"; a wildcard without capture gives nothing.
    QString SubstituteCaptures(QStringView replacement) const;
    // The position among all wildcards of the last pattern (from 0) of its n-th (from 1)
    // wildcard equal to w; -1 when there is none.
    int FindWildcardOrdinal(QChar w, int n) const;

    // The captures of the last match as texts.
    QStringList Captures() const;
    qsizetype CaptureCount() const { return qsizetype(m_arrCaptures.size()); }
    void ClearCaptures() { m_arrCaptures.clear(); }

private:
    struct Capture {
        qsizetype pos;
        qsizetype len;
    };
    int RunMatch();
    int RunFrom(qsizetype si, qsizetype pi);
    int MatchStep(qsizetype si, qsizetype pi);
    bool SameCharacter(char16_t c, char16_t q) const;

    std::vector<Capture> m_arrCaptures;
    QString m_strSubject;
    QString m_strPattern;
    bool m_bCase = false;
    bool m_bLowerPattern = false;
    qsizetype m_nSubjectBegin = 0, m_nSubjectEnd = 0;
    qsizetype m_nPatternBegin = 0, m_nPatternEnd = 0;
};

// Letter case folding of the matcher: the other case of c among A-Z, À-Ö and Ø-Þ, else c.
char16_t CdxlFoldCase(char16_t c);
