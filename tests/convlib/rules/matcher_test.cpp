// The wildcard matcher, the object state's defaults and the symbol-name normaliser.
#include <gtest/gtest.h>

#include "rules/matcher.h"
#include "rules/object_state.h"
#include "rules/symbol_name.h"

// Runs tables of cases through the matcher, the object state and the name normaliser, and compares
// the matcher with a small reference. A matcher needs its subject first, then a pattern; a
// successful match leaves what the wildcards consumed, and the substitution puts those runs into a
// replacement text, so the calls must keep that order. The remaining tests dirty an object state
// before resetting it and clean names for several target versions.
TEST(CdxlMatcher, MatchesPatternsAndKeepsWhatEachWildcardConsumed)
{
    struct Case {
        QString pattern, subject;
        bool caseSwitch;
        bool match;
        QStringList captures;
    };
    // A star takes the shortest run that still lets the rest match: "*-*" on "A-B-C" gives "A" and
    // "B-C". "[" and "{" differ by the same single bit as "A" and "a", so folding case by that bit
    // alone would wrongly match them.
    const Case cases[] = {
        {"AB*", "AB", true, true, {}},  // the subject ran out before the star
        {"A?*", "A", true, false, {}},  // only stars may be left once the subject is used up
        {"WALL*", "W", false, false, {}},
        {"WALL*", "WALL", false, true, {}},
        {"*", "abc", true, true, {"abc"}},
        {"x*y", "xaaby", true, true, {"aab"}},
        {"x*y", "xaab", true, false, {}},
        {"a*b*c", "a12b34c", true, true, {"12", "34"}},
        {"?x", "ax", true, true, {"a"}},
        {"wall*", "WALL-1", false, true, {"-1"}},
        {"wall*", "WALL-1", true, false, {}},
        {"ä", "Ä", false, true, {}},
        {"ß", "SS", false, false, {}},
        {"[", "{", false, false, {}},
        {"*", "", true, true, {}},
        {"A*", "", true, false, {}},
        {"", "", true, true, {}},
        {"a**b", "axb", true, true, {"", "x"}},
        {"*-*", "A-B-C", true, true, {"A", "B-C"}},
    };
    for (const Case& c : cases) {
        CdxlMatcher m;
        m.SetSubject(c.subject);
        // The result is a code, not a truth value: 0 means a match and 1 means none.
        EXPECT_EQ(m.MatchPattern(c.pattern, c.caseSwitch), c.match ? 0 : 1) << c.pattern.toStdString() << " / "
                                                                             << c.subject.toStdString();
        // Compared after a failed match too: a star that had consumed "aab" before "x*y" failed on
        // "xaab" must leave no capture behind.
        EXPECT_EQ(m.Captures(), c.captures) << c.pattern.toStdString() << " / " << c.subject.toStdString();
    }
}

TEST(CdxlMatcher, AgreesWithASimpleReferenceOnMatchOrNot)
{
    // A plain recursive glob: "*" any run, "?" one character, exact characters.
    std::function<bool(QStringView, QStringView)> glob = [&](QStringView p, QStringView s) -> bool {
        if (p.isEmpty())
            return s.isEmpty();
        // The star either ends here or takes one character and stays. Every call shortens the
        // pattern or the subject, so the recursion ends.
        if (p[0] == u'*')
            return glob(p.mid(1), s) || (!s.isEmpty() && glob(p, s.mid(1)));
        return !s.isEmpty() && (p[0] == u'?' || p[0] == s[0]) && glob(p.mid(1), s.mid(1));
    };
    const QString alphabet = "ab*?";
    // One matcher serves all pairs, so a result that leaked from the previous subject or pattern
    // would show up as a disagreement.
    CdxlMatcher m;
    for (int pn = 0; pn < 256; ++pn) {
        QString p;
        // The digits of pn in base 4, lowest first, pick the characters: 11 is 3 + 2*4 and gives
        // "?*", while 0 gives the empty pattern.
        for (int k = pn, len = 0; len < 4 && k; ++len, k /= 4)
            p += alphabet[k % 4];
        for (int sn = 0; sn < 64; ++sn) {
            QString s;
            for (int k = sn, len = 0; len < 5 && k; ++len, k /= 3)
                s += QChar(u'a' + k % 2);
            m.SetSubject(s);
            // Case must count here because the reference compares characters exactly.
            EXPECT_EQ(m.MatchPattern(p, true) == 0, glob(p, s)) << p.toStdString() << " / " << s.toStdString();
        }
    }
}

