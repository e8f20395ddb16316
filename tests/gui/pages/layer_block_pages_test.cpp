// "Layer 1", "Blöcke, Gruppen", "Blockeigenschaften", "Externe Referenzen und Blocke",
// "3D-Kreise" and "Blockattribute ": what each control leaves in the settings after OK, the
// shared flag words of the "Tools 3" sheet, and Cancel.
#include <gtest/gtest.h>

#include <QComboBox>

#include "page_driver.h"
#include "pages/czel31.h"
#include "pages/czel32.h"
#include "pages/czel34.h"
#include "pages/czel38.h"
#include "pages/czel53.h"
#include "pages/czel67.h"
#include "pages/flag_words.h"

using namespace pagetest;

inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }

TEST(CZel31, ChoiceListsMergeTheAnalysisAndPrototypeLayers)
{
    SConversionSettings s;
    s.m_bTGK31_1 = true;
    s.m_strCL1K31_1 = "b";
    s.m_strCL1K31_2 = "FREMD";  // in neither list
    s.m_strCL1K31_3 = "";
    s.m_bTGK31_9 = true;         // CZel41's bit
    CZel31 page;
    page.m_arrLayers = {"A", "b"};
    page.m_arrPrototypeLayers = {"a", "C"};
    runSheet<CZel31>(page, s, [](CZel31& p) {
        QComboBox* box = find<QComboBox>(&p, "1134");
        QStringList entries;
        for (int i = 0; i < box->count(); ++i)
            entries << box->itemText(i);
        EXPECT_EQ(entries, QStringList({"A", "b", "C"}));
        EXPECT_TRUE(enabled(&p, "1134"));
        EXPECT_FALSE(enabled(&p, "1135"));  // a line switched off: disabled
        EXPECT_EQ(text(&p, "1135"), "FREMD");
        click(&p, "1007");                  // "alle Polylinien " on: its list gets the focus
        type(&p, "1063", "NEU");
    });
    EXPECT_EQ(s.m_strCL1K31_1, "b");
    EXPECT_EQ(s.m_strCL1K31_2, "FREMD");
    EXPECT_EQ(s.m_strCL1K31_3, "A");  // empty: the first entry
    EXPECT_TRUE(s.m_bTGK31_7);
    EXPECT_EQ(s.m_strCL1K31_7, "NEU");
    EXPECT_TRUE(s.m_bTGK31_9);        // left to CZel41
}

TEST(CZel31, SwitchingOffDisablesTheListAndKeepsItsName)
{
    SConversionSettings s;
    s.m_bTGK31_2 = true;
    s.m_strCL1K31_2 = "TEXT";
    CZel31 page;
    page.m_arrLayers = {"TEXT", "0"};
    runSheet<CZel31>(page, s, [](CZel31& p) {
        click(&p, "1001");
        EXPECT_FALSE(checked(&p, "1001"));
        EXPECT_FALSE(enabled(&p, "1135"));
        EXPECT_EQ(text(&p, "1135"), "TEXT");
    });
    EXPECT_FALSE(s.m_bTGK31_2);
    EXPECT_EQ(s.m_strCL1K31_2, "TEXT");
}

TEST(CZel32, ExplodingBlocksClearsTheScriptSwitchAndGovernsTheRestrictions)
{
    SConversionSettings s;
    s.m_bTGK32_25 = true;
    s.m_bTGK32_21 = true;
    s.m_bTGK32_22 = true;
    CZel32 page;
    runSheet<CZel32>(page, s, [](CZel32& p) {
        EXPECT_FALSE(enabled(&p, "1015"));
        click(&p, "1009");  // on: clears 0x80, enables the two restrictions
        EXPECT_TRUE(enabled(&p, "1015"));
        EXPECT_TRUE(enabled(&p, "1003"));
        click(&p, "1015");  // read from the control: now off
        click(&p, "1009");  // off: the restrictions keep their checks, disabled
        EXPECT_FALSE(enabled(&p, "1003"));
        EXPECT_TRUE(checked(&p, "1003"));
    });
    EXPECT_FALSE(s.m_bTGK32_25);
    EXPECT_FALSE(s.m_bTGK32_26);
    EXPECT_FALSE(s.m_bTGK32_21);
    EXPECT_TRUE(s.m_bTGK32_22);
}

TEST(CZel32, ControlsAndTheirSwitches)
{
    struct Case {
        const char* control;
        bool SConversionSettings::*member;
    };
    const Case cases[] = {{"1030", &SConversionSettings::m_bTGK56_11},
                          {"1007", &SConversionSettings::m_bTGK32_41},
                          {"1009", &SConversionSettings::m_bTGK32_26}};
    for (const Case& c : cases) {
        SConversionSettings s;
        CZel32 page;
        runSheet<CZel32>(page, s, [&](CZel32& p) { click(&p, c.control); });
        EXPECT_TRUE(s.*c.member) << c.control;
        s.*c.member = false;
        EXPECT_EQ(s, SConversionSettings()) << c.control;
    }
}

TEST(CZel34, ControlsAndTheirSwitches)
{
    struct Case {
        const char* control;
        bool SConversionSettings::*member;
    };
    const Case cases[] = {{"1006", &SConversionSettings::m_bTGK32_31},
                          {"1001", &SConversionSettings::m_bTGK32_11},
                          {"1004", &SConversionSettings::m_bTGK53_21},
                          {"1003", &SConversionSettings::m_bTGK53_22},
                          {"1027", &SConversionSettings::m_bTGK56_10}};
    for (const Case& c : cases) {
        SConversionSettings s;
        CZel34 page;
        runSheet<CZel34>(page, s, [&](CZel34& p) { click(&p, c.control); });
        EXPECT_TRUE(s.*c.member) << c.control;
        s.*c.member = false;
        EXPECT_EQ(s, SConversionSettings()) << c.control;
    }
}

// The "Tools 3" sheet: CZel32, CZel34 and CZel53 share the page-32, page-56 and page-53 words;
// each returns only its own bits, so none overwrites another whatever order they are copied in.
TEST(Tools3, SharedWordsKeepEveryPagesBits)
{
    using pages::FlagWord;
    struct Case {
        quint32 word32, word56, word53;     // the settings before
        quint16 page32, page34_32;          // CZel32's and CZel34's page-32 words after editing
        quint16 page32_56, page34_56;       // their page-56 words
        quint8 page34_53, page53_53;        // CZel34's and CZel53's page-53 bytes
        quint32 want32, want56, want53;
    };
    const Case cases[] = {
        // CZel34 sets 0x01/0x20; CZel32's copies of them are stale and do not count.
        {0x0000, 0x000, 0x00, 0x0140, 0x0021, 0x000, 0x000, 0x00, 0x00, 0x0161, 0x000, 0x00},
        {0x0021, 0x000, 0x00, 0x0021, 0x0000, 0x000, 0x000, 0x00, 0x00, 0x0000, 0x000, 0x00},
        // page 56: 0x400 from CZel32, 0x200 from CZel34, the rest from the settings.
        {0x0000, 0x0FF, 0x00, 0x0000, 0x0000, 0x4FF ^ 0x0FF, 0x200, 0x00, 0x00, 0x0000, 0x6FF, 0x00},
        {0x0000, 0x600, 0x00, 0x0000, 0x0000, 0x000, 0x000, 0x00, 0x00, 0x0000, 0x000, 0x00},
        // page 53: 0x08/0x10/0x20 from CZel34, the others from CZel53.
        {0x0000, 0x000, 0x3F, 0x0000, 0x0000, 0x000, 0x000, 0x18, 0x07, 0x0000, 0x000, 0x1F},
        {0x0000, 0x000, 0x20, 0x0000, 0x0000, 0x000, 0x000, 0x20, 0x00, 0x0000, 0x000, 0x20},
    };
    for (const Case& c : cases) {
        SConversionSettings s;
        pages::SetFlagWord(s, FlagWord::Page32, c.word32);
        pages::SetFlagWord(s, FlagWord::Page56, c.word56);
        pages::SetFlagWord(s, FlagWord::Page53, c.word53);
        CZel32 p32;
        CZel34 p34;
        CZel53 p53;
        p32.CopyFrom(s);
        p34.CopyFrom(s);
        p53.CopyFrom(s);
        p32.m_wTGK32 = c.page32;
        p32.m_wTGK56 = c.page32_56;
        p34.m_wTGK32 = c.page34_32;
        p34.m_wTGK56 = c.page34_56;
        p34.m_nTGK53 = c.page34_53;
        p53.m_nTGK53 = c.page53_53;
        SConversionSettings forward = s, backward = s;
        p32.CopyTo(forward);
        p34.CopyTo(forward);
        p53.CopyTo(forward);
        p53.CopyTo(backward);
        p34.CopyTo(backward);
        p32.CopyTo(backward);
        EXPECT_EQ(forward, backward);
        EXPECT_EQ(pages::GetFlagWord(forward, FlagWord::Page32), c.want32);
        EXPECT_EQ(pages::GetFlagWord(forward, FlagWord::Page56), c.want56);
        EXPECT_EQ(pages::GetFlagWord(forward, FlagWord::Page53), c.want53);
    }
}