TEST(CdxlMatcher, SubstitutesTheCapturesOfTheSameWildcard)
{
    struct Case {
        QString pattern, subject, replacement, result;
    };
    const Case cases[] = {
        {"?x", "ax", "new-?", "new-a"},
        {"wall*", "WALL-2", "W*", "W-2"},
        {"x*y", "xaaby", "*-*", "aab-"},  // the second star has no capture
        {"?-*", "A-BC", "*_?", "BC_A"},
        {"A*", "AB", "plain", "plain"},
    };
    for (const Case& c : cases) {
        CdxlMatcher m;
        m.SetSubject(c.subject);
        // Substitution reads the captures of this match, so a row that does not match must stop
        // the test.
        ASSERT_EQ(m.MatchPattern(c.pattern, false), 0);
        EXPECT_EQ(m.SubstituteCaptures(c.replacement), c.result) << c.replacement.toStdString();
    }
    CdxlMatcher m;
    m.SetSubject("abc");
    m.MatchPattern("?*?*", true);
    // Wildcards are counted from 1 per kind, but the result counts from 0: the second star is the
    // last of the four wildcards, hence 3. A third "?" does not exist, hence -1.
    EXPECT_EQ(m.FindWildcardOrdinal(u'*', 2), 3);
    EXPECT_EQ(m.FindWildcardOrdinal(u'?', 3), -1);
}

TEST(CdxlObjectState, ResetGivesTheDefaultsAndStoresReplaceWildcards)
{
    CdxlObjectState s;
    s.m_strLayer = "X";
    s.m_iKind = 31;
    s.m_Text.m_dHeight = 4;
    s.m_bPurge = true;
    s.Reset();
    EXPECT_EQ(s.GetLayerName(), "0");
    EXPECT_EQ(s.GetLinetypeName(), "CONTINUOUS");
    EXPECT_EQ(s.m_iColor, 7);
    EXPECT_EQ(s.m_iKind, 2);
    EXPECT_EQ(s.GetStyleName(), "STANDARD");
    EXPECT_EQ(s.GetFontName(), "TXT");
    EXPECT_EQ(s.m_Text.m_dHeight, 1.0);
    EXPECT_EQ(s.m_Text.m_dWidthFactor, 1.0);
    EXPECT_EQ(s.m_dLtScale, 1.0);
    EXPECT_FALSE(s.m_bPurge);
    EXPECT_EQ(s.m_dWidthMax, -999999999999999.0);
    // The maximum starts at a huge negative value so that the first width replaces it.
    s.ExtendWidthMax(2);
    s.ExtendWidthMin(2);
    EXPECT_EQ(s.m_dWidthMax, 2);
    EXPECT_EQ(s.m_dWidthMin, 2);
    // A layer name loses its wildcard characters, while a text string below keeps them as content.
    s.StoreLayerName("A*B?");
    EXPECT_EQ(s.GetLayerName(), "A_B_");
    s.StoreTextString("A*B?");
    EXPECT_EQ(s.m_Text.m_strText, "A*B?");
}

TEST(NormalizeSymbolName, CleansNamesForTheTargetVersion)
{
    struct Case {
        QString name;
        int version;
        QString result;
    };
    const QString forty(40, u'x');
    // Version 12 trims, upper-cases, spells out umlauts and turns inner blanks into underscores.
    // Version 14 keeps the letters but cuts at 31 characters, and 2000 keeps all 40.
    const Case cases[] = {
        {" Straße Süd ", 12, "STRASSE_SUED"},
        {"Mauer Ä", 14, "Mauer Ä"},
        {forty, 14, QString(31, u'x')},
        {forty, 2000, forty},
        {"Straße", 2000, "Straße"},
        {"   ", 13, "0"},
        {"   ", 14, "0"},
        {"   ", 2000, ""},
        {"", 2000, "0"},
        {"", 12, "0"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(NormalizeSymbolName(c.name, c.version), c.result) << c.name.toStdString() << " " << c.version;
}