TEST(CZel38, ReturnsOnlyItsBitOfTheBlockByte)
{
    SConversionSettings s;
    s.m_bTGK53_11 = true;
    s.m_bTGK53_21 = true;
    CZel38 page;
    page.CopyFrom(s);
    page.m_nTGK53 = 0x20;  // the stale copy of the other bits does not count
    SConversionSettings after = s;
    page.CopyTo(after);
    EXPECT_TRUE(after.m_bTGK53_31);
    EXPECT_TRUE(after.m_bTGK53_11);
    EXPECT_TRUE(after.m_bTGK53_21);
    CZel38 shown;
    runSheet<CZel38>(shown, s, [](CZel38& p) { click(&p, "1005"); });
    EXPECT_TRUE(s.m_bTGK53_31);
}

TEST(CZel53, BoxesAndTheirBits)
{
    SConversionSettings s;
    CZel53 page;
    runSheet<CZel53>(page, s, [](CZel53& p) {
        click(&p, "1000");
        click(&p, "1001");
        click(&p, "1002");
        click(&p, "1001");
    });
    EXPECT_TRUE(s.m_bTGK53_11);
    EXPECT_FALSE(s.m_bTGK53_12);
    EXPECT_TRUE(s.m_bTGK53_13);
}

TEST(CZel67, EnableMatrixOfTheHiddenLayerChoice)
{
    for (bool on : {false, true})
        for (quint8 treatment : {0, 1, 2, 3}) {
            SConversionSettings s;
            s.m_bTGK67_11 = on;
            s.m_nRDK67_2 = treatment;
            CZel67 page;
            runSheet<CZel67>(page, s, [&](CZel67& p) {
                EXPECT_EQ(enabled(&p, "1060"), on && treatment == 2) << on << int(treatment);
                EXPECT_EQ(enabled(&p, "1055"), on);
                EXPECT_EQ(checked(&p, "1055"), treatment == 1);
                EXPECT_EQ(checked(&p, "1056"), treatment == 2);
            });
            EXPECT_EQ(s.m_nRDK67_2, treatment);  // 0 and 3 come back unchanged
        }
}

TEST(CZel67, EmptyLayerBecomesTheFirstSortedFrozenLayer)
{
    SConversionSettings s;
    CZel67 page;
    page.m_arrFrozenLayers = {"ZAUN", "BAUM"};
    runSheet<CZel67>(page, s, [](CZel67& p) { click(&p, "1054"); });
    EXPECT_EQ(s.m_strCL1K67_1, "BAUM");
    EXPECT_TRUE(s.m_bTGK67_11);
}

TEST(ToolPages, CancelChangesNothingAndAnUnopenedPageReturnsItsInputs)
{
    SConversionSettings s;
    s.m_bTGK31_3 = true;
    s.m_strCL1K31_3 = "BEM";
    s.m_bTGK32_23 = true;
    const SConversionSettings before = s;
    CZel31 p31;
    runSheet<CZel31>(p31, s, [](CZel31& p) {
        click(&p, "1000");
        click(&p, "1002");
    }, false);
    CZel32 p32;
    runSheet<CZel32>(p32, s, [](CZel32& p) { click(&p, "1009"); }, false);
    EXPECT_EQ(s, before);
    // Never shown: the members pass through.
    CZel31 unopened;
    unopened.CopyFrom(s);
    unopened.m_arrLayers = {"X"};
    unopened.CopyTo(s);
    EXPECT_EQ(s, before);
}
